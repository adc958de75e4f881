// Files and the printer on Windows: real files through the Win32 file API
// (never the viewer's own file, which is the document), and the printers'
// DOS names as the devices Windows has of them.
#include "backends/windows/WindowsPc.h"

#include "backends/windows/Win32.h"
#include "platform/DeviceNames.h"

namespace selfshow::windows {

namespace {

// A DOS name in the code page as a Win32 path.
void WideName(const uint8_t* name, const CodePage& page, wchar_t (&out)[MAX_PATH]) {
    size_t i = 0;
    for (; name[i] && i + 1 < MAX_PATH; ++i) out[i] = WideFromCodePage(page, name[i]);
    out[i] = 0;
}

// The file a path names, by volume and file index; false when none is there.
bool IdentityOf(const wchar_t* path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE file = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return known;
}

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

// The program's name as the command line starts with it: quoted, or up to the first blank.
void StartedAs(wchar_t (&out)[MAX_PATH]) {
    const wchar_t* line = GetCommandLineW();
    const bool quoted = *line == L'"';
    if (quoted) ++line;
    size_t i = 0;
    for (; line[i] && i + 1 < MAX_PATH; ++i)
        if (quoted ? line[i] == L'"' : line[i] == L' ' || line[i] == L'\t') break;
    out[i] = 0;
}

// Whether path names the viewer's own file: the document being viewed, as
// it runs or by the name it was started with.
bool IsOwnFile(const wchar_t* path) {
    BY_HANDLE_FILE_INFORMATION target{}, own{};
    if (!IdentityOf(path, target)) return false;
    wchar_t name[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, name, MAX_PATH);
    if (length && length < MAX_PATH && IdentityOf(name, own) && SameFile(target, own)) return true;
    StartedAs(name);
    return IdentityOf(name, own) && SameFile(target, own);
}

}  // namespace

bool WindowsPc::OpenPath(const uint8_t* name, bool create, uint16_t& handle) {
    if (!*name) return false;
    size_t slot = 0;
    while (slot < FileSlots && Files[slot]) ++slot;
    if (slot == FileSlots) return false;  // DOS's "too many open files"
    wchar_t path[MAX_PATH];
    WideName(name, Page, path);
    if (!IsPrinterName(name) && IsOwnFile(path)) return false;  // never written over, not even opened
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

}  // namespace selfshow::windows
