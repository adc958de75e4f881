// The Windows PC's life: taking the console's handles and the clock's start,
// and the end, with the console's input mode and title given back.
#include "backends/windows/WindowsPc.h"

#include "backends/windows/Win32.h"

namespace selfshow::windows {

namespace {

// The console's input mode and title as the viewer found them, for the handler below.
HANDLE EndingInput = nullptr;
DWORD EndingInputMode = 0;
// A console title is shorter than 64 KB, which this holds with its NUL.
constexpr DWORD TitleCapacity = 32768;
wchar_t SavedTitle[TitleCapacity];
volatile LONG TitleSaved = 0;

// Once, whoever comes first: the viewer or the handler of an ending.
void GiveTitleBack() {
    if (InterlockedExchange(&TitleSaved, 0)) SetConsoleTitleW(SavedTitle);
}

// Ctrl-Break or a closed window ends the viewer: the console's input mode
// and title go back first, then the system's own handling ends the process.
BOOL WINAPI RestoreOnEnding(DWORD) {
    if (EndingInput) SetConsoleMode(EndingInput, EndingInputMode);
    GiveTitleBack();
    return FALSE;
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

// An empty title reads as none at all: it is given back empty.
void WindowsPc::SaveTitle() {
    if (TitleSaved) return;
    const DWORD length = GetConsoleTitleW(SavedTitle, TitleCapacity);
    SavedTitle[length < TitleCapacity ? length : TitleCapacity - 1] = 0;
    TitleSaved = 1;
}

void WindowsPc::RestoreTitle() { GiveTitleBack(); }

void WindowsPc::EndProgram(uint8_t exitCode) {
    if (TakenOver) Repaint();  // the shell continues where the viewer left the cursor
    Leave(exitCode);
}

void WindowsPc::Leave(uint8_t exitCode) {
    if (TakenOver) SetConsoleMode(Input, SavedInputMode);
    RestoreTitle();
    ExitProcess(exitCode);
}

}  // namespace selfshow::windows
