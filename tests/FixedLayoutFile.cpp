/*
 * Builds such a file in memory, byte by byte. One overload encodes UTF-8 lines and passes the
 * bytes to the other, which lays out the header, the settings, the text and a table of line
 * starts. The Russian helpers share one encoding step, so the lines expected on reading match the
 * bytes written.
 */
#include "tests/FixedLayoutFile.h"

#include <cstring>

#include <gtest/gtest.h>

#include "tests/CodePageSamples.h"
#include "tests/TestFiles.h"
#include "tool/sources/Encoding.h"

namespace selfshow::testing {

std::vector<uint8_t> FixedLayoutFile(const std::string& text, uint8_t attribute) {
    const uint16_t textStart = FixedDosLayout.TextStart;
    // Holds the position of each line's start: "ab\r\n" gives textStart and textStart + 4, the
    // second being the empty line after the last CR LF. Positions are 16-bit words, so the text
    // must end below 10000h or they wrap.
    std::vector<uint16_t> table{textStart};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') table.push_back(static_cast<uint16_t>(textStart + i + 1));
    const size_t imageSize = textStart - ImageOrigin + text.size() + 2 * table.size();
    std::vector<uint8_t> file(MzHeaderSize + imageSize, 0);
    uint8_t header[MzHeaderSize];
    WriteMzHeader(imageSize, header);
    std::memcpy(file.data(), header, MzHeaderSize);
    file[FileOffsetOf(FixedDosLayout.TextAttributePosition)] = attribute;
    std::memset(file.data() + FileOffsetOf(FixedDosLayout.StatusLinePosition), 'S', StatusLineSize);
    std::memcpy(file.data() + FileOffsetOf(FixedDosLayout.HeaderLinePosition) + 16, "Fixed title", 11);
    // Three words: the text's length, the number of table entries and the table's position, right
    // after the text. For "ab\r\n" they are 4, 2 and textStart + 4.
    const size_t fields = FileOffsetOf(FixedDosLayout.FieldsPosition);
    PutWordAt(file, fields, static_cast<uint16_t>(text.size()));
    PutWordAt(file, fields + 2, static_cast<uint16_t>(table.size()));
    PutWordAt(file, fields + 4, static_cast<uint16_t>(textStart + text.size()));
    std::memcpy(file.data() + FileOffsetOf(textStart), text.data(), text.size());
    for (size_t i = 0; i < table.size(); ++i)
        PutWordAt(file, FileOffsetOf(textStart) + text.size() + 2 * i, table[i]);
    return file;
}

std::vector<uint8_t> FixedLayoutFile(const std::vector<std::string>& lines, const CodePage& page) {
    std::string text;
    for (const std::string& line : lines) {
        const std::vector<uint8_t> bytes = InCodePage(line, page);
        text += std::string(bytes.begin(), bytes.end()) + "\r\n";
    }
    return FixedLayoutFile(text, 0x1F);
}

std::string WriteRussianFixedLayoutFile(const ScratchFolder& folder) {
    const std::string path = folder.Path("RUSSIAN.EXE");
    WriteBytes(path, FixedLayoutFile(RussianLines, PageNumbered(866)));
    return path;
}

// П, for one, is 8Fh in 866, which 437 shows as Å; the box line comes back unchanged.
std::vector<std::string> RussianLinesIn437() {
    std::vector<std::string> lines;
    for (const std::string& line : RussianLines) {
        const std::vector<uint8_t> bytes = InCodePage(line, PageNumbered(866));
        lines.push_back(CodePageToUtf8(Cp437, bytes.data(), bytes.size()));
    }
    return lines;
}

}  // namespace selfshow::testing
