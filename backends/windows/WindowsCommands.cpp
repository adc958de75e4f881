// Running a command on Windows: the environment the viewer reads COMSPEC
// from, and the real %COMSPEC% /C on the viewer's console.
#include "backends/windows/WindowsPc.h"

#include "backends/windows/Win32.h"

namespace selfshow::windows {

namespace {

// Ctrl-C and Ctrl-Break while a command runs belong to the command.
BOOL WINAPI IgnoreBreak(DWORD) { return TRUE; }

// The interpreter when COMSPEC names none that fits.
constexpr const wchar_t* FallbackInterpreter = L"cmd.exe";

// COMSPEC's value into value (MAX_PATH characters): its length, or 0 when
// it is not set or too long.
DWORD ComspecValue(wchar_t* value) {
    const DWORD got = GetEnvironmentVariableW(L"COMSPEC", value, MAX_PATH);
    return got < MAX_PATH ? got : 0;
}

// Whether an entry is COMSPEC's: Windows' names are the same in any case.
bool NamesComspec(const wchar_t* entry) {
    for (size_t i = 0; i < ComspecNameLength; ++i) {
        const wchar_t name = static_cast<wchar_t>(ComspecName[i]);
        const bool letter = name >= 'A' && name <= 'Z';
        if (letter ? (entry[i] | 0x20) != (name | 0x20) : entry[i] != name) return false;
    }
    return true;
}

}  // namespace

void WindowsPc::BuildEnvironment() {
    // COMSPEC first; names and values beyond ASCII as '?'.
    wchar_t comspec[MAX_PATH];
    Environment.AddComspec(ComspecValue(comspec) ? comspec : FallbackInterpreter);
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* entry = block; entry && *entry;) {
        size_t length = 0;
        while (entry[length]) ++length;
        if (entry[0] != '=' && !NamesComspec(entry)) Environment.Add("", entry);  // "=C:" entries are the shell's own
        entry += length + 1;
    }
    if (block) FreeEnvironmentStringsW(block);
}

void WindowsPc::LoadAndExecute(const uint8_t*, const ExecParameterBlock& block) {
    // The interpreter is the real %COMSPEC% (the viewer's environment shows only its ASCII form).
    static wchar_t line[MAX_PATH + 160];
    size_t length = 0;
    line[length++] = L'"';
    if (const DWORD got = ComspecValue(line + length)) {
        length += got;
    } else {
        for (const wchar_t* p = FallbackInterpreter; *p; ++p) line[length++] = *p;
    }
    line[length++] = L'"';
    line[length++] = L' ';
    const uint8_t* tail = block.CommandTail + 1;
    uint8_t count = block.CommandTail[0];
    while (count && *tail == ' ') ++tail, --count;
    for (uint8_t i = 0; i < count && tail[i] != '\r'; ++i) line[length++] = WideFromCodePage(Page, tail[i]);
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

}  // namespace selfshow::windows
