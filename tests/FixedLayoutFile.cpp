#include "tests/FixedLayoutFile.h"

#include <cstring>

#include "tests/TestFiles.h"

namespace selfshow::testing {

std::vector<uint8_t> FixedLayoutFile(const std::string& text, uint8_t attribute) {
    const uint16_t textStart = FixedDosLayout.TextStart;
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
    const size_t fields = FileOffsetOf(FixedDosLayout.FieldsPosition);
    PutWordAt(file, fields, static_cast<uint16_t>(text.size()));
    PutWordAt(file, fields + 2, static_cast<uint16_t>(table.size()));
    PutWordAt(file, fields + 4, static_cast<uint16_t>(textStart + text.size()));
    std::memcpy(file.data() + FileOffsetOf(textStart), text.data(), text.size());
    for (size_t i = 0; i < table.size(); ++i)
        PutWordAt(file, FileOffsetOf(textStart) + text.size() + 2 * i, table[i]);
    return file;
}

}  // namespace selfshow::testing
