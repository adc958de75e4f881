#pragma once
// The kinds of file `selfshow build` writes, and which of them a file on
// disk is: a build refuses to replace a file of another kind unless forced.
#include <cstdint>
#include <string>
#include <vector>

namespace selfshow {

enum class BuiltKind : uint8_t { Dos, DosWindows, Windows, Native, Page, Other };

// As the success line names a file written: "DOS", "native", ...
const char* KindLabel(BuiltKind kind);
// As a sentence names a file: "a DOS file", "a native executable", ...
const char* KindDescription(BuiltKind kind);

// Which kind the bytes are: a document that a build of that kind writes, or
// Other (a text, another program, a damaged document).
BuiltKind KindOfFile(const std::vector<uint8_t>& bytes);

// Whether writing a file of this kind at path replaces a file of another
// kind; then what is there is said in error. An absent or empty file, or one
// of the same kind (a build made again), is replaced without a word.
bool ReplacesOtherKind(const std::string& path, BuiltKind kind, std::string& error);

}  // namespace selfshow
