#include "backends/windows/WindowsPc.h"

#include <windows.h>
#undef CreateFile  // our Platform method, not the Win32 macro

#include "backends/windows/ChangedCells.h"
#include "backends/windows/ConsoleKeys.h"
#include "platform/Cp437.h"
#include "platform/DeviceNames.h"

namespace selfshow::windows {

namespace {

constexpr uint16_t ColourSegment = 0xB800;
constexpr uint8_t ColourMode80 = 3, ColourMode40 = 1;
constexpr char16_t TooSmallMessage[] = u"Make this console at least 80 x 25 to go on.";

// The console's input as the viewer wants it: every key as an event (Ctrl-C
// too), no echo, no line editing, and the window's size changes.
constexpr DWORD ViewerInputMode = ENABLE_WINDOW_INPUT;

size_t Length(const char16_t* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

constexpr DWORD ResizePollMs = 250;  // a window resize alone sends no event on every console

// Ctrl-C and Ctrl-Break while a command runs belong to the command.
BOOL WINAPI IgnoreBreak(DWORD) { return TRUE; }

// The console's input mode as the viewer found it, for the handler below.
HANDLE EndingInput = nullptr;
DWORD EndingInputMode = 0;

// Ctrl-Break or a closed window ends the viewer: the console's input mode
// goes back first, then the system's own handling ends the process.
BOOL WINAPI RestoreOnEnding(DWORD) {
    if (EndingInput) SetConsoleMode(EndingInput, EndingInputMode);
    return FALSE;
}

// A character of a name or a command, in code page 437, for Win32: ASCII as
// itself, the upper half as the glyph it shows.
wchar_t WideFromCp437(uint8_t b) { return b < 0x80 ? b : Cp437Glyphs[b]; }

// A DOS name as a Win32 path.
void WideName(const uint8_t* name, wchar_t (&out)[MAX_PATH]) {
    size_t i = 0;
    for (; name[i] && i + 1 < MAX_PATH; ++i) out[i] = WideFromCp437(name[i]);
    out[i] = 0;
}

}  // namespace

bool WindowsPc::Begin() {
    Input = GetStdHandle(STD_INPUT_HANDLE);
    Output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleMode(Input, &mode) || !GetConsoleScreenBufferInfo(Output, &info)) return false;
    SavedInputMode = mode;
    EndingInput = Input;
    EndingInputMode = mode;
    SetConsoleCtrlHandler(RestoreOnEnding, TRUE);
    Screen.Reset();
    LARGE_INTEGER count, frequency;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    CountsPerSecond = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
    StartCount = count.QuadPart;
    BuildEnvironment();
    return true;
}

void WindowsPc::BuildEnvironment() {
    // COMSPEC first, as the terminal does; names and values beyond ASCII as '?'.
    auto add = [&](const wchar_t* entry) {
        size_t length = 0;
        while (entry[length]) ++length;
        if (EnvironmentLength + length + 2 > EnvironmentSize) return;
        for (size_t i = 0; i < length; ++i)
            Environment[EnvironmentLength++] = entry[i] < 0x80 ? static_cast<uint8_t>(entry[i]) : '?';
        Environment[EnvironmentLength++] = 0;
    };
    wchar_t comspec[MAX_PATH + 8] = L"COMSPEC=";
    const DWORD got = GetEnvironmentVariableW(L"COMSPEC", comspec + 8, MAX_PATH);
    if (got == 0 || got >= MAX_PATH) {
        const wchar_t fallback[] = L"cmd.exe";
        for (size_t i = 0; i < sizeof fallback / sizeof *fallback; ++i) comspec[8 + i] = fallback[i];
    }
    add(comspec);
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* entry = block; entry && *entry;) {
        size_t length = 0;
        while (entry[length]) ++length;
        const bool isComspec = length >= 8 && (entry[0] | 0x20) == 'c' && (entry[1] | 0x20) == 'o' &&
                               (entry[2] | 0x20) == 'm' && (entry[3] | 0x20) == 's' && (entry[4] | 0x20) == 'p' &&
                               (entry[5] | 0x20) == 'e' && (entry[6] | 0x20) == 'c' && entry[7] == '=';
        if (entry[0] != '=' && !isComspec) add(entry);  // "=C:" entries are the shell's own
        entry += length + 1;
    }
    if (block) FreeEnvironmentStringsW(block);
    Environment[EnvironmentLength] = 0;
}

// --- the console window ---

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

uint8_t WindowsPc::GetVideoMode() {
    if (!TakenOver && !TakeOver()) return ColourMode40;  // the viewer refuses it, as a PC in a 40-column mode
    return ColourMode80;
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

// --- the cells ---

// Sends the rectangle of cells that differ from what the console shows, then the cursor.
void WindowsPc::Repaint() {
    if (!TakenOver || Passthrough) return;
    WaitWhileTooSmall();
    const CellRectangle changed = ChangedRectangle(Screen.Cells, Shown, ShownValid);
    if (!changed.Empty) {
        static CHAR_INFO cells[ScreenCells];
        const int top = changed.Top, left = changed.Left, bottom = changed.Bottom, right = changed.Right;
        const int width = right - left + 1, height = bottom - top + 1;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const uint16_t at = static_cast<uint16_t>((top + row) * ScreenColumns + left + column);
                CHAR_INFO& out = cells[row * width + column];
                out.Char.UnicodeChar = static_cast<WCHAR>(Cp437Glyphs[Screen.Cells[at].Char]);
                out.Attributes = Screen.Cells[at].Attr;  // the PC's colour bits are the console's
                Shown[at] = Screen.Cells[at];
            }
        SMALL_RECT region{static_cast<SHORT>(OriginColumn + left), static_cast<SHORT>(OriginRow + top),
                          static_cast<SHORT>(OriginColumn + right), static_cast<SHORT>(OriginRow + bottom)};
        WriteConsoleOutputW(Output, cells, COORD{static_cast<SHORT>(width), static_cast<SHORT>(height)}, COORD{0, 0},
                            &region);
        ShownValid = true;
    }
    const uint16_t cursor = Screen.CursorCell < ScreenCells ? Screen.CursorCell : ScreenCells - 1;
    if (cursor != ShownCursor) {
        ShownCursor = cursor;
        SetConsoleCursorPosition(Output, COORD{static_cast<SHORT>(OriginColumn + cursor % ScreenColumns),
                                               static_cast<SHORT>(OriginRow + cursor / ScreenColumns)});
    }
}

// A video request after a command's output: the cells own the console again.
void WindowsPc::ScreenChanged() {
    if (!Passthrough) return;
    Passthrough = false;
    FindOrigin();
    ClearWindow();
    ShownValid = false;
    ShownCursor = 0xFFFF;
}

void WindowsPc::SetCursor(uint8_t row, uint8_t column) { Screen.SetCursor(row, column); }

CursorPosition WindowsPc::ReadCursor() { return Screen.Cursor(); }

void WindowsPc::WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count) {
    ScreenChanged();
    Screen.WriteCharAttr(ch, attr, count);
}

void WindowsPc::Teletype(uint8_t ch) {
    ScreenChanged();
    if (ch == '\a') WriteText(u"\a", 1);  // the console sounds it
    Screen.Teletype(ch);
}

void WindowsPc::ScrollUp(uint8_t lines, Window window, uint8_t fill) {
    ScreenChanged();
    Screen.MoveRows(window, lines, fill);
}

void WindowsPc::ScrollDown(uint8_t lines, Window window, uint8_t fill) {
    ScreenChanged();
    Screen.MoveRows(window, -int{lines}, fill);
}

void WindowsPc::WriteText(const char16_t* text, size_t length) {
    DWORD written = 0;
    WriteConsoleW(Output, text, static_cast<DWORD>(length), &written, nullptr);
}

void WindowsPc::DisplayString(const uint8_t* text) {
    const uint8_t* end = text;
    while (*end != '$') ++end;
    if (!TakenOver || Passthrough) {
        // Not our cells (yet): the text goes to the console as it is.
        char16_t out[256];
        size_t length = 0;
        for (const uint8_t* p = text; p < end; ++p) {
            out[length++] = *p < 0x20 ? char16_t{*p} : Cp437Glyphs[*p];
            if (length == 256 || p + 1 == end) {
                WriteText(out, length);
                length = 0;
            }
        }
        if (!TakenOver) return;
    }
    for (const uint8_t* p = text; p < end; ++p) {
        if (*p == '\a' && !Passthrough) WriteText(u"\a", 1);
        Screen.Teletype(*p);
    }
}

// --- keyboard and clock ---

// One console event: a key press into the queue, a size change noted.
void WindowsPc::TakeEvent(bool wait) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!wait) {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(Input, &waiting) || waiting == 0) return;
    }
    if (!ReadConsoleInputW(Input, &record, 1, &got) || got == 0) {
        EndProgram(0);  // the console went away: nothing more can be read or shown
    }
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        if (TakenOver && !Passthrough && ConsoleLargeEnough()) {
            FindOrigin();
            ClearWindow();
            ShownValid = false;
            ShownCursor = 0xFFFF;
        }
        return;
    }
    if (record.EventType != KEY_EVENT) return;
    const KEY_EVENT_RECORD& k = record.Event.KeyEvent;
    Key key{};
    if (!k.bKeyDown) {
        // Alt released after keypad digits carries the character they composed.
        if (k.wVirtualKeyCode == VK_MENU && PcKeyFromAltComposition(static_cast<char16_t>(k.uChar.UnicodeChar), key) &&
            QueueLength < QueuedKeys)
            Queue[QueueLength++] = key;
        return;
    }
    if (!PcKeyFromConsole(ConsoleKeyEvent{k.wVirtualKeyCode, static_cast<char16_t>(k.uChar.UnicodeChar),
                                          k.dwControlKeyState},
                          key))
        return;
    for (WORD i = 0; i < (k.wRepeatCount ? k.wRepeatCount : 1) && QueueLength < QueuedKeys; ++i)
        Queue[QueueLength++] = key;
}

// Everything the console holds now; whether a key is queued.
bool WindowsPc::TakeWaitingEvents() {
    DWORD waiting = 0;
    while (QueueLength == 0 && GetNumberOfConsoleInputEvents(Input, &waiting) && waiting > 0) TakeEvent(false);
    return QueueLength > 0;
}

Key WindowsPc::ReadKeyboard() {
    for (;;) {
        Repaint();
        if (TakeWaitingEvents()) break;
        if (WaitForSingleObject(Input, INFINITE) == WAIT_FAILED) EndProgram(0);  // the console went away
    }
    const Key key = Queue[0];
    for (size_t i = 1; i < QueueLength; ++i) Queue[i - 1] = Queue[i];
    --QueueLength;
    return key;
}

bool WindowsPc::TestKeyboard(Key& waiting) {
    Repaint();
    if (!TakeWaitingEvents()) {
        // Nothing yet: sleep until a key comes or the clock ticks, so polling loops do not spin.
        WaitForTick(TickNow(), true);
        if (!TakeWaitingEvents()) return false;
    }
    waiting = Queue[0];
    return true;
}

uint64_t WindowsPc::ElapsedMicroseconds() const {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    const int64_t elapsed = count.QuadPart - StartCount;
    // In two steps, so that days of counts at 10 MHz do not overflow.
    const int64_t seconds = elapsed / CountsPerSecond, rest = elapsed % CountsPerSecond;
    return static_cast<uint64_t>(seconds * 1000000 + rest * 1000000 / CountsPerSecond);
}

uint32_t WindowsPc::TickNow() const { return TicksAfterMicroseconds(ElapsedMicroseconds()); }

void WindowsPc::WaitForTick(uint32_t now, bool forKeys) {
    const DWORD wait = MillisecondsUntilTickAfter(now, ElapsedMicroseconds());
    if (wait == 0) return;
    if (forKeys) WaitForSingleObject(Input, wait);
    else Sleep(wait);
}

uint32_t WindowsPc::ReadTickCount() {
    Repaint();
    uint32_t now = TickNow();
    if (now == LastTick) {  // read again and again while waiting for the next tick: sleep until it comes
        WaitForTick(now, false);
        now = TickNow();
    }
    LastTick = now;
    return now;
}

// --- files and the printer ---

bool WindowsPc::OpenPath(const uint8_t* name, bool create, uint16_t& handle) {
    if (!*name) return false;
    size_t slot = 0;
    while (slot < FileSlots && Files[slot]) ++slot;
    if (slot == FileSlots) return false;  // DOS's "too many open files"
    wchar_t path[MAX_PATH];
    WideName(name, path);
    // Windows has devices of the printers' DOS names; a device exists already: it is opened, never created.
    const DWORD disposition = create && !IsPrinterName(name) ? CREATE_ALWAYS : OPEN_EXISTING;
    HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && IsPrinterName(name))
        file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    Files[slot] = file;
    handle = static_cast<uint16_t>(FirstFileHandle + slot);
    return true;
}

bool WindowsPc::CreateFile(const uint8_t* name, uint16_t& handle) { return OpenPath(name, true, handle); }

bool WindowsPc::OpenFile(const uint8_t* name, uint16_t& handle) { return OpenPath(name, false, handle); }

bool WindowsPc::WriteFile(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) {
    written = 0;
    const size_t slot = handle - size_t{FirstFileHandle};
    if (handle < FirstFileHandle || slot >= FileSlots || !Files[slot]) return false;
    if (count == 0) {  // as on DOS: a write of nothing cuts the file here
        return SetEndOfFile(Files[slot]) || GetFileType(Files[slot]) != FILE_TYPE_DISK;  // a device has no end
    }
    DWORD done = 0;
    const bool ok = ::WriteFile(Files[slot], data, count, &done, nullptr);
    written = static_cast<uint16_t>(done);
    return ok && done == count;
}

bool WindowsPc::CloseFile(uint16_t handle) {
    const size_t slot = handle - size_t{FirstFileHandle};
    if (handle < FirstFileHandle || slot >= FileSlots || !Files[slot]) return false;
    const bool closed = CloseHandle(Files[slot]);
    Files[slot] = nullptr;
    return closed;
}

// --- running a command ---

void WindowsPc::LoadAndExecute(const uint8_t*, const ExecParameterBlock& block) {
    // The interpreter is the real %COMSPEC% (the viewer's environment shows only its ASCII form).
    static wchar_t line[MAX_PATH + 160];
    size_t length = 0;
    line[length++] = L'"';
    const DWORD got = GetEnvironmentVariableW(L"COMSPEC", line + length, MAX_PATH);
    if (got == 0 || got >= MAX_PATH) {
        for (const wchar_t* p = L"cmd.exe"; *p; ++p) line[length++] = *p;
    } else {
        length += got;
    }
    line[length++] = L'"';
    line[length++] = L' ';
    const uint8_t* tail = block.CommandTail + 1;
    uint8_t count = block.CommandTail[0];
    while (count && *tail == ' ') ++tail, --count;
    for (uint8_t i = 0; i < count && tail[i] != '\r'; ++i) line[length++] = WideFromCp437(tail[i]);
    line[length] = 0;

    Repaint();  // the cleared screen, with the cursor where the command's output begins
    Passthrough = true;
    SetConsoleMode(Input, SavedInputMode);
    SetConsoleCtrlHandler(IgnoreBreak, TRUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    SetConsoleCtrlHandler(IgnoreBreak, FALSE);
    SetConsoleMode(Input, ViewerInputMode);
}

// --- the end ---

void WindowsPc::EndProgram(uint8_t exitCode) {
    if (TakenOver) {
        Repaint();
        SetConsoleMode(Input, SavedInputMode);  // the shell continues where the viewer left the cursor
    }
    ExitProcess(exitCode);
}

uint8_t WindowsPc::EnvironmentByte(uint16_t offset) { return offset < EnvironmentLength ? Environment[offset] : 0; }

uint8_t WindowsPc::ReadPort(uint16_t) {
    CrtPhase ^= 1;  // the display alternates between drawing and retrace
    return CrtPhase;
}

void WindowsPc::StoreVideoWord(uint16_t segment, uint16_t offset, uint16_t word) {
    if (segment != ColourSegment) return;  // memory no display shows
    ScreenChanged();
    Screen.StoreWord(offset, word);
}

}  // namespace selfshow::windows
