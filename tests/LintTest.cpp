// The lint of the document language: findings with their positions, the
// endless cycles near the ends of a document, and the plain text that
// extract shows, checked against what the viewer draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "tests/ViewerHarness.h"
#include "tool/lint/Lint.h"

namespace selfshow::testing {
namespace {

// Puts a CR in front of each LF, so the cases can be written with plain \n and still reach
// LintText and PlainText with CR LF ends. A CR already in the text is kept and gets no special
// care: "a\r\n" would become a, CR, CR, LF.
std::vector<uint8_t> Stored(const std::string& text) {
    std::vector<uint8_t> out;
    for (char c : text) {
        if (c == '\n') out.push_back(CR);
        out.push_back(static_cast<uint8_t>(c));
    }
    return out;
}

// Line and Column count from 1, and Column counts the bytes of the line, codes included, not
// screen columns. A tilde pair and 80 letters are 82 bytes but 81 shown characters, and the
// finding stands at column 82.
struct Expected {
    uint32_t Line, Column;
    Severity Level;
    // Searched as a substring of the message; left empty, it matches every message.
    const char* Says = "";  // what the message must name: the code, the label or the figure
};

// Whether a finding is the note on where a moving command comes on screen.
bool IsReachNote(const Finding& f) {
    // Recognised by its wording alone, so a change to this phrase in the lint must be made here
    // too, or the notes turn up as unexpected findings in the other tests.
    return f.Level == Severity::Info && f.Message.find(" is on screen whenever ") != std::string::npos;
}

// The findings but the note on F keys, which every document gets, and the
// notes on where moving commands come on screen (their own test below).
std::vector<Finding> Findings(const std::string& text) {
    std::vector<Finding> out;
    // The note on F keys is known by level and by "F1", which it holds in either form. An Info
    // about a colour code ~F1 would be dropped as well, so a case can't expect one.
    for (const Finding& f : LintText(Stored(text)))
        if (!(f.Level == Severity::Info && f.Message.find("F1") != std::string::npos) && !IsReachNote(f))
            out.push_back(f);
    return out;
}

// Empty when the findings are the expected ones, in order; else both lists.
std::string Mismatch(const std::vector<Finding>& got, const std::vector<Expected>& want) {
    // The sizes are compared first because the loop indexes both lists by the same i. The
    // comparison is by position, so the right findings in another order are a mismatch.
    bool same = got.size() == want.size();
    for (size_t i = 0; same && i < got.size(); ++i)
        same = got[i].Line == want[i].Line && got[i].Column == want[i].Column && got[i].Level == want[i].Level &&
               got[i].Message.find(want[i].Says) != std::string::npos;
    if (same) return "";
    std::string out = "expected:";
    for (const Expected& e : want)
        out += "\n  " + std::to_string(e.Line) + ":" + std::to_string(e.Column) + ":" + SeverityName(e.Level) +
               " naming '" + e.Says + "'";
    out += "\ngot:";
    for (const Finding& f : got)
        out += "\n  " + std::to_string(f.Line) + ":" + std::to_string(f.Column) + ":" + SeverityName(f.Level) + " " +
               f.Message;
    return out;
}

struct LintCase {
    const char* Name;
    std::string Text;
    std::vector<Expected> Findings;
};

constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;
constexpr Severity I = Severity::Info;

TEST(Lint, FindingsAndTheirPositions) {
    const std::string longLine(81, 'x');
    // Each text is exactly as long as its limit allows. The cases use it once as it is, expecting
    // nothing, and once with one more character, expecting a warning that names the limit.
    const std::string title81(81, 't'), status63(63, 's'), command124(124, 'c');
    const LintCase cases[] = {
        {"clean codes", "~1FWhite ~~ tilde ~{brace} ~#1 anchor\n~/H{Title}~/F{Keys}~/S~/N~/O~/P~/R~/W~/Q\n", {}},
        {"lower-case command", "ab~/u\n", {{1, 3, E, "~/u"}}},
        {"unknown command", "~/?x\n", {{1, 1, E, "~/?"}}},
        {"command byte missing", "text ~/\n", {{1, 6, E, "~/"}}},
        {"title without brace", "x~/Hx\n", {{1, 2, E, "~/H"}}},
        {"status without brace", "~/F(keys)\n", {{1, 1, E, "~/F"}}},
        {"title without closing brace", "~/H{Title\n", {{1, 1, E, "}"}}},
        {"search without closing brace", "~/{needle\n" + Document(30, {{28, "needle"}}), {{1, 1, E, "~/{"}}},
        {"title at its limit", "~/H{" + title81 + "}\n", {}},
        {"title over its limit", "~/H{" + title81 + "t}\n", {{1, 1, W, "81"}}},
        {"status at and over its limit", "~/F{" + status63 + "}\n~/F{" + status63 + "s}\n", {{2, 1, W, "63"}}},
        {"command over its limit", Document(30, {{25, "~/X{" + command124 + "}"}, {26, "~/X{" + command124 + "c}"}}),
         {{27, 1, W, "124"}}},
        {"empty search", Document(30, {{0, "~/{}"}}), {{1, 1, W, "~/{}"}}},
        {"invisible colour", "~1F seen ~77 unseen ~7f seen\n", {{1, 10, W, "~77"}}},
        {"blinking colours", "~F0 blinks ~8E blinks\n", {{1, 1, I, "background 7"}, {1, 12, I, "background 0"}}},
        {"blinking text in its background's colour", "~F7 unseen ~88 seen\n",
         {{1, 1, W, "~F7"}, {1, 1, I, "~F7"}, {1, 12, I, "~88"}}},
        {"single hex digit", "about ~5 minutes\n", {{1, 7, W, "digit"}}},
        {"tilde before a letter", "a ~x b ~ c~\n", {{1, 3, I, "~~"}}},
        {"anchor label not a digit", "~#a here\n", {{1, 1, W, "'a'"}}},
        {"anchor at the line end", "here ~#\n", {{1, 6, W, "~#"}}},
        {"80 columns with codes", "~1F" + std::string(80, 'x') + "~07\n", {}},
        {"81 columns", longLine + "\n", {{1, 81, W, "80"}}},
        {"81 columns counting a tilde pair", "~~" + std::string(80, 'x') + "\n", {{1, 82, W, "80"}}},
        {"label without anchor", Document(40, {{30, "~/3"}}), {{31, 1, E, "~/3"}}},
        {"tilde pair is no anchor", Document(40, {{5, "~~#3"}, {30, "~/3"}}), {{31, 1, E, "~/3"}}},
        {"label with a far anchor", Document(60, {{5, "~#3 here"}, {50, "~/3"}}), {}},
        {"label whose anchor keeps the line on the page", Document(60, {{40, "~#3 here"}, {50, "~/3"}}), {{51, 1, E, "~/3"}}},
        {"label whose jump scrolls the command out of view",
         Document(60, {{40, "~#3 here"}, {50, "~/3" + std::string(40, ' ') + "~#3"}}), {}},
        {"search finding only its own line", Document(60, {{40, "~/{needle}"}}), {{41, 1, E, "~/{"}}},
        {"search finding a far line", Document(60, {{40, "~/{needle}"}, {5, "the NEEDLE"}}), {}},
        {"search finding a far line at its end", Document(60, {{40, "~/{needle}"}, {5, "the Needle"}}), {}},
        {"search folding only a to z", Document(60, {{40, "~/{\x81" "ber}"}, {5, "\x9A" "BER"}}), {{41, 1, E, "~/{"}}},
        {"search text longer than the rest of a line", Document(60, {{40, "~/{needles}"}, {5, "needle"}}),
         {{41, 1, E, "~/{"}}},
        {"D on the last page", Document(50, {{27, "~/D"}}), {{28, 1, E, "~/D"}}},
        {"D before the last page", Document(50, {{26, "~/D"}}), {}},
        {"D in a short document", Document(10, {{0, "~/D"}}), {{1, 1, E, "~/D"}}},
        {"U on the first page", Document(50, {{22, "~/U"}}), {{23, 1, E, "~/U"}}},
        {"U below the first page", Document(50, {{23, "~/U"}}), {}},
        {"T, Z and X on the first page", Document(50, {{0, "~/T"}, {10, "~/Z"}, {22, "~/X{dir}"}}),
         {{1, 1, E, "~/T"}, {11, 1, E, "~/Z"}, {23, 1, E, "~/X"}}},
        {"X without brace on the first page", Document(50, {{3, "~/Xdir"}}), {{4, 1, E, "{"}, {4, 1, E, "~/X"}}},
        {"T below the first page", Document(50, {{23, "~/T"}}), {}},
        {"a command inside an argument is text", "~/H{~/u}\n", {}},
        // Label 0 is F10's: its anchor is as good as any other digit's.
        {"anchor for F10", "~#0 ten\n~#9 nine\n", {}},
        {"label 0 with a far anchor", Document(60, {{5, "~#0 here"}, {50, "~/0"}}), {}},
        {"label 0 without anchor", Document(40, {{30, "~/0"}}), {{31, 1, E, "~/0"}}},
    };
    // The call is to the function Findings; the member of the same name is reached only through c.
    // A case therefore lists neither the F key note nor the reach notes.
    for (const LintCase& c : cases) EXPECT_EQ(Mismatch(Findings(c.Text), c.Findings), "") << c.Name;
}

// For every command that moves the view: the pages that show its line, the
// keys (and the page they are pressed on) that bring it there, and what it
// does then. Lines as the reader counts them, from 1. The pages and keys the
// note names are checked against the viewer run on the model: the same text
// with a probe command on the line, which the model counts each time it runs.
struct ReachCase {
    const char* Name;
    int Lines;
    std::map<int, std::string> Replaced;  // the command's line among them
    int Line;                             // from 0
    std::vector<const char*> Says;        // in the note, in this order
    std::vector<const char*> Lacks{};     // nowhere in the note
};

// The lines, from 0, a list in a note names after `lead`: "1 to 17, 20"; empty when the note lacks it.
std::set<long> NamedLines(const std::string& note, const std::string& lead) {
    std::set<long> lines;
    size_t at = 0;
    while ((at = note.find(lead, at)) != std::string::npos && at > 0 && std::isalpha(static_cast<unsigned char>(note[at - 1])))
        at += lead.size();
    if (at == std::string::npos) return lines;
    const char* p = note.c_str() + at + lead.size();
    for (;;) {
        char* end = nullptr;
        const long from = std::strtol(p, &end, 10);
        long to = from;
        if (std::strncmp(end, " to ", 4) == 0) to = std::strtol(end + 4, &end, 10);
        for (long line = from; line <= to; ++line) lines.insert(line - 1);
        if (std::strncmp(end, ", ", 2) != 0 || !std::isdigit(static_cast<unsigned char>(end[2]))) break;
        p = end + 2;
    }
    return lines;
}

// What the viewer does with the probe: the pages that show its line, and
// for each key the pages (that do not show it) it brings the line on screen from.
struct SimulatedReach {
    bool AtStart = false;
    std::set<long> Shows;
    std::map<std::string, std::set<long>> From;
};

SimulatedReach Simulated(const std::string& probe, int lines) {
    SimulatedReach reach;
    const auto runs = [&](const std::string& keys) { return Simulate(probe, keys)->Pc.Runs.size(); };
    const size_t atStart = runs("");
    reach.AtStart = atStart > 0;
    // A command run at the start waits for a key before the view goes on.
    const std::string start = reach.AtStart ? "Space " : "";
    const long lastTop = Simulate(NumberedLines(lines), "End")->State().TopLine;  // the last page's top
    for (long top = 0; top <= lastTop; ++top) {
        const std::string there = start + "\"n\" \"" + std::to_string(top + 1) + "\" Enter";
        const size_t before = runs(there);
        if (before > runs(start)) {
            reach.Shows.insert(top);
            continue;
        }
        for (const char* key : {"PgDn", "PgUp", "Down", "Up", "End", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"})
            if (runs(there + " " + key) > before) reach.From[key].insert(top);
    }
    return reach;
}

TEST(Lint, MovingCommandsSayWhichViewsAndKeysBringThemOnScreen) {
    const ReachCase cases[] = {
        {"X in the middle", 100, {{39, "~/X{dir}"}}, 39,
         {"~/X is on screen whenever the page starts at line", "N to one of those lines",
          "it runs its command and the view goes back to line 1."}},
        {"T on the first page", 100, {{5, "~/T"}}, 5, {"at the start and after Home", "at once"}},
        {"Z", 100, {{49, "~/Z"}}, 49, {"once the page is drawn"}},
        {"U", 100, {{49, "~/U"}}, 49, {"until the page ends above line 50."}},
        {"D on the last page", 100, {{89, "~/D"}}, 89, {"until the page starts below line 90."}},
        {"X that an F key's page shows", 100, {{59, "~/X{dir}"}, {49, "~#2 here"}}, 59, {"F2 to line 50"}},
        {"X left of the anchor's column is skipped", 100, {{59, "~/X{dir}"}, {49, "       ~#2 here"}}, 59,
         {}, {"F2"}},
        {"one page", 10, {{4, "~/X{dir}"}}, 4,
         {"at the start and after Home or N to one of those lines;"}},
    };
    for (const ReachCase& c : cases) {
        std::vector<Finding> notes;
        for (const Finding& f : LintText(Stored(Document(c.Lines, c.Replaced))))
            if (IsReachNote(f)) notes.push_back(f);
        ASSERT_EQ(notes.size(), 1u) << c.Name;
        EXPECT_EQ(notes[0].Line, static_cast<uint32_t>(c.Line + 1)) << c.Name;
        const std::string& note = notes[0].Message;
        size_t at = 0;
        for (const char* part : c.Says) {
            at = note.find(part, at);
            EXPECT_NE(at, std::string::npos) << c.Name << ": '" << part << "' in " << note;
            if (at == std::string::npos) break;
        }
        for (const char* part : c.Lacks) EXPECT_EQ(note.find(part), std::string::npos) << c.Name << ": " << note;

        std::map<int, std::string> probed = c.Replaced;
        probed[c.Line] = "~/X{probe}";
        SimulatedReach run = Simulated(Document(c.Lines, probed), c.Lines);
        EXPECT_EQ(note.find("at the start and after Home") != std::string::npos, run.AtStart) << c.Name << ": " << note;
        EXPECT_EQ(NamedLines(note, "whenever the page starts at line "), run.Shows) << c.Name << ": " << note;
        for (const char* key : {"PgDn", "PgUp", "Down", "Up"})
            EXPECT_EQ(NamedLines(note, std::string(key) + " from line "), run.From[key]) << c.Name << ", " << key << ": " << note;
        EXPECT_EQ(note.find("End") != std::string::npos, !run.From["End"].empty()) << c.Name << ": " << note;
        for (int key = 1; key <= 10; ++key) {
            const std::string name = "F" + std::to_string(key);
            EXPECT_EQ(note.find(name + " to line") != std::string::npos, !run.From[name].empty())
                << c.Name << ", " << name << ": " << note;
        }
    }
    // Commands that do not move the view get none.
    for (const char* still : {"~/S", "~/H{t}", "~/W", "~/Q", "~/1"}) {
        const std::string text = Document(100, {{39, still}, {5, "~#1"}});
        for (const Finding& f : LintText(Stored(text))) EXPECT_FALSE(IsReachNote(f)) << still << ": " << f.Message;
    }
}

TEST(Lint, FunctionKeyNoteNamesTheLabelsWithAnchors) {
    // Relies on the F key note being the first finding of every document. The lambda returns a
    // copy, so the note outlives the list it came from.
    const auto note = [](const std::string& text) { return LintText(Stored(text)).front(); };
    const Finding some = note("~#1 one\n~#0 ten\n");
    EXPECT_EQ(some.Level, Severity::Info);
    // Keys are listed in keyboard order with label 0 as F10, so it comes last.
    EXPECT_EQ(some.Message, "F1, F10 lead to anchors; F2, F3, F4, F5, F6, F7, F8, F9 do nothing.");
    EXPECT_EQ(note("plain\n").Message, "no label anchors, so F1 to F10 do nothing in this document.");
}

TEST(Lint, LineEndsOfASourceText) {
    // A bare LF is accepted when all lines end that way and warned about among CR LF lines, at the
    // LF itself: 2:4 is the byte after "two". A CR without an LF is an error at the CR, also as
    // the very last byte, here the 13th.
    const struct {
        std::string Source;
        std::vector<Expected> Findings;
    } cases[] = {
        {"unix\nlines\n", {}},
        {"dos\r\nlines\r\n", {}},
        {"ab\rcd\r\n", {{1, 3, E}}},
        {"one\r\ntwo\nthree\r\n", {{2, 4, W}}},
        {"ends in a CR\r", {{1, 13, E}}},
    };
    for (const auto& c : cases) {
        // The bytes go in as written, not through Stored, which would add the CRs whose absence is
        // being tested.
        EXPECT_EQ(Mismatch(LintLineEnds(std::vector<uint8_t>(c.Source.begin(), c.Source.end())), c.Findings), "")
            << c.Source;
    }
}

// Right and Left skip 20 raw bytes at a time and a label jump starts every
// line at its anchor's byte: a line drawn from there is read anew, and the
// second tilde of a ~~, or a tilde inside an argument, may start a command.
// Each such command is an error at its own place, naming the cut.
TEST(Lint, CommandsASidewaysCutBringsAlive) {
    const std::string a19(19, 'A'), a18(18, 'A'), x23(23, 'x');
    const LintCase cases[] = {
        {"the pair split by Right", a19 + "~~/X{echo pwned}\n", {{1, 21, E, "~/X{echo pwned} is a command only when the view starts this line at byte 21"}}},
        {"the pair whole at every cut", a18 + "~~/X{echo}\n", {}},
        {"from a label jump's column", "abc~#1\nxx~~/X{echo f1}\n", {{2, 4, E, "at byte 4"}}},
        {"Left from a label jump's column", x23 + "~#1\nyy~~/X{a}\n", {{2, 4, E, "at byte 4"}}},
        {"Right from a label jump's column", "ab~#1\n" + a19 + "xx~~/Q\n", {{2, 23, E, "~/Q is a command only"}}},
        {"a tilde in a title's argument", "~/H{" + std::string(16, 'a') + "~/X{b}}\n", {{1, 21, E, "~/X{b}"}}},
        {"an anchor that only a jump from the line's own column finds", "~~#1\n~~/P\n", {{2, 2, E, "~/P"}}},
        {"a command read from the line's start is not told again", "~1F" + a19 + "~/W\n", {}},
        {"an unknown command byte is no command", a19 + "~~/?\n", {}},
    };
    for (const LintCase& c : cases) {
        std::vector<Finding> cut;
        for (const Finding& f : LintText(Stored(c.Text)))
            if (f.Message.find("is a command only when") != std::string::npos) cut.push_back(f);
        EXPECT_EQ(Mismatch(cut, c.Findings), "") << c.Name;
    }
}

// build's list of commands holds those a cut brings alive, at their lines.
TEST(Lint, CommandLinesHoldThoseACutBringsAlive) {
    EXPECT_EQ(CommandLines(Stored("~/X{a}\n" + std::string(19, 'A') + "~~/X{echo}\n~/X{b}\n")),
              (std::vector<uint32_t>{1, 2, 3}));
}

// The cuts the viewer can make: steps of 20, and a label column with its steps.
TEST(Lint, ViewCutsFollowRightLeftAndLabelJumps) {
    const std::vector<uint16_t> plain = ViewCuts(Stored("text\n"));
    ASSERT_EQ(plain.size(), 52u);
    EXPECT_EQ(plain.front(), 0);
    EXPECT_EQ(plain.back(), 1020);
    const std::vector<uint16_t> labelled = ViewCuts(Stored(std::string(45, 'x') + "~#3\n"));
    for (uint16_t cut : {5, 25, 45, 65, 1005}) EXPECT_NE(std::find(labelled.begin(), labelled.end(), cut), labelled.end()) << cut;
    EXPECT_EQ(std::find(labelled.begin(), labelled.end(), 6), labelled.end());
}

TEST(Lint, ErrorsDecideTheOutcome) {
    // The warning and the F key note are both among these findings, and neither may count as an
    // error.
    EXPECT_FALSE(HasErrors(LintText(Stored("~#a only a warning\n"))));
    EXPECT_TRUE(HasErrors(LintText(Stored("~/u\n"))));
}

// The plain text of a line is what the viewer draws of it.
TEST(PlainText, MatchesTheViewersRow) {
    const char* lines[] = {
        "plain text",     "a~~b",         "~~~1Fx",         "~{brace}",     "a~}",
        "~4x",            "~4e!",         "ab~",            "~#1abc",       "~~/Qz",
        "~/u after",      "~70~07",       "~ space",        "~/H{Title}x",  "~/F{Keys}y",
        "~/S~/N~/R text", "~/Hx dropped", "~/H{no close",  "~#",
    };
    for (const char* line : lines) {
        // The second line is given to the viewer only; row 1 is all that is compared.
        auto run = Simulate(std::string(line) + "\nnext\n", "Space");
        std::vector<uint8_t> plain = PlainText(Stored(std::string(line) + "\n"));
        // Guards the end() - 2 below. It also checks the line "~#", where the CR is taken as the
        // label character and must still come out in the plain text.
        ASSERT_GE(plain.size(), 2u) << line;
        // The CR LF is cut off, then trailing blanks, because Trimmed returns the row without
        // them.
        std::string text(plain.begin(), plain.end() - 2);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        EXPECT_EQ(text, run->Trimmed(1)) << line;
    }
}

TEST(PlainText, KeepsLineEnds) {
    // Codes vanish and a tilde pair becomes one tilde, but each line keeps its CR LF, the empty
    // one included, so line numbers stay the same.
    const std::vector<uint8_t> plain = PlainText(Stored("~1Fone\n~#2two~~\n\n"));
    EXPECT_EQ(std::string(plain.begin(), plain.end()), "one\r\ntwo~\r\n\r\n");
}

}  // namespace
}  // namespace selfshow::testing
