/*
 * Checks a document's text for codes that are broken, lose text or make the viewer redraw without
 * end. LintText hands the text to a Linter, which splits it into lines, reads each into codes with
 * LineReader and passes them from LintLine through LintCode to the command, argument and cycle
 * checks. Jumps are judged with the viewer's own label and text scans, which run over a copy of
 * the text in a ScanSegment. The findings gather in one list that Run sorts by position.
 * LintLineEnds works apart from this, on the source bytes with their line ends, and CommandLines
 * shares the line reader.
 */
#include "tool/Lint.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "actions/Actions.h"
#include "backends/screen/PcColours.h"
#include "document/DocumentImage.h"
#include "locate/Locate.h"
#include "render/Render.h"
#include "state/ViewerState.h"
#include "tool/Encoding.h"

namespace selfshow {

namespace {

constexpr uint8_t Cr = 0x0D;
constexpr uint8_t Lf = 0x0A;
constexpr uint8_t TildeByte = '~';
// Columns count from 0, so column 80 is the first one past the edge.
constexpr uint32_t ShownColumns = 80;
// The page height behind the cycle checks: a line counts as redrawn while it is fewer than this
// many lines below the top.
constexpr uint32_t PageLines = 23;

// How many bytes each argument keeps, the sizes of the viewer's own fields;
// the rest is dropped.
constexpr size_t TitleLimit = HeaderLineSize;
constexpr size_t StatusLimit = KeySummaryCells;
// Taken from the field's type, so the limit follows when the viewer's search field changes size.
constexpr size_t SearchLimit = decltype(ViewerState::SearchField)::Capacity;
constexpr size_t CommandLimit = LongestCommand;

// Letters stand in upper case only, and the match is exact; { is the text search.
constexpr const char KnownCommands[] = "UDTSBZQONWXHFPR0123456789{";

// The loop ends at the string's NUL before comparing it, so a zero byte is no command.
bool IsKnownCommand(uint8_t b) {
    for (const char* k = KnownCommands; *k; ++k)
        if (static_cast<uint8_t>(*k) == b) return true;
    return false;
}

// One line of the text: its bytes up to the first CR or LF, where drawing stops.
struct TextLine {
    // Points into the text given to SplitLines, which must outlive the line and keep its buffer.
    const uint8_t* Bytes;
    size_t Length;
};

// Only an LF starts a new line; a CR merely cuts the length, so "a", CR, "b", LF is one line of
// length 1. A last line without an LF counts, while an LF at the very end adds no empty line after
// it. An empty text has no lines.
std::vector<TextLine> SplitLines(const std::vector<uint8_t>& text) {
    std::vector<TextLine> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // The index runs one past the last byte so that the end of the text closes an open line.
        if (i < text.size() && text[i] != Lf) continue;
        if (i == text.size() && start == text.size()) break;
        size_t length = 0;
        while (start + length < i && text[start + length] != Cr) ++length;
        lines.push_back(TextLine{text.data() + start, length});
        start = i + 1;
    }
    return lines;
}

// Shown, LiteralTilde and PlainTilde take up a screen column; the other kinds take none.
// BraceEscape and HalfColour cover the tilde alone, so the brace or digit behind them follows as a
// Shown code of its own.
enum class CodeKind : uint8_t {
    Shown,        // a character in a column, a plain tilde included
    LiteralTilde, // ~~
    PlainTilde,   // ~ before a byte that starts no code: shown as it is
    BraceEscape,  // ~{
    Colour,       // ~ and two hex digits
    HalfColour,   // ~ and one hex digit: the tilde is dropped
    Anchor,       // ~# and a label character
    Command,      // ~/ and a command byte
};

// One step of LineReader. The argument fields are zero unless HasBrace is set, and ArgumentStart
// counts from the start of the line, not from the code.
struct Code {
    CodeKind Kind;
    size_t Offset;    // of its first byte in the line
    uint32_t Column;  // screen column it stands in, from 0
    uint8_t Byte;     // the character, colour, label or command byte; CR when the line ended first
    uint8_t Second;   // the low colour digit
    bool HasBrace;    // a command argument opened with {
    bool Closed;      // and closed with }
    size_t ArgumentStart, ArgumentLength;
};

// Reads a line as the viewer's line drawing does, from `from` on as if the
// line began there. With `limited`, reading stops once 80 columns are used,
// where the viewer stops; otherwise the whole line is read.
class LineReader {
public:
    // Column starts at 0 even when from does not, so the 80 columns of a limited read count from
    // there.
    LineReader(TextLine line, size_t from, bool limited) : Line(line), Position(from), Limited(limited) {}

    // Fills code with the next code, or returns false when the line or the allowed width is used
    // up. In "a~1Fb" the a stands in column 0, the colour at offset 1 in column 1, and the b at
    // offset 4 also in column 1, because a colour takes no room.
    bool Next(Code& code) {
        if (Position >= Line.Length || (Limited && Column >= ShownColumns)) return false;
        code = Code{CodeKind::Shown, Position, Column, At(Position), 0, false, false, 0, 0};
        if (code.Byte != TildeByte) return Show(code, 1);
        const uint8_t after = At(Position + 1);
        if (after == TildeByte) return Show(Kind(code, CodeKind::LiteralTilde), 2);
        if (after == '{') return Consume(Kind(code, CodeKind::BraceEscape), 1);
        if (after == '/') return ReadCommand(code);
        if (after == '#') {
            code.Kind = CodeKind::Anchor;
            code.Byte = At(Position + 2);
            return Consume(code, 3);
        }
        // Two digits must be tested before one, or a full colour code would be taken for a half
        // one.
        if (IsHexDigit(after) && IsHexDigit(At(Position + 2))) {
            code.Kind = CodeKind::Colour;
            code.Byte = after;
            code.Second = At(Position + 2);
            return Consume(code, 3);
        }
        if (IsHexDigit(after)) {
            code.Kind = CodeKind::HalfColour;
            code.Byte = after;
            return Consume(code, 1);
        }
        code.Kind = CodeKind::PlainTilde;
        code.Byte = after;
        return Show(code, 1);
    }

private:
    // The line's CR stands behind its last byte.
    uint8_t At(size_t i) const { return i < Line.Length ? Line.Bytes[i] : Cr; }
    static Code& Kind(Code& code, CodeKind kind) {
        code.Kind = kind;
        return code;
    }
    // Clamped because a cut-off code such as ~# at the line end claims three bytes where two are
    // left. The result is true so that Next can return it directly.
    bool Consume(Code&, size_t bytes) {
        Position = std::min(Position + bytes, Line.Length);
        return true;
    }
    // The code already holds the column it stands in; only the reader's count moves on.
    bool Show(Code& code, size_t bytes) {
        ++Column;
        return Consume(code, bytes);
    }
    // In "~/H{Hi}x" the brace is at 3, so the argument starts at 4 with length 2, and reading goes
    // on at 7 with the x. The { command is its own opening brace, so its argument starts right
    // behind the command byte.
    bool ReadCommand(Code& code) {
        code.Kind = CodeKind::Command;
        code.Byte = At(Position + 2);
        size_t next = Position + 3;
        if (TakesArgument(code.Byte)) {
            code.HasBrace = At(next) == '{';
            ++next;  // the brace, or the byte lost in its place
        } else {
            code.HasBrace = code.Byte == '{';
        }
        if (code.HasBrace) {
            // Without a closing brace the argument runs to the end of the line, and Closed stays
            // false.
            code.ArgumentStart = next;
            while (next < Line.Length && Line.Bytes[next] != '}') ++next;
            code.ArgumentLength = next - code.ArgumentStart;
            code.Closed = next < Line.Length;
            ++next;  // the terminator
        }
        return Consume(code, next - Position);
    }

    TextLine Line;
    size_t Position;
    uint32_t Column = 0;
    bool Limited;
};

// By default codes past column 80 are read too, so their mistakes are found; the limited form
// answers what a redraw would reach.
std::vector<Code> ReadCodes(TextLine line, size_t from = 0, bool limited = false) {
    std::vector<Code> codes;
    LineReader reader(line, from, limited);
    for (Code code; reader.Next(code);) codes.push_back(code);
    return codes;
}

// Line counts from 0, and Offset is that of the anchor's tilde within the line.
struct Anchor {
    size_t Line;
    size_t Offset;
};

// The text in a segment of its own, for the viewer's own scans: from
// position 0, with a CR behind it so that every scan ends.
struct ScanSegment {
    // Text beyond the segment is cut off, keeping one byte for the CR. Doc points into Bytes, so a
    // copy of this struct would still scan the first one's bytes.
    explicit ScanSegment(const std::vector<uint8_t>& text) : Bytes(SegmentSize) {
        const size_t length = std::min(text.size(), size_t{SegmentSize} - 1);
        std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), Bytes.begin());
        Bytes[length] = Cr;
        Doc.Segment = Bytes.data();
    }
    std::vector<uint8_t> Bytes;
    DocumentImage Doc{};
};

// ASCII letters only, used for the hint about lower-case commands; searches use SearchCapital
// instead.
uint8_t Capital(uint8_t b) { return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 0x20) : b; }

// Whether drawing the line from `offset` on runs the command `command`.
bool RunsWhenDrawnFrom(TextLine line, size_t offset, uint8_t command) {
    // Read with the limit, since a command behind the 80th column from the offset is not reached
    // in drawing.
    for (const Code& code : ReadCodes(line, offset, true))
        if (code.Kind == CodeKind::Command && code.Byte == command) return true;
    return false;
}

// A line stays on the page when it is drawn with the top line anywhere from it
// up to 22 lines above it.
bool OnPage(size_t line, size_t top) { return top <= line && line < top + PageLines; }

// Names a byte for a message: '#' in quotes, but a space as "byte 20h" and a bell as "byte 07h",
// since those would not be readable in quotes. A CR here stands for the line end that LineReader
// supplies.
std::string Shown(uint8_t b) {
    if (b == Cr) return "the line end";
    if (b > 0x20 && b < 0x7F) return std::string("'") + static_cast<char>(b) + "'";
    char hex[24];
    std::snprintf(hex, sizeof hex, "byte %02Xh", unsigned{b});
    return hex;
}

// The command byte is converted to UTF-8 because it may be any byte of the text, while messages
// are UTF-8.
std::string CodeText(const Code& code) {
    std::string text = "~/";
    if (code.Byte == Cr) return text;
    return text + Cp437ToUtf8(&code.Byte, 1) + (code.Byte == '{' ? "...}" : "");
}

// Lints one text. Lines points into that text and Segment holds a copy of it, both starting at
// position 0, so an offset in one is a position in the other.
class Linter {
public:
    explicit Linter(const std::vector<uint8_t>& text) : Text(text), Lines(SplitLines(text)), Segment(text) {}

    std::vector<Finding> Run() {
        for (size_t l = 0; l < Lines.size(); ++l) LintLine(l);
        ReportFunctionKeys();
        std::stable_sort(Findings.begin(), Findings.end(), [](const Finding& a, const Finding& b) {
            return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
        });
        return Findings;
    }

private:
    // Takes line and offset from 0 and stores them from 1; the column is a byte count within the
    // line, not a screen column.
    void Add(size_t line, size_t offset, Severity level, std::string message) {
        Findings.push_back(Finding{static_cast<uint32_t>(line + 1), static_cast<uint32_t>(offset + 1), level,
                                   std::move(message)});
    }

    void LintLine(size_t l) {
        // Keeps the warning to one per line, at the first character past the edge; the codes after
        // it are still linted.
        bool pastEdge = false;
        for (const Code& code : ReadCodes(Lines[l])) {
            const bool shows = code.Kind == CodeKind::Shown || code.Kind == CodeKind::LiteralTilde ||
                               code.Kind == CodeKind::PlainTilde;
            if (shows && code.Column >= ShownColumns && !pastEdge) {
                pastEdge = true;
                Add(l, code.Offset, Severity::Warning,
                    "text runs past column 80, where the screen ends; the reader sees it only by scrolling "
                    "sideways.");
            }
            LintCode(l, code);
        }
    }

    void LintCode(size_t l, const Code& code) {
        switch (code.Kind) {
        // The two digits join into one attribute byte. ~91 gives 91h, which blinks on background 1
        // with foreground 1, so it gets both findings below.
        case CodeKind::Colour: {
            const uint8_t attr = static_cast<uint8_t>(HexValue(code.Byte) << 4 | HexValue(code.Second));
            const std::string name = "colour code ~" + std::string(1, static_cast<char>(code.Byte)) +
                                     static_cast<char>(code.Second);
            // Bit 7 blinks, so only the low three bits of the first digit give the background.
            if (BackgroundOf(attr) == ForegroundOf(attr))
                Add(l, code.Offset, Severity::Warning,
                    name + " has the same foreground and background, so the text after it is invisible.");
            if (Blinks(attr))
                Add(l, code.Offset, Severity::Info,
                    name + " has a background digit of 8 or more: the text after it blinks, on background " +
                        std::to_string(BackgroundOf(attr)) + ", not on a bright background.");
            break;
        }
        case CodeKind::HalfColour:
            Add(l, code.Offset, Severity::Warning,
                "a tilde before a single hex digit is dropped and the digit shown; write ~~ for a tilde.");
            break;
        case CodeKind::PlainTilde:
            // Before a space or at the line end a tilde is plainly meant as one.
            if (code.Byte > ' ' && code.Byte != Cr)
                Add(l, code.Offset, Severity::Info,
                    "this tilde starts no code and is shown as it is; ~~ says so explicitly.");
            break;
        case CodeKind::Anchor:
            // A label cannot be a real CR, because lines are cut before it, so CR here means that
            // the line ended.
            if (code.Byte == Cr)
                Add(l, code.Offset, Severity::Warning, "~# at the end of a line has no label character.");
            else if (code.Byte < '0' || code.Byte > '9')
                Add(l, code.Offset, Severity::Warning,
                    "anchor label " + Shown(code.Byte) +
                        " is no digit, so neither an F key nor a jump command reaches it.");
            break;
        case CodeKind::Command: LintCommand(l, code); break;
        default: break;
        }
    }

    // An unknown command stops here, as it has no argument or effect to check. A known one goes on
    // to the cycle check even without its brace, because ~/X without { still sends the view to the
    // top.
    void LintCommand(size_t l, const Code& code) {
        const uint8_t c = code.Byte;
        if (!IsKnownCommand(c)) {
            std::string message = c == Cr ? "~/ at the end of a line has no command byte and does nothing."
                                          : CodeText(code) + " is no command and does nothing";
            // For ~/d this adds the advice to write ~/D; letters without a known capital get no
            // advice.
            if (c != Cr && c >= 'a' && c <= 'z' && IsKnownCommand(Capital(c)))
                message += "; commands are upper-case: write ~/" + std::string(1, static_cast<char>(Capital(c)));
            if (c != Cr) message += ".";
            Add(l, code.Offset, Severity::Error, message);
            return;
        }
        if (TakesArgument(c) && !code.HasBrace) {
            Add(l, code.Offset, Severity::Error, MissingBraceMessage(code));
        } else if (code.HasBrace) {
            LintArgument(l, code);
        }
        LintCycle(l, code);
    }

    // Words every command other than X and H as one that sets the key summary, so a further
    // command taking an argument needs its own case here.
    static std::string MissingBraceMessage(const Code& code) {
        if (code.Byte == 'X') return "~/X without { runs nothing and sends the view back to the top.";
        const char* what = code.Byte == 'H' ? "title" : "key summary";
        return CodeText(code) + " without { loses the byte after it and leaves the " + what + " blank.";
    }

    // The checks are independent: an unclosed argument that swallows a long line can be reported
    // for its length as well.
    void LintArgument(size_t l, const Code& code) {
        if (!code.Closed)
            Add(l, code.Offset, Severity::Error,
                "the argument of " + CodeText(code) + " has no closing }, so it takes the rest of the line.");
        const std::pair<size_t, const char*> limit = ArgumentLimit(code.Byte);
        if (code.ArgumentLength > limit.first)
            Add(l, code.Offset, Severity::Warning,
                "the argument of " + CodeText(code) + " has " + std::to_string(code.ArgumentLength) +
                    " bytes, but the " + limit.second + " keeps only " + std::to_string(limit.first) + ".");
        if (code.Byte == '{' && code.ArgumentLength == 0)
            Add(l, code.Offset, Severity::Warning, "~/{} searches for nothing and only moves the view one line.");
        if (code.Byte == 'X') LintCommandText(l, code);
    }

    // A control byte in a command hides what runs from whoever reads it
    // (a NUL even cuts what the shell gets), so the viewer shows it as ^X
    // and refuses to run a NUL at all.
    void LintCommandText(size_t l, const Code& code) {
        // One finding covers the whole command, placed at its first control byte. With the
        // argument at offset 4 holding 61h 08h 09h, controls is 2 and first is 5, reported as
        // column 6.
        size_t controls = 0, first = 0;
        const size_t end = std::min(code.ArgumentStart + code.ArgumentLength, Lines[l].Length);
        for (size_t i = code.ArgumentStart; i < end; ++i) {
            const uint8_t b = Lines[l].Bytes[i];
            if (b >= 0x20 && b != 0x7F) continue;
            if (controls++ == 0) first = i;
        }
        if (controls == 0) return;
        Add(l, first, Severity::Error,
            "the command of ~/X holds " + std::to_string(controls) + (controls == 1 ? " control byte" : " control bytes") +
                " (the first is " + Shown(Lines[l].Bytes[first]) +
                "), so its text does not show what runs; the viewer shows them as ^X and runs no command with a NUL.");
    }

    // Gives the bytes kept and the name of the place that keeps them; the default serves the {
    // search.
    static std::pair<size_t, const char*> ArgumentLimit(uint8_t command) {
        switch (command) {
        case 'H': return {TitleLimit, "title bar"};
        case 'F': return {StatusLimit, "key summary"};
        case 'X': return {CommandLimit, "command line"};
        default: return {SearchLimit, "search field"};
        }
    }

    // The cycles: commands whose line the next redraw draws again, over and over.
    void LintCycle(size_t l, const Code& code) {
        const size_t count = Lines.size();
        const uint8_t c = code.Byte;
        const std::string name = CodeText(code);
        if (c == 'D' && l + PageLines >= count) {
            Add(l, code.Offset, Severity::Error,
                name + " on one of the last 23 lines cannot move the view on and redraws the page until the viewer breaks the cycle.");
        } else if (c == 'U' && l < PageLines) {
            Add(l, code.Offset, Severity::Error,
                name + " on one of the first 23 lines cannot move the view back and redraws the page until the viewer breaks the cycle.");
        } else if ((c == 'T' || c == 'Z' || c == 'X') && l < PageLines) {
            Add(l, code.Offset, Severity::Error,
                name + " on one of the first 23 lines sends the view to the top, where it runs again until the viewer breaks the cycle.");
        } else if (c >= '0' && c <= '9') {
            // Jumps depend on where they lead, so they are judged by their targets rather than by
            // the line's place alone.
            LintLabelJump(l, code);
        } else if (c == '{' && code.ArgumentLength > 0) {
            // An empty search is left out here, since LintArgument already reports it.
            LintStringJump(l, code);
        }
    }

    // A label without anchors is reported at once. Otherwise one anchor that leads away is enough
    // to keep the jump from being reported.
    void LintLabelJump(size_t l, const Code& code) {
        const std::vector<Anchor>& anchors = AnchorsOf(code.Byte);
        const std::string name = CodeText(code);
        if (anchors.empty()) {
            Add(l, code.Offset, Severity::Error,
                name + " jumps to label " + static_cast<char>(code.Byte) +
                    ", which has no anchor, so the page is redrawn and the jump tried until the viewer breaks the cycle.");
            return;
        }
        const bool endless = std::all_of(anchors.begin(), anchors.end(), [&](const Anchor& a) {
            return OnPage(l, a.Line) && RunsWhenDrawnFrom(Lines[l], a.Offset, code.Byte);
        });
        if (endless)
            Add(l, code.Offset, Severity::Error,
                name + " jumps only to anchors that leave this line on the page, so it jumps again until the viewer breaks the cycle.");
    }

    void LintStringJump(size_t l, const Code& code) {
        std::vector<uint8_t> capitals;
        // Cut to what the search field keeps, so an overlong argument is judged by the text really
        // searched for.
        const size_t length = std::min(code.ArgumentLength, SearchLimit);
        for (size_t i = 0; i < length; ++i) capitals.push_back(SearchCapital(Lines[l].Bytes[code.ArgumentStart + i]));
        bool leaves = false;
        // Stops at the first match that moves this line off the page. The command's own line never
        // counts as one, and a text found nowhere leaves the flag false, so it is reported too.
        for (size_t m = 0; m < Lines.size() && !leaves; ++m)
            leaves = Holds(m, capitals) && !OnPage(l, m);
        if (!leaves)
            Add(l, code.Offset, Severity::Error,
                "every line that " + CodeText(code) +
                    " finds leaves this line on the page, so it searches again until the viewer breaks the cycle.");
    }

    // Adds one note in each run, even for an empty text, listing which keys lead to an anchor.
    void ReportFunctionKeys() {
        std::string with, without;
        int withCount = 0;
        for (int key = 1; key <= 10; ++key) {
            // F1 to F9 stand for labels 1 to 9, and F10 for label 0.
            const uint8_t label = static_cast<uint8_t>('0' + key % 10);
            const bool anchored = !AnchorsOf(label).empty();
            std::string& list = anchored ? with : without;
            list += (list.empty() ? "F" : ", F") + std::to_string(key);
            withCount += anchored;
        }
        std::string message;
        if (with.empty()) message = "no label anchors, so F1 to F10 do nothing in this document.";
        else if (without.empty()) message = "F1 to F10 all lead to anchors.";
        else
            message = with + (withCount == 1 ? " leads" : " lead") + " to anchors; " + without +
                      (withCount == 9 ? " does" : " do") + " nothing.";
        Add(0, 0, Severity::Info, message);
    }

    // The anchors of a label, found as label jumps find them (the viewer's
    // own scan), once per label however many jumps lead to it.
    const std::vector<Anchor>& AnchorsOf(uint8_t label) {
        std::vector<Anchor>& anchors = Anchors[label];
        // Kept apart from the list because an empty list is also a finished result and must not
        // cause another scan.
        if (Scanned[label]) return anchors;
        Scanned[label] = true;
        for (size_t l = 0; l < Lines.size(); ++l) {
            const size_t start = LineStart(l);
            // Positions from here on are not in the segment copy, and later lines start further on
            // still, so the scan can end.
            if (start >= size_t{SegmentSize} - 1) break;
            uint16_t position = static_cast<uint16_t>(start), after = 0;
            while (ScanLineForLabel(Segment.Doc, label, position, after)) {
                // The scan leaves after just behind the label, three bytes past the tilde. With
                // the line at 100 and after at 107, the offset is 4.
                anchors.push_back(Anchor{l, size_t{after} - 3 - start});
                // Going on behind the anchor just found lets one line yield several and makes the
                // loop end.
                position = after;
            }
        }
        return anchors;
    }

    // Whether line m holds the capitals, matched as the viewer's search matches.
    bool Holds(size_t m, const std::vector<uint8_t>& capitals) const {
        const size_t start = LineStart(m);
        // An empty text counts as no match, and a line that starts beyond the segment copy cannot
        // be scanned.
        if (capitals.empty() || start >= size_t{SegmentSize} - 1) return false;
        return LineHoldsText(Segment.Doc, static_cast<uint16_t>(start), capitals.data(),
                             static_cast<uint16_t>(capitals.size()));
    }

    // The distance from the start of the text, which is also the line's position in Segment.
    size_t LineStart(size_t l) const { return static_cast<size_t>(Lines[l].Bytes - Text.data()); }

    // A reference, and Lines points into the same bytes, so the caller's text must stay alive and
    // unchanged while the Linter is used. Lines and Segment are built after it, in this order.
    const std::vector<uint8_t>& Text;
    std::vector<TextLine> Lines;
    ScanSegment Segment;
    // Indexed by the label byte itself. The array never grows, so a reference returned by
    // AnchorsOf stays good while other labels are scanned.
    std::array<std::vector<Anchor>, 256> Anchors;
    std::array<bool, 256> Scanned{};
    std::vector<Finding> Findings;
};

}  // namespace

// Info is called "note" in reports; the last return covers a value outside the enum.
const char* SeverityName(Severity level) {
    switch (level) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Info: return "note";
    }
    return "note";
}

// Expects the source with its own line ends, before an LF becomes CR LF. A text that uses LF
// throughout gets no warnings; a lone LF counts as a fault only beside CR LF pairs.
std::vector<Finding> LintLineEnds(const std::vector<uint8_t>& source) {
    std::vector<Finding> findings;
    bool usesCrLf = false;
    // A pass of its own, because a lone LF may come before the first CR LF pair.
    for (size_t i = 0; i + 1 < source.size(); ++i) usesCrLf = usesCrLf || (source[i] == Cr && source[i + 1] == Lf);
    uint32_t line = 1, column = 1;
    for (size_t i = 0; i < source.size(); ++i) {
        const uint8_t b = source[i];
        // A CR as the very last byte counts as alone.
        const bool crAlone = b == Cr && (i + 1 >= source.size() || source[i + 1] != Lf);
        const bool lfAlone = b == Lf && (i == 0 || source[i - 1] != Cr);
        if (crAlone)
            findings.push_back(Finding{line, column, Severity::Error,
                                       "a CR without an LF after it ends no line and hides the rest of it."});
        else if (lfAlone && usesCrLf)
            findings.push_back(Finding{line, column, Severity::Warning,
                                       "an LF without a CR in a text of CR LF line ends; it becomes CR LF."});
        // Only an LF ends a line in this count. In "a", CR, "b", CR LF the lone CR is reported at
        // column 2 and the b has column 3, while the CR of the pair takes no column.
        if (b == Lf) {
            ++line;
            column = 1;
        } else if (b != Cr || crAlone) {
            ++column;
        }
    }
    return findings;
}

// The findings are returned by value and own their messages, so they do not depend on text
// afterwards.
std::vector<Finding> LintText(const std::vector<uint8_t>& text) { return Linter(text).Run(); }

// Warnings and notes do not count, and an empty list has no errors.
bool HasErrors(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.Level == Severity::Error; });
}

// Line numbers from 1, one entry for each ~/X with an opening brace, so a line with two such
// commands appears twice. Commands past column 80 or without a closing brace are included.
std::vector<uint32_t> CommandLines(const std::vector<uint8_t>& text) {
    std::vector<uint32_t> lines;
    const std::vector<TextLine> split = SplitLines(text);
    for (size_t l = 0; l < split.size(); ++l)
        for (const Code& code : ReadCodes(split[l]))
            if (code.Kind == CodeKind::Command && code.Byte == 'X' && code.HasBrace) lines.push_back(static_cast<uint32_t>(l + 1));
    return lines;
}

// The bytes are kept as WritePlainText hands them over, without a conversion to UTF-8.
std::vector<uint8_t> PlainText(const std::vector<uint8_t>& text) {
    std::vector<uint8_t> out;
    out.reserve(text.size());
    WritePlainText(text.data(), text.size(),
                   PlainSink{&out, [](void* to, uint8_t b) { static_cast<std::vector<uint8_t>*>(to)->push_back(b); }});
    return out;
}

}  // namespace selfshow
