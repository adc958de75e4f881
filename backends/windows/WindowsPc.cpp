// The Windows PC's life: taking the console's handles and the clock's start,
// and the end, with the console's input mode given back.
#include "backends/windows/WindowsPc.h"

#include "backends/windows/Win32.h"

namespace selfshow::windows {

namespace {

// The console's input mode as the viewer found it, for the handler below.
HANDLE EndingInput = nullptr;
DWORD EndingInputMode = 0;

// Ctrl-Break or a closed window ends the viewer: the console's input mode
// goes back first, then the system's own handling ends the process.
BOOL WINAPI RestoreOnEnding(DWORD) {
    if (EndingInput) SetConsoleMode(EndingInput, EndingInputMode);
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

void WindowsPc::EndProgram(uint8_t exitCode) {
    if (TakenOver) {
        Repaint();
        SetConsoleMode(Input, SavedInputMode);  // the shell continues where the viewer left the cursor
    }
    ExitProcess(exitCode);
}

}  // namespace selfshow::windows
