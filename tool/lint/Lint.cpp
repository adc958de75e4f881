#include "tool/lint/Lint.h"

#include <algorithm>
#include <array>
#include <map>

#include "backends/screen/PcColours.h"
#include "bars/Bars.h"
#include "codes/Codes.h"
#include "document/DocumentImage.h"
#include "locate/Locate.h"
#include "render/Render.h"
#include "tool/sources/Encoding.h"
#include "tool/sources/Glyphs.h"
#include "viewer/Viewer.h"

namespace selfshow {

namespace {

// One line of the text: its bytes up to the first CR or LF, where drawing stops.
std::vector<TextLine> SplitLines(const std::vector<uint8_t>& text) {
    std::vector<TextLine> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != LF) continue;
        if (i == text.size() && start == text.size()) break;
        size_t length = 0;
        while (start + length < i && text[start + length] != CR) ++length;
        lines.push_back(TextLine{text.data() + start, length});
        start = i + 1;
    }
    return lines;
}

// A code of a line and the screen column it stands in, from 0.
struct Code : LineCode {
    uint32_t Column;
};

// Reads a line as the viewer's line drawing does, from `from` on as if the
// line began there. With `limited`, reading stops once the screen's columns
// are used, where the viewer stops; otherwise the whole line is read.
std::vector<Code> ReadCodes(TextLine line, size_t from = 0, bool limited = false) {
    std::vector<Code> codes;
    uint32_t column = 0;
    for (size_t at = from; at < line.Length && !(limited && column >= ScreenColumns);) {
        const LineCode code = ReadLineCode(line, at);
        codes.push_back(Code{code, column});
        if (RowOf(code.Kind).TakesColumn) ++column;
        at += code.Length;
    }
    return codes;
}

bool IsCommand(const Code& code, CommandId id) {
    return code.Command && code.Command->Id == id;
}

struct Anchor {
    size_t Line;
    size_t Offset;
};

// The text as an image of the Large layout, for the viewer's own scans: from
// position 0, any length; a read behind it gives CR, so every scan ends.
struct ScanSegment {
    explicit ScanSegment(const std::vector<uint8_t>& text) : Bytes(text) {
        Doc.Segment = Bytes.data();
        Doc.Layout = DocumentLayout::Large;
        Doc.Extent = static_cast<uint32_t>(Bytes.size());
    }
    std::vector<uint8_t> Bytes;
    DocumentImage Doc{};
};

// Whether drawing the line from `offset` on runs the command `command`.
bool RunsWhenDrawnFrom(TextLine line, size_t offset, uint8_t command) {
    for (const Code& code : ReadCodes(line, offset, true))
        if (code.Kind == CodeKind::Command && code.Byte == command) return true;
    return false;
}

// A line stays on the page when it is drawn with the top line anywhere from it
// up to a page's lines less one above it.
bool OnPage(size_t line, size_t top) { return top <= line && line < top + PageLines; }

// A cell of a line as the screen shows it (from column 0 on, as drawn with
// the view at the left edge): the byte shown and where it stands in the line.
struct ShownCell {
    uint8_t Byte;
    size_t Offset;
};

std::string Shown(uint8_t b) {
    if (b == CR) return "the line end";
    if (b > 0x20 && b < 0x7F) return std::string("'") + static_cast<char>(b) + "'";
    return "byte " + ByteName(b);
}

class Linter {
public:
    Linter(const std::vector<uint8_t>& text, const CodePage& page)
        : Text(text), Page(page), Lines(SplitLines(text)), Segment(text) {}

    std::vector<Finding> Run() {
        for (size_t l = 0; l < Lines.size(); ++l) LintLine(l);
        ReportCutCommands();
        if (Page.Number != Cp437.Number) LintGlyphs();
        ReportFunctionKeys();
        std::stable_sort(Findings.begin(), Findings.end(), [](const Finding& a, const Finding& b) {
            return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
        });
        return Findings;
    }

    // Every offset the view can stand at, found as the viewer moves: Right
    // and Left by its own steps, label jumps by its own anchor scan.
    const std::vector<uint16_t>& Cuts() {
        if (CutsKnown) return CutList;
        CutsKnown = true;
        // Bytes, not bits, and the list kept as cuts are reached: this runs
        // for every check, and a walk over all 65,536 offsets cost more than
        // the few cuts a document has.
        std::vector<uint8_t> seen(size_t{1} << 16);
        std::vector<int16_t> waiting;
        const auto reach = [&](int16_t cut) {
            if (seen[static_cast<uint16_t>(cut)]) return;
            seen[static_cast<uint16_t>(cut)] = 1;
            waiting.push_back(cut);
            CutList.push_back(static_cast<uint16_t>(cut));
        };
        reach(0);
        for (uint8_t label = '0'; label <= '9'; ++label)
            for (const Anchor& a : AnchorsOf(label)) reach(static_cast<int16_t>(a.Offset));
        while (!waiting.empty()) {
            const int16_t cut = waiting.back();
            waiting.pop_back();
            Viewer view{};
            view.State.ColumnOffset = cut;
            (void)ScrollRight(view);
            reach(view.State.ColumnOffset);
            view.State.ColumnOffset = cut;
            (void)ScrollLeft(view);
            reach(view.State.ColumnOffset);
            // A jump scans the top line from one byte behind the view's
            // column, which may start inside a code; any line may be the top.
            const size_t first = size_t{static_cast<uint16_t>(cut)} + 1;
            for (size_t l = 0; l < Lines.size(); ++l) {
                const size_t start = LineStart(l);
                if (Lines[l].Length <= first) continue;
                for (uint8_t label = '0'; label <= '9'; ++label) {
                    uint32_t after = 0;
                    if (ScanLineForLabel(Segment.Doc, label, static_cast<uint32_t>(start + first), after))
                        reach(static_cast<int16_t>(size_t{after} - 3 - start));
                }
            }
        }
        std::sort(CutList.begin(), CutList.end());
        return CutList;
    }

    // The commands drawing reads from every cut, each once, with the first
    // cut that reads it.
    std::vector<CutCommand> Reachable() {
        std::vector<CutCommand> found;
        const std::vector<uint16_t>& cuts = Cuts();
        for (size_t l = 0; l < Lines.size(); ++l) {
            std::vector<size_t> fromStart;
            for (const Code& code : ReadCodes(Lines[l]))
                if (code.Kind == CodeKind::Command && code.Command) fromStart.push_back(code.Offset);
            const size_t begin = found.size();
            for (uint16_t cut : cuts) {
                if (cut >= Lines[l].Length) break;
                for (const Code& code : ReadCodes(Lines[l], cut, true)) {
                    if (code.Kind != CodeKind::Command || !code.Command) continue;
                    const auto same = [&](const CutCommand& c) { return c.Code.Offset == code.Offset; };
                    if (std::any_of(found.begin() + static_cast<long>(begin), found.end(), same)) continue;
                    const bool alive = std::find(fromStart.begin(), fromStart.end(), code.Offset) == fromStart.end();
                    found.push_back(CutCommand{static_cast<uint32_t>(l + 1), cut, alive, code});
                }
            }
            std::sort(found.begin() + static_cast<long>(begin), found.end(),
                      [](const CutCommand& a, const CutCommand& b) { return a.Code.Offset < b.Code.Offset; });
        }
        return found;
    }

private:
    // A command that only a sideways cut makes one: the reader scrolled to
    // see the rest of a line, and the line drawn from there runs what its
    // author wrote as text.
    void ReportCutCommands() {
        for (const CutCommand& c : Reachable()) {
            if (!c.Alive) continue;
            Add(c.Line - 1, c.Code.Offset, Severity::Error,
                CommandWithArgument(Lines[c.Line - 1], c.Code) + " is a command only when the view starts this line at byte " +
                    std::to_string(c.Cut + 1) +
                    " (Right and Left move it by 20 bytes, a label jump to an anchor's byte): read from the line's "
                    "start its tilde belongs to the code in front, and drawn from there it runs unseen.");
        }
    }

    // A command with its argument as the viewer takes it, its control bytes as ^X, cut short where long.
    std::string CommandWithArgument(const TextLine& line, const LineCode& code) const {
        std::string text = CodeText(Code{code, 0});
        if (!code.HasArgument) return text;
        if (code.Command->Argument == ArgumentKind::Direct) text.resize(text.size() - 4);
        else text += "{";
        constexpr size_t Shown = 40;
        for (size_t i = 0; i < code.ArgumentLength && i < Shown; ++i) {
            const uint8_t b = line.At(code.ArgumentStart + i);
            if (b < 0x20 || b == 0x7F) text += "^" + std::string(1, static_cast<char>(b ^ 0x40));
            else text += CodePageToUtf8(Page, &b, 1);
        }
        if (code.ArgumentLength > Shown) text += "...";
        return text + (code.Closed ? "}" : "");
    }

    void Add(size_t line, size_t offset, Severity level, std::string message) {
        Findings.push_back(Finding{static_cast<uint32_t>(line + 1), static_cast<uint32_t>(offset + 1), level,
                                   std::move(message)});
    }

    void LintLine(size_t l) {
        bool pastEdge = false;
        for (const Code& code : ReadCodes(Lines[l])) {
            if (RowOf(code.Kind).TakesColumn && code.Column >= ScreenColumns && !pastEdge) {
                pastEdge = true;
                Add(l, code.Offset, Severity::Warning,
                    "text runs past column " + std::to_string(ScreenColumns) +
                        ", where the screen ends; the reader sees it only by scrolling sideways.");
            }
            LintCode(l, code);
        }
    }

    void LintCode(size_t l, const Code& code) {
        switch (code.Kind) {
        case CodeKind::Colour: {
            const uint8_t attr = HexByte(code.Byte, code.Second);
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
        case CodeKind::LoneDigit:
            Add(l, code.Offset, Severity::Warning,
                "a tilde before a single hex digit is dropped and the digit shown; write ~~ for a tilde.");
            break;
        case CodeKind::PlainTilde:
            // Before a space or at the line end a tilde is plainly meant as one.
            if (code.Byte > ' ' && code.Byte != CR)
                Add(l, code.Offset, Severity::Info,
                    "this tilde starts no code and is shown as it is; ~~ says so explicitly.");
            break;
        case CodeKind::Anchor:
            if (code.Byte == CR)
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

    void LintCommand(size_t l, const Code& code) {
        const uint8_t c = code.Byte;
        if (!code.Command) {
            std::string message = c == CR ? "~/ at the end of a line has no command byte and does nothing."
                                          : CodeText(code) + " is no command and does nothing";
            if (c != CR && c >= 'a' && c <= 'z' && FindCommand(Capital(c)))
                message += "; commands are upper-case: write ~/" + std::string(1, static_cast<char>(Capital(c)));
            if (c != CR) message += ".";
            Add(l, code.Offset, Severity::Error, message);
            return;
        }
        if (code.Command->Argument == ArgumentKind::Braced && !code.HasArgument) {
            Add(l, code.Offset, Severity::Error, MissingBraceMessage(code));
        } else if (code.HasArgument) {
            LintArgument(l, code);
        }
        LintCycle(l, code);
        ReportReach(l, code);
    }

    // Bytes that show another glyph than the author meant: a byte the code
    // page leaves unassigned (shown blank), and a byte that is line drawing
    // or a block in code page 437 but something else in this one, where the
    // frame or picture around it would join it: a text written for code page
    // 437's box drawing and read in another code page. Its arms decide: a
    // letter of the code page counts only where the 437 piece at its byte
    // reaches out to a neighbour that reaches back (a 437 block: where it
    // stands next to a block), on the same line, or above and below both (or
    // one of them and a side): a line is written next to a letter on its own
    // line on purpose, while one above or below it may be a frame under a
    // line of text that happens to meet it. So a word of the code page's own
    // letters beside a table's border, or above or under a rule or a frame,
    // is not reported.
    void LintGlyphs() {
        std::vector<std::vector<ShownCell>> rows(Lines.size());
        for (size_t l = 0; l < Lines.size(); ++l)
            for (const Code& code : ReadCodes(Lines[l]))
                if (RowOf(code.Kind).TakesColumn)
                    rows[l].push_back(ShownCell{code.Kind == CodeKind::Text ? code.Byte : uint8_t{'~'}, code.Offset});
        bool told = false;
        for (size_t l = 0; l < rows.size(); ++l)
            for (size_t c = 0; c < rows[l].size(); ++c) {
                const uint8_t b = rows[l][c].Byte;
                if (b < 0x80) continue;
                if (!Page.UpperHalf[b - 0x80]) {
                    Add(l, rows[l][c].Offset, Severity::Warning,
                        "byte " + ByteName(b) + " has no glyph in code page " + PageNumber() + " and shows blank" +
                            Meant(Cp437.Glyph(b)) + ".");
                } else if (JoinsAsIn437(rows, l, c)) {
                    const char16_t meant = Cp437.Glyph(b);
                    Add(l, rows[l][c].Offset, Severity::Warning,
                        "byte " + ByteName(b) + " is " + Utf8Of(Page.Glyph(b)) + " in code page " + PageNumber() +
                            ", among " + (IsBlockGlyph(meant) ? "blocks" : "line drawing") + " that code page 437's " +
                            Utf8Of(meant) + " there would join; " + Nearest(meant) + ".");
                    if (!told)
                        Add(l, rows[l][c].Offset, Severity::Info,
                            "the line drawing here reads as code page 437's: a text written for code page 437 is read "
                            "with --encoding cp437 (its bytes) or built with --codepage 437.");
                    told = true;
                }
            }
    }

    std::string PageNumber() const { return std::to_string(Page.Number); }
    // The code page as the viewer's search knows it.
    uint8_t PageIndex() const { return static_cast<uint8_t>(CodePageIndex(Page.Number)); }

    // Where the code page has code page 437's glyph, or its nearest to it.
    std::string Nearest(char16_t meant) const {
        const PageGlyph drawn = DrawGlyph(Page, meant);
        const std::string page = "code page " + PageNumber();
        if (drawn.Exact) return page + " has " + Utf8Of(meant) + " at " + ByteName(drawn.Byte);
        if (drawn.Shown == u'?') return page + " has no " + Utf8Of(meant) + " nor anything near it";
        return page + " has no " + Utf8Of(meant) + ", and its nearest is " + DescribeDrawn(drawn);
    }

    // For an unassigned byte, where the code page has what code page 437 shows there; empty when nowhere.
    std::string Meant(char16_t meant) const {
        if (DrawGlyph(Page, meant).Shown == u'?') return "";
        return "; where code page 437's " + Utf8Of(meant) + " is meant, " + Nearest(meant);
    }

    // Whether the 437 glyph of the cell, which this code page shows as no
    // line or block, would join the line drawing or blocks beside it.
    bool JoinsAsIn437(const std::vector<std::vector<ShownCell>>& rows, size_t l, size_t c) const {
        const uint8_t b = rows[l][c].Byte;
        const char16_t meant = Cp437.Glyph(b), shown = Page.Glyph(b);
        if (!(IsLinePiece(meant) || IsBlockGlyph(meant)) || IsLinePiece(shown) || IsBlockGlyph(shown)) return false;
        const auto neighbour = [&](Side side) -> char16_t {
            size_t row = l, column = c;
            if (side == Side::Up && l == 0) return 0;
            if (side == Side::Left && c == 0) return 0;
            if (side == Side::Up) --row;
            else if (side == Side::Down) ++row;
            else if (side == Side::Left) --column;
            else ++column;
            if (row >= rows.size() || column >= rows[row].size()) return 0;
            return Page.Glyph(rows[row][column].Byte);
        };
        constexpr Side Sides[] = {Side::Up, Side::Down, Side::Left, Side::Right};
        constexpr Side Facing[] = {Side::Down, Side::Up, Side::Right, Side::Left};
        int joins = 0;
        bool beside = false;
        for (int i = 0; i < 4; ++i) {
            const char16_t next = neighbour(Sides[i]);
            const bool joined = IsBlockGlyph(meant) ? IsBlockGlyph(next)
                                                    : ArmOf(meant, Sides[i]) != Arm::None && ArmOf(next, Facing[i]) != Arm::None;
            joins += joined;
            beside = beside || (joined && (Sides[i] == Side::Left || Sides[i] == Side::Right));
        }
        return beside || joins >= 2;
    }

    // Where a command that moves the view comes on screen, and what it does
    // then: every view that draws its line runs it again, so the pages around
    // it behave unlike the others. Views that show the line are the pages
    // starting up to a page's lines less one above it; these keys lead there
    // (from a page that does not show it yet): PgDn, PgUp, Down and Up
    // (which draw one new row), End, the start and Home, and the F keys whose
    // anchors' pages show it from the anchor's column on.
    void ReportReach(size_t l, const Code& code) {
        const std::string line = std::to_string(l + 1);
        std::string then;
        switch (code.Command->Id) {
        case CommandId::Run: then = "it runs its command and the view goes back to line 1"; break;
        case CommandId::GotoTop: then = "the view goes back to line 1 at once"; break;
        case CommandId::TopAfterPass: then = "once the page is drawn, the view goes back to line 1"; break;
        case CommandId::ScrollBack:
            then = "the view moves back a line at a time until the page ends above line " + line;
            break;
        case CommandId::ScrollForward:
            then = "the view moves on a line at a time until the page starts below line " + line;
            break;
        default: return;
        }
        if (!RunsWhenDrawnFrom(Lines[l], 0, code.Byte)) return;
        const long count = static_cast<long>(Lines.size()), at = static_cast<long>(l);
        const long lastTop = std::max(0L, count - PageLines);  // the top line of the last page
        const long first = std::max(0L, at - (PageLines - 1)), last = std::min(at, lastTop);
        const auto shows = [&](long top) { return top >= first && top <= last; };
        std::vector<long> down, up, lineDown, lineUp;
        for (long top = 0; top <= lastTop; ++top) {
            if (shows(top)) continue;
            if (shows(std::min(top + PageLines, lastTop))) down.push_back(top);
            if (top > 0 && shows(std::max(0L, top - PageLines))) up.push_back(top);
            if (top < lastTop && top + PageLines == at) lineDown.push_back(top);
            if (top > 0 && top - 1 == at) lineUp.push_back(top);
        }
        std::vector<std::string> keys;
        if (shows(0)) keys.push_back("at the start and after Home");
        const auto add = [&](const char* key, const std::vector<long>& tops) {
            if (!tops.empty()) keys.push_back(std::string(key) + " from line " + LineRanges(tops));
        };
        add("PgDn", down);
        add("PgUp", up);
        add("Down", lineDown);
        add("Up", lineUp);
        if (shows(lastTop) && lastTop > 0) keys.push_back("End");
        for (int key = 1; key <= 10; ++key) {
            std::vector<long> targets;
            for (const Anchor& a : AnchorsOf(static_cast<uint8_t>('0' + key % 10)))
                if (OnPage(l, a.Line) && RunsWhenDrawnFrom(Lines[l], a.Offset, code.Byte))
                    targets.push_back(static_cast<long>(a.Line));
            if (!targets.empty()) keys.push_back("F" + std::to_string(key) + " to line " + LineRanges(targets));
        }
        keys.push_back("N to one of those lines");
        std::string list;
        for (size_t i = 0; i < keys.size(); ++i) list += (i ? (i + 1 == keys.size() ? " or " : ", ") : "") + keys[i];
        Add(l, code.Offset, Severity::Info,
            CodeText(code) + " is on screen whenever the page starts at line " + LineRanges({first, last}, true) +
                ": " + list + "; each time, " + then + ".");
    }

    // Lines counted from 0 as a reader counts them: "3", "1 to 17", "1 to 4, 9";
    // with `span`, the two values are the ends of one range.
    static std::string LineRanges(const std::vector<long>& lines, bool span = false) {
        std::vector<std::pair<long, long>> runs;
        if (span) runs.emplace_back(lines[0], lines[1]);
        for (long line : span ? std::vector<long>{} : lines) {
            if (!runs.empty() && runs.back().second + 1 == line) runs.back().second = line;
            else runs.emplace_back(line, line);
        }
        std::string text;
        for (const auto& [from, to] : runs) {
            text += (text.empty() ? "" : ", ") + std::to_string(from + 1);
            if (to != from) text += " to " + std::to_string(to + 1);
        }
        return text;
    }

    std::string MissingBraceMessage(const Code& code) const {
        if (IsCommand(code, CommandId::Run)) return CodeText(code) + " without { runs nothing and sends the view back to the top.";
        return CodeText(code) + " without { loses the byte after it and leaves the " + BarName(code) + " blank.";
    }

    void LintArgument(size_t l, const Code& code) {
        if (!code.Closed)
            Add(l, code.Offset, Severity::Error,
                "the argument of " + CodeText(code) + " has no closing }, so it takes the rest of the line.");
        const CommandCode& command = *code.Command;
        if (code.ArgumentLength > command.Keeps)
            Add(l, code.Offset, Severity::Warning,
                "the argument of " + CodeText(code) + " has " + std::to_string(code.ArgumentLength) +
                    " bytes, but the " + command.KeptIn + " keeps only " + std::to_string(command.Keeps) + ".");
        if (IsCommand(code, CommandId::JumpToText) && code.ArgumentLength == 0)
            Add(l, code.Offset, Severity::Warning, "~/{} searches for nothing and only moves the view one line.");
        if (IsCommand(code, CommandId::Run)) LintCommandText(l, code);
    }

    // A control byte in a command hides what runs from whoever reads it
    // (a NUL even cuts what the shell gets), so the viewer shows it as ^X
    // and refuses to run a NUL at all.
    void LintCommandText(size_t l, const Code& code) {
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

    // The bar a bar command's text goes to, as a reader calls it.
    static const char* BarName(const Code& code) { return IsCommand(code, CommandId::Title) ? "title" : "key summary"; }

    // The cycles: commands whose line the next redraw draws again, over and over.
    void LintCycle(size_t l, const Code& code) {
        const size_t count = Lines.size();
        const CommandId id = code.Command->Id;
        const std::string name = CodeText(code);
        if (id == CommandId::ScrollForward && l + PageLines >= count) {
            Add(l, code.Offset, Severity::Error,
                name + " on one of the last " + std::to_string(PageLines) +
                    " lines cannot move the view on and redraws the page until the viewer breaks the cycle.");
        } else if (id == CommandId::ScrollBack && l < PageLines) {
            Add(l, code.Offset, Severity::Error,
                name + " on one of the first " + std::to_string(PageLines) +
                    " lines cannot move the view back and redraws the page until the viewer breaks the cycle.");
        } else if ((id == CommandId::GotoTop || id == CommandId::TopAfterPass || id == CommandId::Run) && l < PageLines) {
            Add(l, code.Offset, Severity::Error,
                name + " on one of the first " + std::to_string(PageLines) +
                    " lines sends the view to the top, where it runs again until the viewer breaks the cycle.");
        } else if (id == CommandId::JumpToLabel) {
            LintLabelJump(l, code);
        } else if (id == CommandId::JumpToText && code.ArgumentLength > 0) {
            LintStringJump(l, code);
        }
    }

    void LintLabelJump(size_t l, const Code& code) {
        const std::vector<Anchor>& anchors = AnchorsOf(code.Byte);
        const std::string name = CodeText(code);
        if (anchors.empty()) {
            Add(l, code.Offset, Severity::Error,
                name + " jumps to label " + static_cast<char>(code.Byte) +
                    ", which has no anchor, so the page is redrawn and the jump tried until the viewer breaks the cycle.");
            return;
        }
        // The anchors come in line order: when the first and last are on the
        // page, all are, and only then is each one's line read.
        const bool endless = OnPage(l, anchors.front().Line) && OnPage(l, anchors.back().Line) &&
                             std::all_of(anchors.begin(), anchors.end(), [&](const Anchor& a) {
                                 return RunsWhenDrawnFrom(Lines[l], a.Offset, code.Byte);
                             });
        if (endless)
            Add(l, code.Offset, Severity::Error,
                name + " jumps only to anchors that leave this line on the page, so it jumps again until the viewer breaks the cycle.");
    }

    void LintStringJump(size_t l, const Code& code) {
        std::vector<uint8_t> capitals;
        const size_t length = std::min(code.ArgumentLength, size_t{code.Command->Keeps});
        for (size_t i = 0; i < length; ++i) capitals.push_back(CapitalIn(PageIndex(), Lines[l].Bytes[code.ArgumentStart + i]));
        const Matches& found = LinesHolding(capitals);
        const bool leaves = found.Any && (!OnPage(l, found.First) || !OnPage(l, found.Last));
        if (!leaves)
            Add(l, code.Offset, Severity::Error,
                "every line that " + CodeText(code) +
                    " finds leaves this line on the page, so it searches again until the viewer breaks the cycle.");
    }

    void ReportFunctionKeys() {
        std::string with, without;
        int withCount = 0;
        for (int key = 1; key <= 10; ++key) {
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
        if (Scanned[label]) return anchors;
        Scanned[label] = true;
        for (size_t l = 0; l < Lines.size(); ++l) {
            const size_t start = LineStart(l);
            uint32_t position = static_cast<uint32_t>(start), after = 0;
            while (ScanLineForLabel(Segment.Doc, label, position, after)) {
                anchors.push_back(Anchor{l, size_t{after} - 3 - start});
                position = after;
            }
        }
        return anchors;
    }

    // The first and last lines that hold a search text: the page is one run
    // of lines, so a jump leaves it when either lies outside. Found once per
    // text, however many jumps search for it.
    struct Matches {
        bool Any = false;
        size_t First = 0, Last = 0;
    };
    const Matches& LinesHolding(const std::vector<uint8_t>& capitals) {
        const auto known = Searched.find(capitals);
        if (known != Searched.end()) return known->second;
        Matches found;
        for (size_t m = 0; m < Lines.size(); ++m) {
            if (!Holds(m, capitals)) continue;
            if (!found.Any) found.First = m;
            found.Any = true;
            found.Last = m;
        }
        return Searched.emplace(capitals, found).first->second;
    }

    // Whether line m holds the capitals, matched as the viewer's search matches.
    bool Holds(size_t m, const std::vector<uint8_t>& capitals) const {
        const size_t start = LineStart(m);
        if (capitals.empty()) return false;
        return LineHoldsText(Segment.Doc, static_cast<uint32_t>(start), capitals.data(),
                             static_cast<uint16_t>(capitals.size()), PageIndex());
    }

    size_t LineStart(size_t l) const { return static_cast<size_t>(Lines[l].Bytes - Text.data()); }

    std::string CodeText(const Code& code) const {
        std::string text = "~/";
        if (code.Byte == CR) return text;
        const bool direct = code.Command && code.Command->Argument == ArgumentKind::Direct;
        return text + CodePageToUtf8(Page, &code.Byte, 1) + (direct ? "...}" : "");
    }

    const std::vector<uint8_t>& Text;
    const CodePage Page;
    std::vector<TextLine> Lines;
    ScanSegment Segment;
    std::array<std::vector<Anchor>, 256> Anchors;
    std::array<bool, 256> Scanned{};
    bool CutsKnown = false;
    std::vector<uint16_t> CutList;
    std::map<std::vector<uint8_t>, Matches> Searched;
    std::vector<Finding> Findings;
};

}  // namespace

std::vector<Finding> LintLineEnds(const std::vector<uint8_t>& source) {
    std::vector<Finding> findings;
    bool usesCrLf = false;
    for (size_t i = 0; i + 1 < source.size(); ++i) usesCrLf = usesCrLf || (source[i] == CR && source[i + 1] == LF);
    uint32_t line = 1, column = 1;
    for (size_t i = 0; i < source.size(); ++i) {
        const uint8_t b = source[i];
        const bool crAlone = b == CR && (i + 1 >= source.size() || source[i + 1] != LF);
        const bool lfAlone = b == LF && (i == 0 || source[i - 1] != CR);
        if (crAlone)
            findings.push_back(Finding{line, column, Severity::Error,
                                       "a CR without an LF after it ends no line and hides the rest of it."});
        else if (lfAlone && usesCrLf)
            findings.push_back(Finding{line, column, Severity::Warning,
                                       "an LF without a CR in a text of CR LF line ends; it becomes CR LF."});
        if (b == LF) {
            ++line;
            column = 1;
        } else if (b != CR || crAlone) {
            ++column;
        }
    }
    return findings;
}

std::vector<Finding> LintText(const std::vector<uint8_t>& text, const CodePage& page) {
    return Linter(text, page).Run();
}

bool HasErrors(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.Level == Severity::Error; });
}

std::vector<uint32_t> CommandLines(const std::vector<uint8_t>& text) {
    std::vector<uint32_t> lines;
    const std::vector<TextLine> split = SplitLines(text);
    for (size_t l = 0; l < split.size(); ++l)
        for (const Code& code : ReadCodes(split[l]))
            if (IsCommand(code, CommandId::Run) && code.HasArgument) lines.push_back(static_cast<uint32_t>(l + 1));
    for (const CutCommand& c : ReachableCommands(text))
        if (c.Alive && IsCommand(Code{c.Code, 0}, CommandId::Run) && c.Code.HasArgument) lines.push_back(c.Line);
    std::stable_sort(lines.begin(), lines.end());
    return lines;
}

std::vector<uint16_t> ViewCuts(const std::vector<uint8_t>& text) { return Linter(text, Cp437).Cuts(); }

std::vector<CutCommand> ReachableCommands(const std::vector<uint8_t>& text) { return Linter(text, Cp437).Reachable(); }

std::vector<LineCode> CodesDrawnFrom(const std::vector<uint8_t>& text, size_t line, uint16_t cut) {
    std::vector<LineCode> codes;
    const std::vector<TextLine> split = SplitLines(text);
    if (line >= split.size() || cut >= split[line].Length) return codes;
    for (const Code& code : ReadCodes(split[line], cut, true)) codes.push_back(code);
    return codes;
}

std::vector<uint8_t> PlainText(const std::vector<uint8_t>& text) {
    std::vector<uint8_t> out;
    out.reserve(text.size());
    WritePlainText(text.data(), text.size(),
                   PlainSink{&out, [](void* to, uint8_t b) { static_cast<std::vector<uint8_t>*>(to)->push_back(b); }});
    return out;
}

}  // namespace selfshow
