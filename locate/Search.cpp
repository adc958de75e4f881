// Text search: F asks for a string, C goes on to the next line holding it;
// the ~/{text} command enters DoSearch with the text already in the field.
#include "locate/Locate.h"
#include "locate/Passes.h"
#include "locate/Prompt.h"
#include "bars/Bars.h"
#include "platform/CodePage.h"

namespace selfshow {

namespace {


uint16_t MeasureText(const uint8_t* text, uint8_t capacity) {
    uint16_t length = 0;
    while (length < capacity && text[length]) ++length;
    return length;
}

// Shows the line found from its first byte; no match leaves the view.
ReEntry ShowMatch(Viewer& viewer, int32_t line) {
    if (line >= 0) {
        viewer.State.ColumnOffset = 0;
        viewer.State.TopLine = line;
    }
    return ReEntry::Redraw;
}

int32_t SearchFrom(Viewer& viewer, int32_t topLine, uint32_t firstOffset) {
    return ScanPasses(viewer.Doc, topLine, firstOffset,
                      [&](uint32_t, uint32_t position) { return SearchLine(viewer, position); });
}

}  // namespace

namespace {

// Eight bytes a step: whether a byte of the word is b (the zero-byte test
// on the word with b taken out of every byte).
constexpr uint64_t EveryByte = 0x0101010101010101ull, EveryHighBit = 0x8080808080808080ull;
constexpr bool HoldsByte(uint64_t word, uint8_t b) {
    const uint64_t x = word ^ (EveryByte * b);
    return ((x - EveryByte) & ~x & EveryHighBit) != 0;
}

// The first of the words from at on that holds a CR or either form of the
// first byte (or the last bytes, fewer than eight); the bytes passed hold none.
const uint8_t* SkipPlainWords(const uint8_t* at, const uint8_t* end, uint8_t first, uint8_t small) {
    while (end - at >= 8) {
        uint64_t word;
        __builtin_memcpy(&word, at, sizeof word);
        if (HoldsByte(word, CR) || HoldsByte(word, first) || HoldsByte(word, small)) break;
        at += 8;
    }
    return at;
}

// The same scan over a Large image, whose bytes lie in one run that ends in
// a CR (or its extent, read as one): the candidates for the first byte are
// told by comparing with its two forms, eight bytes a step between them.
bool LargeLineHoldsText(const DocumentImage& doc, uint32_t position, const uint8_t* capitals, uint16_t length) {
    const uint8_t* const end = doc.Segment + doc.Extent;
    const uint8_t* at = doc.Segment + (position < doc.Extent ? position : doc.Extent);
    const uint8_t first = capitals[0];
    // No byte's capital is a small letter (a field edited since it was measured may hold one).
    if (first >= 'a' && first <= 'z') return false;
    const uint8_t small = first >= 'A' && first <= 'Z' ? static_cast<uint8_t>(first + 0x20) : first;
    for (;; ++at) {
        at = SkipPlainWords(at, end, first, small);
        if (at == end || *at == CR) return false;
        if (*at != first && *at != small) continue;
        uint16_t matched = 1;
        for (const uint8_t* next = at + 1; matched < length; ++matched, ++next) {
            // No later candidate could fit before the line end either.
            if (next == end || *next == CR) return false;
            if (Capital(*next) != capitals[matched]) break;
        }
        if (matched >= length) return true;
    }
}

}  // namespace

bool LineHoldsText(const DocumentImage& doc, uint32_t position, const uint8_t* capitals, uint16_t length,
                   uint8_t codePageIndex) {
    // The quick scan knows the a-z fold alone; the other code pages' folds take the byte-wise one.
    if (doc.Layout == DocumentLayout::Large && codePageIndex == 0)
        return LargeLineHoldsText(doc, position, capitals, length);
    for (;;) {
        const uint8_t first = doc.Byte(position++);
        if (first == CR) return false;
        if (CapitalIn(codePageIndex, first) != capitals[0]) continue;
        uint32_t at = position;
        uint16_t matched = 1;
        for (; matched < length; ++matched) {
            const uint8_t b = doc.Byte(at++);
            // No later candidate could fit before the line end either.
            if (b == CR) return false;
            if (CapitalIn(codePageIndex, b) != capitals[matched]) break;
        }
        if (matched >= length) return true;
        // Restart one byte behind the candidate's first byte.
    }
}

bool SearchLine(const Viewer& viewer, uint32_t position) {
    return LineHoldsText(viewer.Doc, position, viewer.State.SearchField.Text, viewer.State.SearchLength,
                         viewer.State.CodePageIndex);
}

ReEntry DoSearch(Viewer& viewer) {
    ViewerState& s = viewer.State;
    uint8_t* text = s.SearchField.Text;
    s.SearchLength = MeasureText(text, s.SearchField.Capacity);
    if (s.SearchLength == 0) return ReEntry::Redraw;
    for (uint16_t i = 0; i < s.SearchLength; ++i) text[i] = CapitalIn(s.CodePageIndex, text[i]);
    const uint32_t firstOffset = uint32_t{static_cast<uint16_t>(s.ColumnOffset)} + 1;
    return ShowMatch(viewer, SearchFrom(viewer, s.TopLine, firstOffset));
}

ReEntry FindString(Viewer& viewer) {
    if (!AskOnStatusRow(viewer, SearchPrompt, SearchFieldColumn, FieldView(viewer.State.SearchField)))
        return ReEntry::Redraw;
    return DoSearch(viewer);
}

ReEntry ContinueSearch(Viewer& viewer) {
    // The stored text and length as they stand: no measuring, no capitals.
    return ShowMatch(viewer, SearchFrom(viewer, int32_t{viewer.State.TopLine} + 1, 0));
}

}  // namespace selfshow
