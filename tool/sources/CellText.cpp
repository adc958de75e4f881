#include "tool/sources/CellText.h"

#include "codes/Codes.h"
#include "document/DocumentImage.h"
#include "platform/Platform.h"
#include "tool/common/Hex.h"

namespace selfshow {

namespace {

// A bar command's argument is raw, but a view cut inside it reads it as
// text: a tilde there would start a code with the byte behind it. Such a
// tilde gets a space behind it, so that it stands for itself however the line
// is cut; any other tilde stays as it is.
std::vector<uint8_t> WithSpacedTildes(const std::vector<uint8_t>& argument) {
    std::vector<uint8_t> spaced;
    for (size_t i = 0; i < argument.size(); ++i) {
        spaced.push_back(argument[i]);
        if (argument[i] == Tilde && i + 1 < argument.size() && StartsCodeBehindTilde(argument[i + 1]))
            spaced.push_back(' ');
    }
    return spaced;
}

// A command whose argument is braced, with the argument's bytes as they are.
void AppendBracedCommand(CommandId id, const std::vector<uint8_t>& argument, std::vector<uint8_t>& text) {
    text.insert(text.end(), {Tilde, CommandMark, CommandByte(id), OpenBrace});
    text.insert(text.end(), argument.begin(), argument.end());
    text.push_back(CloseBrace);
}

}  // namespace

void AppendColourCode(uint8_t attribute, std::vector<uint8_t>& text) {
    text.push_back(Tilde);
    text.push_back(static_cast<uint8_t>(HexDigit(attribute >> 4)));
    text.push_back(static_cast<uint8_t>(HexDigit(attribute)));
}

void AppendCellRow(const CellRow& row, uint8_t base, std::vector<uint8_t>& text) {
    uint8_t current = base;
    for (size_t i = 0; i < row.size(); ++i) {
        const TextCell& cell = row[i];
        if (cell.Attribute != current) AppendColourCode(current = cell.Attribute, text);
        text.push_back(cell.Char);
        if (cell.Char != Tilde) continue;
        text.push_back(Tilde);  // the pair shows one tilde
        // A view cut between the pair reads its second tilde with the bytes
        // behind it: a colour code that changes nothing stands between them
        // wherever those would start a code. (A colour change, or the line's
        // end, stands there already.)
        if (i + 1 < row.size() && row[i + 1].Attribute == current && StartsCodeBehindTilde(row[i + 1].Char))
            AppendColourCode(current, text);
    }
    if (current != base) AppendColourCode(base, text);
}

void AppendTitleCode(std::vector<uint8_t> title, std::vector<uint8_t>& text) {
    while (!title.empty() && title.back() == ' ') title.pop_back();
    if (title.size() > ScreenColumns) title.resize(ScreenColumns);
    for (uint8_t& b : title)
        if (EndsArgument(b) || b == LF) b = ' ';
    title = WithSpacedTildes(title);
    if (title.size() > ScreenColumns) title.resize(ScreenColumns);
    uint8_t header[HeaderLineSize];
    CentreTitle(title.data(), title.size(), header);
    size_t length = ScreenColumns;
    while (length > 0 && (header[length - 1] == 0 || header[length - 1] == ' ')) --length;
    std::vector<uint8_t> argument;
    for (size_t i = 0; i < length; ++i) argument.push_back(header[i] ? header[i] : ' ');
    AppendBracedCommand(CommandId::Title, argument, text);
}

void AppendKeySummaryCode(const std::string& keys, std::vector<uint8_t>& text) {
    AppendBracedCommand(CommandId::KeySummary, WithSpacedTildes(std::vector<uint8_t>(keys.begin(), keys.end())), text);
}

void AppendAnchor(uint8_t label, std::vector<uint8_t>& text) { text.insert(text.end(), {Tilde, AnchorMark, label}); }

}  // namespace selfshow
