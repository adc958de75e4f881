// ANSI art into a document: the bytes (code page 437 with ANSI colour and
// cursor sequences, or UTF-8 as today's tools write it) drawn onto an 80-column canvas as a PC's ANSI driver
// draws them, then each canvas row written as one document line. Built in
// another code page, each glyph of the art is drawn with that code page's
// byte for it, or the nearest glyph it has (tool/sources/Glyphs.h), and check says
// which glyphs it lacks.
#include <algorithm>
#include <cstring>

#include "backends/screen/PcColours.h"
#include "document/DocumentImage.h"
#include "platform/Platform.h"
#include "tool/sources/AnsiSequences.h"
#include "tool/sources/CellText.h"
#include "tool/sources/Encoding.h"
#include "tool/sources/Glyphs.h"
#include "tool/sources/SourceConversion.h"

namespace selfshow {

namespace {

constexpr uint8_t EndOfFile = 0x1A;
constexpr uint8_t CanvasColour = 0x07;  // what the art's blank cells are: grey on black
constexpr size_t TabStop = 8;
// More rows than any document holds: the canvas stops growing here.
constexpr size_t DeepestRow = 16000;

// The SAUCE record that closes many art files: 128 bytes behind the art.
constexpr size_t SauceSize = 128;
constexpr size_t SauceTitle = 7, SauceTitleSize = 35;
constexpr size_t SauceAuthor = 42, SauceAuthorSize = 20;
constexpr size_t SauceDataType = 94, SauceWidth = 96, SauceFlags = 105;
constexpr uint8_t SauceCharacterData = 1;
constexpr uint8_t SauceIceColours = 0x01;  // non-blink mode: bit 7 is a bright background
constexpr size_t SauceCommentLine = 64;

struct Sauce {
    bool Present = false;
    std::vector<uint8_t> Title, Author;
    unsigned Width = 0;  // 0: not said
    bool IceColours = false;
    size_t ArtEnd = 0;   // where the record (and its comments) begin
    size_t At = 0;       // where the record itself begins
};

std::vector<uint8_t> Field(const std::vector<uint8_t>& bytes, size_t at, size_t size) {
    std::vector<uint8_t> field(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + size));
    while (!field.empty() && (field.back() == ' ' || field.back() == 0)) field.pop_back();
    return field;
}

Sauce ReadSauce(const std::vector<uint8_t>& bytes) {
    Sauce sauce;
    sauce.ArtEnd = bytes.size();
    if (bytes.size() < SauceSize) return sauce;
    const size_t at = bytes.size() - SauceSize;
    if (std::memcmp(bytes.data() + at, "SAUCE00", 7) != 0) return sauce;
    sauce.Present = true;
    sauce.At = at;
    sauce.Title = Field(bytes, at + SauceTitle, SauceTitleSize);
    sauce.Author = Field(bytes, at + SauceAuthor, SauceAuthorSize);
    if (bytes[at + SauceDataType] == SauceCharacterData)
        sauce.Width = unsigned{bytes[at + SauceWidth]} | unsigned{bytes[at + SauceWidth + 1]} << 8;
    sauce.IceColours = (bytes[at + SauceFlags] & SauceIceColours) != 0;
    const size_t comments = bytes[at + 104];
    const size_t block = 5 + comments * SauceCommentLine;
    sauce.ArtEnd = at;
    if (comments && at >= block && std::memcmp(bytes.data() + at - block, "COMNT", 5) == 0) sauce.ArtEnd = at - block;
    return sauce;
}

// The art's glyphs in the document's code page: each byte of the art's code
// page as the byte that shows its glyph, or the nearest glyph there is.
class ArtGlyphs {
public:
    ArtGlyphs(const CodePage& art, const CodePage& document) : ArtPage(art), Page(document) {
        for (int b = 0; b < 0x100; ++b) {
            const uint8_t byte = static_cast<uint8_t>(b);
            Drawn[b] = art.Number == document.Number || byte < 0x80 ? PageGlyph{byte, document.Glyph(byte), true}
                                                                    : DrawGlyph(document, art.Glyph(byte));
        }
    }

    uint8_t InPage(uint8_t b, size_t offset) {
        if (!Drawn[b].Exact && Uses[b].Count++ == 0) Uses[b].First = offset;
        return Drawn[b].Byte;
    }

    // One warning for each glyph the document's code page lacks, where the art first has it.
    template <typename Report>
    void ReportFallbacks(Report report) const {
        std::vector<uint8_t> lacking;
        for (int b = 0; b < 0x100; ++b)
            if (Uses[b].Count) lacking.push_back(static_cast<uint8_t>(b));
        std::sort(lacking.begin(), lacking.end(), [&](uint8_t a, uint8_t b) { return Uses[a].First < Uses[b].First; });
        const std::string art = std::to_string(ArtPage.Number), page = std::to_string(Page.Number);
        for (const uint8_t byte : lacking) {
            const PageGlyph& drawn = Drawn[byte];
            const size_t more = Uses[byte].Count - 1;
            report(Uses[byte].First, "code page " + page + " has no " + CodePageToUtf8(ArtPage, &byte, 1) +
                                         " (byte " + ByteName(byte) + " of the art's code page " + art +
                                         "): it is drawn as " + DescribeDrawn(drawn) +
                                         (more == 0   ? ", here only"
                                          : more == 1 ? ", here and once more"
                                                      : ", here and " + std::to_string(more) + " times more"));
        }
    }

private:
    struct Use {
        size_t Count = 0;
        size_t First = 0;
    };
    const CodePage ArtPage, Page;
    PageGlyph Drawn[0x100];
    Use Uses[0x100];
};

// The characters of art written in UTF-8, in the document's code page: each
// as the byte of its glyph, or in its nearest form (tool/sources/Encoding.h), counted
// for check once each.
class ArtCharacters {
public:
    explicit ArtCharacters(const CodePage& page) : Page(page) {}

    // The bytes the character is drawn with (none for an emoji), counted at its place.
    const std::vector<uint8_t>& InPage(char32_t cp, uint32_t line, uint32_t column) {
        uint8_t byte = 0;
        if (Page.ByteOf(cp, byte)) {
            One.assign(1, byte);
            return One;
        }
        if (!Tally.Find(cp)) {
            CharacterUse use = FormInPage(Page, cp);
            use.Count = 0;
            Tally.Add(use, line, column);
        }
        Tally.Add(CharacterUse{cp, line, column, 1, FormKind::Plain, {}}, line, column);
        return Tally.Find(cp)->Written;
    }

    std::vector<Finding> Findings() const { return CharacterFindings(Tally, Page); }

private:
    const CodePage Page;
    CharacterTally Tally;
    std::vector<uint8_t> One;
};

class Canvas {
public:
    Canvas(const std::vector<uint8_t>& art, ArtGlyphs& glyphs, ArtCharacters* characters, ConvertedSource& out)
        : Art(art), Glyphs(glyphs), Characters(characters), Out(out) {
        LineStarts.push_back(0);
        for (size_t i = 0; i < art.size(); ++i)
            if (art[i] == '\n') LineStarts.push_back(i + 1);
    }

    void Draw(size_t end);
    const std::vector<CellRow>& Rows() const { return Cells; }
    const std::vector<LineOrigin>& Origins() const { return RowOrigins; }

    // Bytes of the art at offset (the SAUCE record's title and author) in the document's code page.
    std::vector<uint8_t> InPage(std::vector<uint8_t> bytes, size_t offset) {
        for (uint8_t& b : bytes) b = Glyphs.InPage(b, offset);
        return bytes;
    }
    // What the art asks bit 7 to mean.
    const BitSevenRequest& BitSeven() const { return Request; }
    void ReportFallbacks() {
        Glyphs.ReportFallbacks([&](size_t offset, const std::string& message) { Report(Severity::Warning, offset, message); });
    }

private:
    const std::vector<uint8_t>& Art;
    ArtGlyphs& Glyphs;
    ArtCharacters* Characters;  // art in UTF-8; nullptr for art in a code page's bytes
    ConvertedSource& Out;
    std::vector<size_t> LineStarts;
    std::vector<CellRow> Cells;
    std::vector<LineOrigin> RowOrigins;
    size_t Row = 0, Column = 0, SavedRow = 0, SavedColumn = 0;
    Pen Current;
    BitSevenRequest Request;
    bool TooDeep = false;
    size_t At = 0;  // the byte being drawn

    // The line and column of a byte, as a text editor shows the file.
    LineOrigin Origin(size_t offset) const {
        const size_t line = static_cast<size_t>(std::upper_bound(LineStarts.begin(), LineStarts.end(), offset) - LineStarts.begin());
        return LineOrigin{static_cast<uint32_t>(line), static_cast<uint32_t>(offset - LineStarts[line - 1] + 1)};
    }
    void Report(Severity level, size_t offset, const std::string& message) {
        const LineOrigin place = Origin(offset);
        Out.Findings.push_back(Finding{place.Line, place.Column, level, message});
    }
    void MoveTo(long row, long column) {
        Column = static_cast<size_t>(std::clamp(column, 0L, long{ScreenColumns} - 1));
        row = std::max(row, 0L);
        if (static_cast<size_t>(row) >= DeepestRow) {
            if (!TooDeep) Report(Severity::Warning, At, "the art goes below row 16000; what lies further down is drawn there");
            TooDeep = true;
            row = DeepestRow - 1;
        }
        Row = static_cast<size_t>(row);
    }
    void Put(uint8_t b);
    void PutInPage(uint8_t byte);
    size_t PutCharacter(size_t at);
    size_t Sequence(size_t start, size_t end);
    void Select(const std::vector<long>& parameters, size_t start);
};

void Canvas::Put(uint8_t b) { PutInPage(Glyphs.InPage(b, At)); }

void Canvas::PutInPage(uint8_t byte) {
    if (Column >= ScreenColumns) MoveTo(static_cast<long>(Row) + 1, 0);
    while (Cells.size() <= Row) {
        Cells.emplace_back();
        RowOrigins.push_back(Origin(At));
    }
    CellRow& row = Cells[Row];
    if (row.size() <= Column) row.resize(Column + 1, TextCell{' ', CanvasColour});
    Request.Drawn(Current);
    row[Column] = TextCell{byte, Current.Attribute()};
    ++Column;  // at 80 the next character wraps to the next row
}

// A UTF-8 character of the art at `at`, drawn as the code page has it; returns the byte after it.
size_t Canvas::PutCharacter(size_t at) {
    size_t next = at;
    char32_t cp = 0;
    if (!NextUtf8(Art, next, cp)) {
        Put(Art[at]);  // art that is UTF-8 throughout has none: the byte as the art's code page has it
        return at + 1;
    }
    if (IsDressing(cp)) return next;
    const LineOrigin place = Origin(at);
    for (uint8_t byte : Characters->InPage(cp, place.Line, place.Column)) PutInPage(byte);
    return next;
}

// SGR: each parameter changes the pen; those the PC has no colour for are
// told and skipped.
void Canvas::Select(const std::vector<long>& parameters, size_t start) {
    SelectGraphics(Current, parameters, [&](long p) {
        Report(Severity::Warning, start,
               "byte " + std::to_string(start) + ": colour parameter " + std::to_string(p) +
                   " has no PC colour and is skipped");
    });
}

// A sequence that starts with ESC at start; returns the byte after it.
size_t Canvas::Sequence(size_t start, size_t end) {
    size_t i = start + 1;
    if (i >= end || Art[i] != '[') {
        Report(Severity::Warning, start, "byte " + std::to_string(start) + ": an ESC that starts no ANSI sequence is skipped");
        return i;
    }
    const ControlSequence read = ReadControlSequence(Art, start, end);
    if (read.End != ControlSequence::Ending::Final) {
        Report(Severity::Warning, start, "byte " + std::to_string(start) + ": an unfinished ANSI sequence is skipped");
        return read.Next;
    }
    std::vector<long> parameters = read.Parameters;
    const bool privateMode = read.PrivateMode;
    const uint8_t final = read.Final;
    const auto count = [&](size_t n) { return n < parameters.size() && parameters[n] > 0 ? parameters[n] : 1L; };
    const long row = static_cast<long>(Row), column = static_cast<long>(std::min<size_t>(Column, ScreenColumns - 1));
    if (Request.TakeMode(Art, start, read)) {
        // The mode of terminals made for art: bright backgrounds in place of blinking.
        Report(Severity::Info, start,
               "byte " + std::to_string(start) + (final == 'h' ? ": ESC [ ?33h asks for bright backgrounds in place of blinking"
                                                               : ": ESC [ ?33l asks for blinking, not bright backgrounds"));
    } else if (privateMode) {
        // Modes such as line wrap on (?7h): the canvas always wraps at 80.
        Report(Severity::Info, start, "byte " + std::to_string(start) + ": a terminal mode sequence has nothing to draw and is skipped");
    } else if (final == 'm') {
        for (long& p : parameters) p = std::max(p, 0L);
        Select(parameters, start);
    } else if (final == 'A') MoveTo(row - count(0), column);
    else if (final == 'B') MoveTo(row + count(0), column);
    else if (final == 'C') MoveTo(row, column + count(0));
    else if (final == 'D') MoveTo(row, column - count(0));
    else if (final == 'H' || final == 'f') MoveTo(count(0) - 1, count(1) - 1);
    else if (final == 's') SavedRow = Row, SavedColumn = Column;
    else if (final == 'u') MoveTo(static_cast<long>(SavedRow), static_cast<long>(SavedColumn));
    else
        Report(Severity::Warning, start,
               "byte " + std::to_string(start) + ": the sequence ESC [ ... " + std::string(1, char(final)) +
                   " is not one the viewer can show, and is skipped");
    return read.Next;
}

void Canvas::Draw(size_t end) {
    for (At = 0; At < end;) {
        const uint8_t b = Art[At];
        if (b == Escape) {
            At = Sequence(At, end);
            continue;
        }
        if (Characters && b >= 0x80) {
            At = PutCharacter(At);
            continue;
        }
        if (b == '\r') Column = 0;
        else if (b == '\n') MoveTo(static_cast<long>(Row) + 1, 0);
        else if (b == '\t') {
            const size_t next = (std::min<size_t>(Column, ScreenColumns - 1) / TabStop + 1) * TabStop;
            MoveTo(static_cast<long>(Row), static_cast<long>(std::min<size_t>(next, ScreenColumns - 1)));
        } else Put(b);
        ++At;
    }
}

// The first line sets the colour and the title bar: the SAUCE record's title
// and author, else the file's name; check says which.
void WriteFirstLine(const Sauce& sauce, const BuildSettings& settings, Canvas& canvas, ConvertedSource& out) {
    AppendColourCode(CanvasColour, out.Text);
    if (settings.HasTitle) return;
    std::vector<uint8_t> title;
    const char* from = "the SAUCE record's title";
    if (!sauce.Title.empty()) {
        title = canvas.InPage(sauce.Title, sauce.At + SauceTitle);
        if (!sauce.Author.empty()) {
            const std::vector<uint8_t> author = canvas.InPage(sauce.Author, sauce.At + SauceAuthor);
            title.insert(title.end(), {' ', 'b', 'y', ' '});
            title.insert(title.end(), author.begin(), author.end());
        }
    } else if (!settings.SourceName.empty()) {
        std::string ignored;
        const std::string& name = settings.SourceName;
        Utf8ToCodePage(std::vector<uint8_t>(name.begin(), name.end()), settings.Reading.Page, title, ignored);
        from = "the file's name, as no SAUCE record gives a title";
    }
    if (title.empty()) {
        out.Findings.push_back(Finding{1, 1, Severity::Info,
                                       "the title bar is blank: no SAUCE record or file name names the art (--title does)"});
        return;
    }
    out.Findings.push_back(Finding{1, 1, Severity::Info,
                                   "the title bar shows \"" + CodePageToUtf8(settings.Reading.Page, title.data(), title.size()) +
                                       "\", " + from});
    AppendTitleCode(title, out.Text);
}

// One note on the cells with bit 7: whether the document shows them on
// bright backgrounds (and what asked for it) or blinking, and how else.
void TellBitSeven(const Sauce& sauce, const Canvas& canvas, bool given, ConvertedSource& out) {
    size_t cells = 0;
    for (const CellRow& row : canvas.Rows())
        for (const TextCell& cell : row) cells += Blinks(cell.Attribute);
    const std::string counted = std::to_string(cells) + (cells == 1 ? " cell has" : " cells have");
    std::string message;
    if (out.BrightBackgrounds || given) {
        const char* why = given                 ? "--bright-backgrounds"
                          : sauce.IceColours    ? "the SAUCE record's iCE colours flag"
                          : canvas.BitSeven().AsksByMode() ? "its ESC [ ?33h"
                                                : "its SGR 100 to 107, with no SGR 5 to blink";
        message = "the document shows bit 7 of a colour as a bright background, not blinking (" + std::string(why) +
                  " asks for it): the viewer switches the PC's blinking off while it shows";
        if (cells) message = counted + " a bright background; " + message;
    } else if (cells) {
        message = counted + " bit 7 set (SGR 5 or 100 to 107), which the viewer shows blinking on the dark "
                  "background, as the PC's bit 7 does; --bright-backgrounds shows them on bright ones";
        if (canvas.BitSeven().DrewBlinkingAndBright())
            message += " (the art asks for both, blinking by SGR 5 and bright backgrounds by SGR 100 to 107, "
                       "and bit 7 gives only one)";
    }
    if (!message.empty()) out.Findings.push_back(Finding{1, 1, Severity::Info, message});
}

}  // namespace

void ConvertAnsiArt(const std::vector<uint8_t>& art, const BuildSettings& settings, ConvertedSource& out) {
    const Sauce sauce = ReadSauce(art);
    size_t end = sauce.ArtEnd;
    const auto eof = std::find(art.begin(), art.begin() + static_cast<long>(end), EndOfFile);
    end = static_cast<size_t>(eof - art.begin());
    if (sauce.Width != 0 && sauce.Width != ScreenColumns)
        out.Findings.push_back(Finding{1, 1, Severity::Warning,
                                       "the SAUCE record says the art is " + std::to_string(sauce.Width) +
                                           " columns wide; it is drawn on the PC's 80"});
    // The art is code page 437, as ANSI art is by nature, unless --encoding named its own;
    // art that looks like UTF-8 (what today's tools write), or any art with --encoding
    // utf-8, is read as UTF-8.
    const bool utf8 = settings.Reading.Utf8 &&
                      (settings.Reading.Utf8Named ||
                       LooksLikeUtf8(std::vector<uint8_t>(art.begin(), art.begin() + static_cast<long>(end))));
    ArtGlyphs glyphs(settings.Reading.Utf8 ? Cp437 : settings.Reading.Page, settings.Reading.Page);
    ArtCharacters characters(settings.Reading.Page);
    Canvas canvas(art, glyphs, utf8 ? &characters : nullptr, out);
    canvas.Draw(end);
    if (utf8)
        for (const Finding& f : characters.Findings()) out.Findings.push_back(f);
    // The first line sets the colour and the title bar, then holds the first row.
    WriteFirstLine(sauce, settings, canvas, out);
    canvas.ReportFallbacks();
    if (canvas.Rows().empty()) {
        out.Text.insert(out.Text.end(), {'\r', '\n'});
        out.Origins.push_back(LineOrigin{});
    }
    // What art is made of (cells in their background's colour, colour codes on
    // every cell) is no fault; what its bit 7 shows, blinking or a bright
    // background, is told once.
    out.BrightBackgrounds = sauce.IceColours || canvas.BitSeven().AsksForBrightBackgrounds();
    TellBitSeven(sauce, canvas, settings.BrightBackgrounds, out);
    for (size_t r = 0; r < canvas.Rows().size(); ++r) {
        CellRow row = canvas.Rows()[r];
        while (!row.empty() && row.back().Char == ' ' && row.back().Attribute == CanvasColour) row.pop_back();
        AppendCellRow(row, CanvasColour, out.Text);
        out.Text.insert(out.Text.end(), {'\r', '\n'});
        out.Origins.push_back(canvas.Origins()[r]);
    }
    out.Made = true;
}

}  // namespace selfshow
