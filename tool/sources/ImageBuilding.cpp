/*
 * Builds a document image in memory from a source text. Raw bytes are first converted to code page
 * text, whose line ends are then made uniform. The byte and line counts of that result decide the
 * limits and the layout, and the layout in turn decides the status line's room and the segment's
 * size, so these steps can't change places. Last, the text is copied into the segment and the line
 * table derived from it.
 */
#include "tool/sources/ImageBuilding.h"

#include <cstring>

#include "codes/Codes.h"
#include "tool/common/Findings.h"
#include "tool/common/Hex.h"
#include "tool/sources/SourceConversion.h"

namespace selfshow {

namespace {

// False when the key summary is longer than the layout's status line holds.
bool ApplySettings(const BuildSettings& settings, DocumentLayout layout, StoredSettings& stored, std::string& error) {
    const size_t cells = FiguresOf(layout).KeySummaryCells;
    // Checked before anything is stored, so a refusal leaves the stored settings as they were.
    if (settings.HasStatus && settings.Status.size() > cells) {
        error = "--status: " + std::to_string(settings.Status.size()) + " characters; the key summary of a document " +
                "this large holds " + std::to_string(cells) + " (its Row figure takes seven digits)";
        return false;
    }
    stored.TextAttribute = settings.Colour;
    stored.DisplayFlags = settings.BrightBackgrounds ? BrightBackgroundsFlag : 0;
    // Without a title the length passed is 0, whatever Title holds.
    CentreTitle(settings.Title.data(), settings.HasTitle ? settings.Title.size() : 0, stored.HeaderLine);
    DefaultStatusLine(stored.StatusLine, layout);
    if (settings.HasStatus) {
        // A shorter summary is filled up with blanks, so nothing of the default one shows behind
        // it; cells past the summary keep the default line.
        for (size_t i = 0; i < cells; ++i) stored.StatusLine[i] = i < settings.Status.size() ? settings.Status[i] : ' ';
    }
    return true;
}

std::string WithCommas(uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: 59544 gets one
        // at i = 2, with three left, giving 59,544. Without the test for i, 123456 would start
        // with a comma.
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Past the limits of every layout: the refusal naming the limit.
bool WithinLimits(size_t textBytes, size_t lines, std::string& error) {
    if (textBytes > LargestText) {
        error = "document too large: " + WithCommas(textBytes) + " bytes of text; selfshow holds at most " +
                WithCommas(LargestText);
        return false;
    }
    if (lines > MostLines) {
        error = "document too large: " + WithCommas(lines) + " lines; selfshow holds at most " + WithCommas(MostLines);
        return false;
    }
    return true;
}

}  // namespace

std::vector<uint8_t> StoredText(const LoadedDocument& loaded) {
    const uint8_t* text = loaded.Doc.Segment + loaded.Doc.TextStart;
    return std::vector<uint8_t>(text, text + loaded.Doc.DocumentLength);
}

std::string DescribeImageCheck(const ImageCheck& check) {
    return std::string("invalid document image: ") + DescribeFault(check.Fault) + " (line " +
           std::to_string(check.Line) + ", position " + HexDigits(check.Position, 4) + "h)";
}

bool ImageFromSource(const std::vector<uint8_t>& raw, const BuildSettings& settings, LoadedDocument& loaded,
                     std::string& error) {
    ConvertedSource converted;
    ConvertSource(raw, settings, converted);
    if (!converted.Made) {
        // A conversion that is not Made must leave at least one finding, as front() needs one.
        const Finding& first = converted.Findings.front();
        error = "line " + std::to_string(first.Line) + ", column " + std::to_string(first.Column) + ": " + first.Message;
        return false;
    }
    if (!ImageFromCodePageText(converted.Text, ShownAsAsked(settings, converted), loaded, error)) return false;
    // Comes after the build, which sets the language from the settings and would overwrite this
    // one.
    if (settings.Language.empty()) loaded.Language = converted.Language;
    return true;
}

bool ImageFromCodePageText(const std::vector<uint8_t>& decoded, const BuildSettings& settings, LoadedDocument& loaded,
                        std::string& error) {
    std::vector<uint8_t> text;
    if (!NormaliseLineEnds(decoded, text, error)) return false;
    size_t lines = 0;
    for (uint8_t b : text) lines += b == LF;
    if (!WithinLimits(text.size(), lines, error)) return false;
    const DocumentLayout layout = LayoutFor(text.size(), lines);
    if (!ApplySettings(settings, layout, loaded.Settings, error)) return false;
    const bool classic = layout == DocumentLayout::Classic;
    const size_t size = classic ? SegmentSize : LargeImageSize(text.size(), lines);
    const uint32_t start = classic ? DefaultTextStart : 0;
    // All refusals lie above, so a failed call leaves loaded unchanged. make_unique zeroes the
    // segment, so the bytes around the text are 0 until something is written there.
    loaded.Segment = std::make_unique<uint8_t[]>(size);
    // An empty vector may give a null pointer, which memcpy must not get even for 0 bytes.
    if (!text.empty()) std::memcpy(loaded.Segment.get() + start, text.data(), text.size());
    loaded.Doc = DocumentImage{};
    loaded.Doc.Segment = loaded.Segment.get();
    loaded.Doc.Layout = layout;
    loaded.Doc.Extent = static_cast<uint32_t>(size);
    loaded.Doc.TextStart = start;
    loaded.Doc.DocumentLength = static_cast<uint32_t>(text.size());
    DeriveLineTable(loaded.Segment.get(), loaded.Doc);
    loaded.Page = settings.Reading.Page;
    loaded.Language = settings.Language;
    return true;
}

DocumentLayout LayoutFor(size_t textBytes, size_t lines) {
    const size_t room = SegmentSize - DefaultTextStart;
    // The table takes two bytes a line and one entry more. With 59,544 bytes of room, 59,000 bytes
    // of text in 271 lines need 59,000 + 544 and just fit; one more line makes the layout Large.
    return textBytes + 2 * (lines + 1) <= room ? DocumentLayout::Classic : DocumentLayout::Large;
}

}  // namespace selfshow
