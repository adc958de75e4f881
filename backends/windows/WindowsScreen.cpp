// The video services on the Windows console: the cells change in memory and
// only the rectangle that changed goes to the console whenever the viewer waits.
#include "backends/windows/WindowsPc.h"

#include "backends/windows/ChangedCells.h"
#include "backends/windows/Win32.h"
#include "platform/VideoCall.h"

namespace selfshow::windows {

uint8_t WindowsPc::GetVideoMode() {
    if (!TakenOver) {
        TakeOver();
        WaitWhileTooSmall();  // or the reader leaves
    }
    return ScreenPc::GetVideoMode();
}

// Sends the rectangle of cells that differ from what the console shows, then
// the cursor; on a console of 24 rows the title row goes to its title.
void WindowsPc::Repaint() {
    if (!TakenOver || Passthrough) return;
    WaitWhileTooSmall();
    if (FirstRow > 0) ShowTitle();
    const CellRectangle changed = ChangedRectangle(Screen.Cells, Shown, ShownValid, FirstRow);
    if (!changed.Empty) {
        static CHAR_INFO cells[ScreenCells];
        const int top = changed.Top, left = changed.Left, bottom = changed.Bottom, right = changed.Right;
        const int width = right - left + 1, height = bottom - top + 1;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const uint16_t at = static_cast<uint16_t>((top + row) * ScreenColumns + left + column);
                CHAR_INFO& out = cells[row * width + column];
                out.Char.UnicodeChar = static_cast<WCHAR>(Page.Glyph(Screen.Cells[at].Char));
                out.Attributes = Screen.Cells[at].Attr;  // the PC's colour bits are the console's
                Shown[at] = Screen.Cells[at];
            }
        SMALL_RECT region{static_cast<SHORT>(OriginColumn + left), static_cast<SHORT>(OriginRow + top - FirstRow),
                          static_cast<SHORT>(OriginColumn + right), static_cast<SHORT>(OriginRow + bottom - FirstRow)};
        WriteConsoleOutputW(Output, cells, COORD{static_cast<SHORT>(width), static_cast<SHORT>(height)}, COORD{0, 0},
                            &region);
        ShownValid = true;
    }
    const uint16_t cursor = Screen.CursorCell < ScreenCells ? Screen.CursorCell : ScreenCells - 1;
    if (cursor != ShownCursor) {
        ShownCursor = cursor;
        const uint8_t row = CursorShownRow(static_cast<uint8_t>(cursor / ScreenColumns), FirstRow);
        SetConsoleCursorPosition(Output, COORD{static_cast<SHORT>(OriginColumn + cursor % ScreenColumns),
                                               static_cast<SHORT>(OriginRow + row - FirstRow)});
    }
}

// The title row's text as the console's title, when its characters changed.
void WindowsPc::ShowTitle() {
    if (!Title.TakeChange(Screen)) return;
    const TitleText text = TitleRowText(Screen);
    wchar_t title[ScreenColumns + 1];
    size_t length = 0;
    for (uint8_t c = text.First; c < text.End; ++c)
        title[length++] = static_cast<wchar_t>(Page.Glyph(Screen.Cells[c].Char));  // as the cells show it
    title[length] = 0;
    SetConsoleTitleW(title);
}

// A video request after a command's output: the cells own the console again.
void WindowsPc::CellsBack() {
    FitToWindow();  // a command may have set the console's title too
}

void WindowsPc::Bell() { WriteText(u"\a", 1); }  // the console sounds it

void WindowsPc::PassOn(const uint8_t* text, size_t length) {
    char16_t out[256];
    size_t used = 0;
    for (size_t i = 0; i < length; ++i) {
        out[used++] = text[i] < 0x20 ? char16_t{text[i]} : Page.Glyph(text[i]);
        if (used == 256 || i + 1 == length) {
            WriteText(out, used);
            used = 0;
        }
    }
}

}  // namespace selfshow::windows
