/*
 * Decides which headings the F keys lead to and what the contents shows for them. Find goes first,
 * on the parsed tree: it settles whether a list of the document's own serves as contents, and the
 * other methods depend on that. HeadingAnchor and AddSection then record the line of each heading
 * they are given and return its anchor codes. Block, EntryLines and NoteUnkeyed read those
 * records, so they give full answers only once the last heading is in.
 */
#include "tool/sources/MarkdownContents.h"

#include <cctype>

#include "tool/sources/MarkdownPalette.h"

namespace selfshow::markdown {

// Counts only direct children of the document, so a heading inside a quote or a list item has no
// say. One level-1 and three level-2 headings give 2, two level-1 headings alone give 1, and a
// document with only level-3 headings gives 0, which no heading matches.
void Contents::FindSections(cmark_node* document) {
    int levels[7] = {};
    for (cmark_node* n = cmark_node_first_child(document); n; n = cmark_node_next(n))
        if (cmark_node_get_type(n) == CMARK_NODE_HEADING) ++levels[cmark_node_get_heading_level(n)];
    // A lone level-1 heading is the document's title, not a section of it.
    SectionLevel = levels[2] ? 2 : levels[1] > 1 ? 1 : 0;
}

// The document's own contents: a list of links to its headings before its
// third section. Its entries that lead to a heading take F1 to F9 in order,
// the rest the line N goes to; an entry that leads nowhere is told.
void Contents::FindOwnContents(cmark_node* document, const std::vector<size_t>& entryLines) {
    size_t sections = 0;
    cmark_node* previous = nullptr;
    for (cmark_node* n = cmark_node_first_child(document); n && !OwnContents; n = cmark_node_next(n)) {
        // The count rises only for headings of the section level, so the search ends at the third
        // of them. With a section level of 0 it runs through the whole document.
        if (cmark_node_get_type(n) == CMARK_NODE_HEADING && cmark_node_get_heading_level(n) == SectionLevel && ++sections > 2) break;
        if (cmark_node_get_type(n) == CMARK_NODE_LIST && IsContentsList(n)) {
            OwnContents = n;
            // Only a heading directly before the list counts as its heading; a paragraph between
            // them leaves it without one.
            if (previous && cmark_node_get_type(previous) == CMARK_NODE_HEADING) OwnContentsHeading = previous;
        }
        previous = n;
    }
    if (!OwnContents) return;
    std::map<std::string, cmark_node*> headings;
    std::map<std::string, size_t> uses;
    // Unlike the search for sections this walks the whole tree, so nested headings can be targets
    // too. Each heading is met on entering and on leaving, and counting both would turn a single
    // "usage" into "usage" and "usage-1".
    cmark_iter* iter = cmark_iter_new(document);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        if (event != CMARK_EVENT_ENTER || cmark_node_get_type(node) != CMARK_NODE_HEADING) continue;
        const std::string slug = Slug(NodeText(node));
        const size_t use = uses[slug]++;  // a second heading of the same text is slug-1, and so on
        // emplace keeps the first heading where two come to the same name.
        headings.emplace(use ? slug + "-" + std::to_string(use) : slug, node);
    }
    cmark_iter_free(iter);
    for (cmark_node* item = cmark_node_first_child(OwnContents); item; item = cmark_node_next(item)) {
        // Relies on IsContentsList taking only lists in which every item yields a link with a
        // target behind its first character.
        cmark_node* link = EntryLink(item);
        std::string target = cmark_node_get_url(link) + 1;
        // Makes "#Getting-Started" look up "getting-started". The cast keeps bytes from 80h on
        // from reaching tolower as negative values, which it does not allow.
        for (char& c : target) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto found = headings.find(target);
        if (found == headings.end()) {
            Told.Note(Lines.PlaceOf(link, Place{}), "this entry of the document's contents leads to #" + target + ", which no heading is");
            continue;
        }
        EntryHeadings.push_back(found->second);
        // Counted after the push, so an entry that leads nowhere uses up no key and the next one
        // takes its number.
        const size_t k = EntryHeadings.size();
        if (k <= SectionKeys) {
            EntryLabels[link] = "F" + std::to_string(k);
            EntryTargets[found->second] = static_cast<uint8_t>('0' + k);
        } else {
            // entryLines runs over all entries, the keyed ones too, so the tenth reads index 9. On
            // the first run it is empty and "0000" holds the place.
            EntryLabels[link] = "N " + (k - 1 < entryLines.size() ? std::to_string(entryLines[k - 1]) : std::string("0000"));
        }
    }
}

void Contents::Find(cmark_node* document, const std::vector<size_t>& entryLines) {
    // Must go first: the search for the contents counts sections by the level found here.
    FindSections(document);
    FindOwnContents(document, entryLines);
    if (OwnContents)
        Told.Note(Lines.PlaceOf(OwnContents, Place{}),
                  "this list is the document's own contents: its entries lead on F keys to their headings, and F10 "
                  "comes back to it; no contents is made");
    if (EntryHeadings.size() > SectionKeys)
        Told.Note(Lines.PlaceOf(OwnContents, Place{}),
                  std::to_string(EntryHeadings.size() - SectionKeys) +
                      " entries of the contents past the ninth have no F key: each shows the line number that N goes to");
}

// The pointer leads into EntryLabels and holds only while that entry stays; nullptr means the link
// is no labelled entry.
const std::string* Contents::EntryLabel(cmark_node* link) const {
    const auto entry = EntryLabels.find(link);
    return entry == EntryLabels.end() ? nullptr : &entry->second;
}

std::vector<uint8_t> Contents::HeadingAnchor(cmark_node* heading, size_t line) {
    std::vector<uint8_t> codes;
    // Recorded for every heading, keyed or not, because EntryLines also needs those past the
    // ninth.
    HeadingLines[heading] = line;
    if (OwnContents) {
        if (heading == OwnContentsHeading) AppendAnchor('0', codes);  // F10
        else if (const auto target = EntryTargets.find(heading); target != EntryTargets.end()) AppendAnchor(target->second, codes);
    }
    return codes;
}

std::vector<uint8_t> Contents::AddSection(CellRow name, Place where, size_t line) {
    std::vector<uint8_t> codes;
    ++HeadingsSeen;
    // The tenth section and later ones get no codes, but are still listed below.
    if (HeadingsSeen <= SectionKeys) AppendAnchor(static_cast<uint8_t>('0' + HeadingsSeen), codes);
    Sections.push_back(Section{std::move(name), where, line});
    return codes;
}

size_t Contents::Keyed() const { return std::min<size_t>(OwnContents ? EntryHeadings.size() : Sections.size(), SectionKeys); }

void Contents::NoteUnkeyed() const {
    if (Sections.size() > SectionKeys && !OwnContents)
        Told.Note(Sections[SectionKeys].Where,
                  Sections.size() == SectionKeys + 1
                      ? std::string("1 section past the ninth has no F key: the contents lists it with the line number "
                                    "that N goes to")
                      : std::to_string(Sections.size() - SectionKeys) +
                            " sections past the ninth have no F key: the contents lists them with the line number that N "
                            "goes to");
}

std::vector<LaidLine> Contents::Block(size_t before) const {
    std::vector<LaidLine> front;
    if (!Sections.empty() && !OwnContents) {
        std::vector<uint8_t> anchor;
        AppendAnchor('0', anchor);  // F10
        front.push_back(Drawn(anchor, Cells("  Contents", MarkdownPalette::Heading), LineOrigin{}));
        // The labels count the block's own lines: those before it, its heading, one for each
        // section and the closing blank. With 3 before and 12 sections that is 17, so a section at
        // FirstLine 40, counted from 0, reads "N 58".
        const size_t frontLines = before + front.size() + Sections.size() + 1;
        std::vector<std::string> labels;
        size_t labelWidth = 0;
        for (size_t i = 0; i < Sections.size(); ++i) {
            labels.push_back(i < SectionKeys ? "F" + std::to_string(i + 1)
                                             : "N " + std::to_string(frontLines + Sections[i].FirstLine + 1));
            // The widest label sets the column where all names start: beside "N 58", "F1" is
            // padded to four cells.
            labelWidth = std::max(labelWidth, labels.back().size());
        }
        for (size_t i = 0; i < Sections.size(); ++i) {
            CellRow row = Spaces(LeftMargin + 2);
            const CellRow key = Cells(Bytes(labels[i]), MarkdownPalette::Key);
            row.insert(row.end(), key.begin(), key.end());
            row.resize(LeftMargin + 2 + labelWidth + 2, TextCell{' ', MarkdownPalette::Text});
            // Names lose the colours of their headings and are cut at the right edge of the text,
            // so each section stays on one line, as frontLines assumes.
            for (TextCell cell : Sections[i].Name) {
                if (row.size() >= LeftMargin + TextWidth) break;
                cell.Attribute = MarkdownPalette::Text;
                row.push_back(cell);
            }
            front.push_back(Drawn({}, row, LineOrigin{Sections[i].Where.Line, Sections[i].Where.Column}));
        }
        front.push_back(Drawn({}, {}, LineOrigin{}));
    }
    return front;
}

// One line for each entry, in the order of EntryHeadings, so that the next run can use it as
// entryLines; a heading recorded at 40 gives 42. A heading never recorded gives 0, which keeps the
// places of the others.
std::vector<size_t> Contents::EntryLines() const {
    std::vector<size_t> lines;
    for (cmark_node* heading : EntryHeadings) {
        const auto found = HeadingLines.find(heading);
        lines.push_back(found == HeadingLines.end() ? 0 : found->second + 2);  // behind the first line, from 1
    }
    return lines;
}

}  // namespace selfshow::markdown
