#include "backends/web/WebPlatform.h"

#include "backends/screen/EnvironmentBlock.h"

// The page's side of each service (Page.js). read_key, test_key and
// read_ticks may unwind and later resume the viewer.
extern "C" {
[[clang::import_module("env"), clang::import_name("read_key")]] uint32_t ImportReadKey();
[[clang::import_module("env"), clang::import_name("test_key")]] int32_t ImportTestKey();
[[clang::import_module("env"), clang::import_name("read_ticks")]] uint32_t ImportReadTicks();
// A handle from 1, or 0 when the file cannot be made.
[[clang::import_module("env"), clang::import_name("file_create")]] uint32_t ImportFileCreate(const uint8_t* name);
[[clang::import_module("env"), clang::import_name("file_write")]] int32_t ImportFileWrite(uint32_t handle,
                                                                                           const uint8_t* data,
                                                                                           uint32_t count);
[[clang::import_module("env"), clang::import_name("file_close")]] int32_t ImportFileClose(uint32_t handle);
[[clang::import_module("env"), clang::import_name("end_program")]] void ImportEndProgram(uint32_t code);
}

namespace selfshow::web {

namespace {

Key KeyOf(uint32_t code) { return Key{static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)}; }

// The environment block: its one entry, then the empty entry that ends it.
constexpr char Interpreter[] = "BROWSER";
constexpr EnvironmentBlock<ComspecNameLength + sizeof Interpreter + 1> Environment = [] {
    EnvironmentBlock<ComspecNameLength + sizeof Interpreter + 1> block;
    block.AddComspec(Interpreter);
    return block;
}();

constexpr char NoPrograms[] = "Programs do not run in a browser. The document asked for this command:\r\n";

// The command tail as DOS passes it: a length byte, "/C ", the command, CR.
constexpr uint8_t TailPrefix[] = {'/', 'C', ' '};

}  // namespace

Key WebPlatform::ReadKeyboard() { return KeyOf(ImportReadKey()); }

bool WebPlatform::TestKeyboard(Key& waiting) {
    const int32_t code = ImportTestKey();
    if (code < 0) return false;
    waiting = KeyOf(static_cast<uint32_t>(code));
    return true;
}

uint32_t WebPlatform::ReadTickCount() { return ImportReadTicks(); }

bool WebPlatform::CreateFile(const uint8_t* name, uint16_t& handle) {
    const uint32_t made = ImportFileCreate(name);
    handle = static_cast<uint16_t>(made);
    return made != 0;
}

// Every file is new to a page: there is none to open.
bool WebPlatform::OpenFile(const uint8_t*, uint16_t&) { return false; }

bool WebPlatform::WriteFile(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) {
    const int32_t result = ImportFileWrite(handle, data, count);
    written = result < 0 ? 0 : static_cast<uint16_t>(result);
    return result >= 0;
}

bool WebPlatform::CloseFile(uint16_t handle) { return ImportFileClose(handle) != 0; }

uint8_t WebPlatform::EnvironmentByte(uint16_t offset) { return Environment.Byte(offset); }

void WebPlatform::LoadAndExecute(const uint8_t*, const ExecParameterBlock& block) {
    for (const char* p = NoPrograms; *p; ++p) (void)Screen.Teletype(static_cast<uint8_t>(*p));
    const uint8_t* tail = block.CommandTail + 1;
    uint8_t length = block.CommandTail[0];
    bool prefixed = length >= sizeof TailPrefix;
    for (uint8_t i = 0; prefixed && i < sizeof TailPrefix; ++i) prefixed = tail[i] == TailPrefix[i];
    if (prefixed) {
        tail += sizeof TailPrefix;
        length = static_cast<uint8_t>(length - sizeof TailPrefix);
    }
    // Every byte as its glyph: a control byte in the command moves nothing.
    for (uint8_t i = 0; i < length && Screen.CursorCell + 1 < ScreenCells; ++i) {
        Screen.WriteCharAttr(tail[i], Screen.Cells[Screen.CursorCell].Attr, 1);
        ++Screen.CursorCell;
    }
    (void)Screen.Teletype('\r');
    (void)Screen.Teletype('\n');
}

void WebPlatform::EndProgram(uint8_t exitCode) {
    ImportEndProgram(exitCode);
    __builtin_trap();  // the page ends the run inside end_program
}

}  // namespace selfshow::web
