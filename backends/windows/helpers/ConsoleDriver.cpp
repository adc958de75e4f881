// The wine tests' console helper. Run on a console (wine on a
// pseudo-terminal), it sets the console's title to its own, makes the
// window COLUMNS x ROWS first where asked, starts a viewer on that console,
// waits until the viewer has taken the console's input, types the keys
// given as console key events with WriteConsoleInputW, one after the other
// once the last is taken (CTRL-C: a Ctrl-C event to the console's
// processes, as GenerateConsoleCtrlEvent sends it; wine sends no Ctrl-Break),
// waits for the viewer to end, and writes what the console shows:
//
//   console-driver OUT [--window COLUMNSxROWS] VIEWER.EXE [VK:CHAR:STATE | +MS | CTRL-C]...
//
// OUT gets "exit CODE", "cursor ROW COLUMN" (in the window), "title
// UUUU..." (the console's title then, code points in hex), "rows N", then
// the window's N rows of 80 cells, each cell "UUUU:AA" (the character's code
// point and the attribute, in hex). Every wait has a deadline; a run that
// misses one says which and exits 3.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

constexpr DWORD ViewerInputMode = ENABLE_WINDOW_INPUT;  // what the viewer sets when it takes the console
constexpr DWORD DeadlineMs = 8000;
constexpr SHORT MostRows = 50, Columns = 80;
constexpr wchar_t HelperTitle[] = L"console helper";

// The helper outlives the Ctrl-C event it sends.
BOOL WINAPI OutliveCtrlEvents(DWORD) { return TRUE; }

[[noreturn]] void Fail(const char* what, HANDLE process) {
    std::fprintf(stderr, "console-driver: %s\n", what);
    if (process) TerminateProcess(process, 99);
    std::exit(3);
}

// Waits until done() holds, polling; false at the deadline.
template <typename Done>
bool WaitFor(Done done, DWORD limitMs = DeadlineMs) {
    const ULONGLONG end = GetTickCount64() + limitMs;
    while (!done()) {
        if (GetTickCount64() > end) return false;
        Sleep(2);
    }
    return true;
}

void Type(HANDLE input, const std::wstring& token) {
    unsigned vk = 0, ch = 0, state = 0;
    if (std::swscanf(token.c_str(), L"%x:%x:%x", &vk, &ch, &state) != 3) Fail("a key is not VK:CHAR:STATE", nullptr);
    INPUT_RECORD records[2]{};
    for (int i = 0; i < 2; ++i) {
        records[i].EventType = KEY_EVENT;
        KEY_EVENT_RECORD& k = records[i].Event.KeyEvent;
        k.bKeyDown = i == 0;
        k.wRepeatCount = 1;
        k.wVirtualKeyCode = static_cast<WORD>(vk);
        k.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        k.uChar.UnicodeChar = static_cast<WCHAR>(ch);
        k.dwControlKeyState = state;
    }
    DWORD written = 0;
    if (!WriteConsoleInputW(input, records, 2, &written) || written != 2) Fail("WriteConsoleInputW failed", nullptr);
}

// The window COLUMNS x ROWS at the buffer's top left, the buffer at least that large.
void SizeWindow(HANDLE output, const wchar_t* size) {
    unsigned columns = 0, rows = 0;
    if (std::swscanf(size, L"%ux%u", &columns, &rows) != 2) Fail("--window wants COLUMNSxROWS", nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output, &info)) Fail("cannot read the console", nullptr);
    const SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    COORD buffer = info.dwSize;
    if (buffer.X < SHORT(columns)) buffer.X = SHORT(columns);
    if (buffer.Y < SHORT(rows)) buffer.Y = SHORT(rows);
    // A smaller window first, so that the buffer may shrink to no less than it.
    if (!SetConsoleWindowInfo(output, TRUE, &window) && !(SetConsoleScreenBufferSize(output, buffer) &&
                                                          SetConsoleWindowInfo(output, TRUE, &window)))
        Fail("cannot size the window", nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const wchar_t* usage =
        L"usage: console-driver OUT [--window COLUMNSxROWS] VIEWER.EXE [VK:CHAR:STATE | +MS | CTRL-C]...";
    int next = 2;
    const wchar_t* window = nullptr;
    if (argc > 3 && std::wcscmp(argv[next], L"--window") == 0) {
        window = argv[next + 1];
        next += 2;
    }
    if (argc <= next) {
        std::fwprintf(stderr, L"%ls\n", usage);
        std::exit(3);
    }
    HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE) Fail("no console", nullptr);
    DWORD startMode = 0;
    GetConsoleMode(input, &startMode);
    SetConsoleTitleW(HelperTitle);
    SetConsoleCtrlHandler(OutliveCtrlEvents, TRUE);
    if (window) SizeWindow(output, window);
    FlushConsoleInputBuffer(input);

    std::wstring line = L"\"" + std::wstring(argv[next]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION viewer{};
    // Wine on a loaded machine now and then refuses a program that was just
    // written; it starts at a later try, so only the deadline is a failure.
    DWORD startError = 0;
    const auto started = [&] {
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &viewer))
            return true;
        startError = GetLastError();
        Sleep(50);
        return false;
    };
    if (!WaitFor(started)) {
        std::fprintf(stderr, "console-driver: error %lu\n", static_cast<unsigned long>(startError));
        Fail("cannot start the viewer", nullptr);
    }
    const auto ended = [&] { return WaitForSingleObject(viewer.hProcess, 0) == WAIT_OBJECT_0; };
    const auto takenOver = [&] {
        DWORD mode = 0;
        return ended() || (GetConsoleMode(input, &mode) && mode == ViewerInputMode);
    };
    const auto inputTaken = [&] {
        DWORD waiting = 0;
        return ended() || (GetNumberOfConsoleInputEvents(input, &waiting) && waiting == 0);
    };
    if (!WaitFor(takenOver)) Fail("the viewer did not take the console's input", viewer.hProcess);
    for (int i = next + 1; i < argc; ++i) {
        const std::wstring token = argv[i];
        if (token[0] == L'+') {
            Sleep(static_cast<DWORD>(std::wcstoul(token.c_str() + 1, nullptr, 10)));
            continue;
        }
        if (ended()) Fail("the viewer ended before all keys were typed", nullptr);
        if (token == L"CTRL-C") {
            if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) Fail("GenerateConsoleCtrlEvent failed", nullptr);
            continue;
        }
        Type(input, token);
        if (!WaitFor(inputTaken)) Fail("the viewer did not take a key", viewer.hProcess);
    }
    if (WaitForSingleObject(viewer.hProcess, DeadlineMs) != WAIT_OBJECT_0) Fail("the viewer did not end", viewer.hProcess);
    DWORD exitCode = 0;
    GetExitCodeProcess(viewer.hProcess, &exitCode);

    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output, &info)) Fail("cannot read the console", nullptr);
    const SHORT windowRows = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
    const SHORT rows = windowRows < MostRows ? windowRows : MostRows;
    static CHAR_INFO cells[MostRows * Columns];
    SMALL_RECT region{info.srWindow.Left, info.srWindow.Top, static_cast<SHORT>(info.srWindow.Left + Columns - 1),
                      static_cast<SHORT>(info.srWindow.Top + rows - 1)};
    if (!ReadConsoleOutputW(output, cells, COORD{Columns, rows}, COORD{0, 0}, &region))
        Fail("ReadConsoleOutputW failed", nullptr);
    static wchar_t title[1024];
    const DWORD titleLength = GetConsoleTitleW(title, 1024);
    FILE* out = _wfopen(argv[1], L"w");
    if (!out) Fail("cannot write the output file", nullptr);
    std::fprintf(out, "exit %lu\ncursor %d %d\ntitle", exitCode, info.dwCursorPosition.Y - info.srWindow.Top,
                 info.dwCursorPosition.X - info.srWindow.Left);
    for (DWORD i = 0; i < titleLength && i < 1024; ++i) std::fprintf(out, " %04X", unsigned(title[i]));
    std::fprintf(out, "\nrows %d\n", rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            const CHAR_INFO& cell = cells[row * Columns + column];
            std::fprintf(out, "%s%04X:%02X", column ? " " : "", unsigned(cell.Char.UnicodeChar), unsigned(cell.Attributes & 0xFF));
        }
        std::fprintf(out, "\n");
    }
    std::fclose(out);
    SetConsoleMode(input, startMode);
    return 0;
}
