#include "tool/CellText.h"

#include "document/DocumentImage.h"
#include "platform/Platform.h"

namespace selfshow {

void AppendColourCode(uint8_t attribute, std::vector<uint8_t>& text) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    text.push_back('~');
    text.push_back(static_cast<uint8_t>(Digits[attribute >> 4]));
    text.push_back(static_cast<uint8_t>(Digits[attribute & 0x0F]));
}

void AppendCellRow(const CellRow& row, uint8_t base, std::vector<uint8_t>& text) {
    uint8_t current = base;
    for (const TextCell& cell : row) {
        if (cell.Attribute != current) AppendColourCode(current = cell.Attribute, text);
        text.push_back(cell.Char);
        if (cell.Char == '~') text.push_back('~');
    }
    if (current != base) AppendColourCode(base, text);
}

void AppendTitleCode(std::vector<uint8_t> title, std::vector<uint8_t>& text) {
    while (!title.empty() && title.back() == ' ') title.pop_back();
    if (title.size() > ScreenColumns) title.resize(ScreenColumns);
    for (uint8_t& b : title)
        if (b == '}' || b == '\r' || b == '\n') b = ' ';
    uint8_t header[HeaderLineSize];
    CentreTitle(title.data(), title.size(), header);
    size_t length = ScreenColumns;
    while (length > 0 && (header[length - 1] == 0 || header[length - 1] == ' ')) --length;
    text.insert(text.end(), {'~', '/', 'H', '{'});
    for (size_t i = 0; i < length; ++i) text.push_back(header[i] ? header[i] : ' ');
    text.push_back('}');
}

}  // namespace selfshow
