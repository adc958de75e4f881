#pragma once
// The kinds of file the tool writes, and which of them a file on disk is: a
// build refuses to replace a file of another kind unless forced.
#include <cstdint>
#include <string>
#include <vector>

#include "tool/files/FileKind.h"
#include "tool/files/OutputFile.h"

namespace selfshow {

// What the tool knows of each kind of file.
struct KindFacts {
    const char* Label;        // as the success line names a file written: "DOS", "native", ...
    const char* Description;  // as a sentence names a file: "a DOS file", "a native executable", ...
    const char* Extension;    // of its default name: "" for none
    FileMode Mode;            // how it is written: executable, or plain as DOS and browsers take it
};
const KindFacts& FactsOf(FileKind kind);

// Which kind the bytes are: a document that a build of that kind writes, or
// Other (a text, another program, a damaged document).
FileKind KindOfFile(const std::vector<uint8_t>& bytes);

// Whether writing a file of this kind at path replaces a file of another
// kind; then what is there is said in error. An absent or empty file, or one
// of the same kind (a build made again), is replaced without a word.
bool ReplacesOtherKind(const std::string& path, FileKind kind, std::string& error);

}  // namespace selfshow
