#pragma once
// Image files of the fixed layout that files older than our layout record
// have: the settings at fixed positions, the text at 1768h, no record (and so
// no code page: such a file is read as code page 437).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/TestFiles.h"
#include "tool/files/DosExecutable.h"

namespace selfshow::testing {

// Where a position of the image in its segment lies in the file.
constexpr size_t FileOffsetOf(uint16_t position) { return position - ImageOrigin + MzHeaderSize; }

// A file of the fixed layout holding text (bytes as stored, CR LF line ends)
// in the attribute, its title "Fixed title" and its status line all S.
std::vector<uint8_t> FixedLayoutFile(const std::string& text, uint8_t attribute);
// The same of UTF-8 lines written in the code page, white on blue.
std::vector<uint8_t> FixedLayoutFile(const std::vector<std::string>& lines, const CodePage& page);

// The legacy document of the code-page tests, to be written in code page 866:
// a Russian text, and a box in bytes that 866 and 437 share.
inline const std::vector<std::string> RussianLines = {"Привет! Съешь ещё этих мягких булок. Ёж №5", "╔══╗ ░▒▓█"};
// Those lines in a file of the fixed layout, RUSSIAN.EXE in the folder; its path.
std::string WriteRussianFixedLayoutFile(const ScratchFolder& folder);
// Those lines' bytes in code page 866 as code page 437 shows them.
std::vector<std::string> RussianLinesIn437();

}  // namespace selfshow::testing
