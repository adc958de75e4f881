#pragma once
// The kinds of file the tool reads as documents and writes: one list for
// telling what a file given as a document is, for what each --target writes
// and for what a build would replace.
#include <cstdint>

namespace selfshow {

enum class FileKind : uint8_t {
    Source,      // a text a document is built from (plain, Markdown, ANSI art)
    Dos,         // a DOS executable: the DOS viewer's image with the document
    DosWindows,  // a DOS executable with a Windows program behind its load module: one .EXE for both
    Windows,     // the Windows viewer with the document behind it
    Native,      // the native viewer, a Linux executable, with the document behind it
    Page,        // a web page that shows the document
    Other,       // none that a build writes: another program, a damaged document
};

// A set of kinds, one bit each: the files a --target writes.
using FileKinds = uint8_t;
constexpr FileKinds KindBit(FileKind kind) { return static_cast<FileKinds>(1u << static_cast<unsigned>(kind)); }
constexpr bool Holds(FileKinds kinds, FileKind kind) { return (kinds & KindBit(kind)) != 0; }

}  // namespace selfshow
