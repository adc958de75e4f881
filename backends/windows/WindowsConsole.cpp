// The console window: finding where the PC's cells go, making the window
// 80 x 25 where the console lets us, and waiting while it is too small.
#include "backends/windows/WindowsPc.h"

#include "backends/windows/Win32.h"

namespace selfshow::windows {

namespace {

constexpr char16_t TooSmallMessage[] = u"Make this console at least 80 x 25 to go on.";

constexpr DWORD ResizePollMs = 250;  // a window resize alone sends no event on every console

size_t Length(const char16_t* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

}  // namespace

void WindowsPc::FindOrigin() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(Output, &info)) return;
    OriginColumn = info.srWindow.Left;
    OriginRow = info.srWindow.Top;
}

bool WindowsPc::ConsoleLargeEnough() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(Output, &info)) return true;  // nothing to measure: take it as it is
    return info.srWindow.Right - info.srWindow.Left + 1 >= ScreenColumns &&
           info.srWindow.Bottom - info.srWindow.Top + 1 >= ScreenRows;
}

// A smaller window is made 80 x 25 where the console lets us: the buffer at
// least that large first, then the window inside it.
bool WindowsPc::TakeOver() {
    if (!ConsoleLargeEnough()) {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (GetConsoleScreenBufferInfo(Output, &info)) {
            COORD size = info.dwSize;
            if (size.X < ScreenColumns) size.X = ScreenColumns;
            if (size.Y < ScreenRows) size.Y = ScreenRows;
            SetConsoleScreenBufferSize(Output, size);
            SHORT top = info.srWindow.Top;
            if (top + ScreenRows > size.Y) top = static_cast<SHORT>(size.Y - ScreenRows);
            const SMALL_RECT window{0, top, ScreenColumns - 1, static_cast<SHORT>(top + ScreenRows - 1)};
            SetConsoleWindowInfo(Output, TRUE, &window);
        }
        if (!ConsoleLargeEnough()) return false;
    }
    SetConsoleMode(Input, ViewerInputMode);
    FindOrigin();
    ClearWindow();
    TakenOver = true;
    ShownValid = false;
    return true;
}

// The whole window blank in light grey on black, as the terminal's first paint
// leaves it: a window larger than 80 x 25 shows nothing old beside the cells.
void WindowsPc::ClearWindow() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(Output, &info)) return;
    const DWORD width = static_cast<DWORD>(info.srWindow.Right - info.srWindow.Left + 1);
    for (SHORT row = info.srWindow.Top; row <= info.srWindow.Bottom; ++row) {
        DWORD done = 0;
        const COORD start{info.srWindow.Left, row};
        FillConsoleOutputCharacterW(Output, L' ', width, start, &done);
        FillConsoleOutputAttribute(Output, 0x07, width, start, &done);
    }
}

void WindowsPc::WaitWhileTooSmall() {
    while (!ConsoleLargeEnough()) {
        if (!TooSmall) {
            TooSmall = true;
            FindOrigin();
            ClearWindow();
            SetConsoleCursorPosition(Output, COORD{OriginColumn, OriginRow});
            WriteText(TooSmallMessage, Length(TooSmallMessage));
        }
        // Keys wait in the queue meanwhile; the size is looked at again now and then.
        if (WaitForSingleObject(Input, ResizePollMs) == WAIT_OBJECT_0) TakeEvent(false);
    }
    if (TooSmall) {
        TooSmall = false;
        FindOrigin();
        ClearWindow();
        ShownValid = false;
        ShownCursor = 0xFFFF;
    }
}

void WindowsPc::WriteText(const char16_t* text, size_t length) {
    DWORD written = 0;
    WriteConsoleW(Output, text, static_cast<DWORD>(length), &written, nullptr);
}

}  // namespace selfshow::windows
