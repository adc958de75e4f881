// Running a command on Windows: the environment the viewer reads COMSPEC
// from, and the real %COMSPEC% /C on the viewer's console.
#include "backends/windows/WindowsPc.h"

#include "backends/windows/Win32.h"

namespace selfshow::windows {

namespace {

// Ctrl-C and Ctrl-Break while a command runs belong to the command.
BOOL WINAPI IgnoreBreak(DWORD) { return TRUE; }

}  // namespace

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

uint8_t WindowsPc::EnvironmentByte(uint16_t offset) { return offset < EnvironmentLength ? Environment[offset] : 0; }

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
