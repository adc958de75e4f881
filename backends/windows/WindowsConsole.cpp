// The console window: making it 80 x 25 where the console can show that many
// rows, fitting the PC's rows to it (on 24 rows, rows 1 to 24 with the title
// row in the console's title), and waiting while it is too small.
#include "backends/windows/WindowsPc.h"

#include "backends/windows/Win32.h"

namespace selfshow::windows {

namespace {

constexpr const char16_t* TooSmallMessage[] = {u"This document needs a console of at least 80 x 24.",
                                               u"Make it larger to go on, or press Esc to leave."};
static_assert(ScreenColumns == 80 && FewestRows == 24, "the message names the size HoldsTheScreen takes");
constexpr uint8_t EscChar = 0x1B;

constexpr DWORD ResizePollMs = 250;  // a window resize alone sends no event on every console

size_t Length(const char16_t* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

unsigned WindowColumns(const CONSOLE_SCREEN_BUFFER_INFO& info) {
    return static_cast<unsigned>(info.srWindow.Right - info.srWindow.Left + 1);
}

unsigned WindowRows(const CONSOLE_SCREEN_BUFFER_INFO& info) {
    return static_cast<unsigned>(info.srWindow.Bottom - info.srWindow.Top + 1);
}

}  // namespace

bool WindowsPc::ConsoleLargeEnough() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(Output, &info)) return true;  // nothing to measure: take it as it is
    return HoldsTheScreen(WindowColumns(info), WindowRows(info));
}

// A window of fewer than 80 x 25 cells is made larger where the console can
// show a larger one: 80 x 25, or 80 x 24 where 24 rows are the most it shows.
// Only the console's largest window says so: a console on a terminal (as
// under wine) is as large as the terminal, and takes a larger window without
// a word while the terminal loses its top rows. The buffer at least that
// large first, then the window inside it.
void WindowsPc::GrowWindow() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(Output, &info)) return;
    const COORD largest = GetLargestConsoleWindowSize(Output);
    if (!HoldsTheScreen(static_cast<unsigned>(largest.X), static_cast<unsigned>(largest.Y))) return;
    const SHORT rows = largest.Y >= ScreenRows ? ScreenRows : FewestRows;
    const SHORT columns = WindowColumns(info) > ScreenColumns ? static_cast<SHORT>(WindowColumns(info)) : ScreenColumns;
    if (WindowColumns(info) >= ScreenColumns && WindowRows(info) >= static_cast<unsigned>(rows)) return;
    COORD size = info.dwSize;
    if (size.X < columns) size.X = columns;
    if (size.Y < rows) size.Y = rows;
    SetConsoleScreenBufferSize(Output, size);
    SHORT top = info.srWindow.Top;
    if (top + rows > size.Y) top = static_cast<SHORT>(size.Y - rows);
    const SMALL_RECT window{0, top, static_cast<SHORT>(columns - 1), static_cast<SHORT>(top + rows - 1)};
    SetConsoleWindowInfo(Output, TRUE, &window);
}

// The viewer's console: as large as it can be made, every key an event.
void WindowsPc::TakeOver() {
    GrowWindow();
    SetConsoleMode(Input, ViewerInputMode);
    TakenOver = true;
    FitToWindow();
}

// The PC's rows from the window's top left: all of them, or rows 1 to 24 in
// a window of 24 rows, the title row in the console's title (the old title
// saved first, and given back once the window shows the row again). The
// window is cleared and nothing it shows is known.
void WindowsPc::FitToWindow() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(Output, &info)) {
        const bool titleAway = TitleRowInWindowTitle(WindowColumns(info), WindowRows(info));
        if (titleAway) SaveTitle();
        else RestoreTitle();
        FirstRow = FirstShownRow(titleAway);
        OriginColumn = info.srWindow.Left;
        OriginRow = info.srWindow.Top;
    }
    ClearWindow();
    ShownValid = false;
    ShownCursor = 0xFFFF;
    Title.Forget();
}

// The whole window blank in light grey on black, as the terminal's first paint
// leaves it: a window larger than 80 x 25 shows nothing old beside the cells.
void WindowsPc::ClearWindow() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(Output, &info)) return;
    const DWORD width = WindowColumns(info);
    for (SHORT row = info.srWindow.Top; row <= info.srWindow.Bottom; ++row) {
        DWORD done = 0;
        const COORD start{info.srWindow.Left, row};
        FillConsoleOutputCharacterW(Output, L' ', width, start, &done);
        FillConsoleOutputAttribute(Output, 0x07, width, start, &done);
    }
}

// What the viewer needs, alone at the window's top left, into its cells row
// by row (a line longer than the window goes on in the next row), and the
// cursor below it, where the shell goes on should the reader leave.
void WindowsPc::ShowSizeMessage() {
    ClearWindow();
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(Output, &info)) return;
    const size_t width = WindowColumns(info);
    SHORT row = info.srWindow.Top;
    for (const char16_t* line : TooSmallMessage) {
        for (size_t at = 0, length = Length(line); at < length; at += width, ++row) {
            const size_t piece = length - at < width ? length - at : width;
            DWORD done = 0;
            WriteConsoleOutputCharacterW(Output, reinterpret_cast<const wchar_t*>(line + at), static_cast<DWORD>(piece),
                                         COORD{info.srWindow.Left, row}, &done);
        }
    }
    SetConsoleCursorPosition(Output, COORD{info.srWindow.Left, row});
}

// Until the window holds the screen: the message, and Esc (typed then or
// before) leaves; the other keys wait for the screen, the oldest making room
// for newer ones, so that an Esc is always seen.
void WindowsPc::WaitWhileTooSmall() {
    while (!ConsoleLargeEnough()) {
        if (!TooSmall) {
            TooSmall = true;
            ShowSizeMessage();
        }
        for (size_t i = 0; i < QueueLength; ++i)
            if (Queue[i].Char == EscChar) Leave(TooSmallStatus);
        if (QueueLength == QueuedKeys) DropOldestKey();
        // The size is looked at again now and then.
        if (WaitForSingleObject(Input, ResizePollMs) == WAIT_OBJECT_0) TakeEvent(false);
    }
    if (TooSmall) {
        TooSmall = false;
        FitToWindow();
    }
}

void WindowsPc::WriteText(const char16_t* text, size_t length) {
    DWORD written = 0;
    WriteConsoleW(Output, text, static_cast<DWORD>(length), &written, nullptr);
}

}  // namespace selfshow::windows
