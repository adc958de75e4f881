// The glyphs of frames and pictures in every code page: what each code page
// draws for the converters' rules, borders, bullets, bars, check marks and
// ANSI art's blocks and lines (the glyph or its stated fallback, never a
// letter), and check's warnings on bytes that show another glyph than meant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/CodePageSamples.h"
#include "tests/TestFiles.h"
#include "tests/ViewerHarness.h"
#include "tool/lint/DocumentCheck.h"
#include "tool/sources/Encoding.h"
#include "tool/sources/Glyphs.h"

namespace selfshow::testing {
namespace {

// Read as --codepage N reads UTF-8, or as --encoding cpN reads bytes.
BuildSettings Reading(SourceFormat format, uint16_t page, bool utf8) {
    BuildSettings settings;
    settings.Reading.From = format;
    settings.Reading.Page = PageNumbered(page);
    settings.Reading.Utf8 = utf8;
    return settings;
}

// The findings but the notes on F keys and on the title bar, which every document gets.
std::vector<Finding> Findings(const CheckedDocument& checked) {
    std::vector<Finding> out;
    for (const Finding& f : checked.Findings)
        if (f.Message.find("F1 to F10") == std::string::npos && f.Message.find("the title bar") == std::string::npos)
            out.push_back(f);
    return out;
}

std::string Listed(const std::vector<Finding>& findings) {
    std::string all;
    for (const Finding& f : findings)
        all += "\n  " + std::to_string(f.Line) + ":" + std::to_string(f.Column) + " " + SeverityName(f.Level) + " " +
               f.Message;
    return all;
}

struct Expected {
    uint32_t Line, Column;
    Severity Level;
    std::vector<std::string> Says;  // what the message must name
};

void ExpectFindings(const std::vector<Finding>& got, const std::vector<Expected>& want) {
    bool same = got.size() == want.size();
    for (size_t i = 0; same && i < got.size(); ++i) {
        same = got[i].Line == want[i].Line && got[i].Column == want[i].Column && got[i].Level == want[i].Level;
        for (const std::string& says : want[i].Says) same = same && got[i].Message.find(says) != std::string::npos;
    }
    EXPECT_TRUE(same) << "got:" << Listed(got);
}

constexpr Severity W = Severity::Warning;
constexpr Severity I = Severity::Info;

// What each code page draws for the glyphs of frames, pictures and marks.
TEST(Glyphs, EachCodePageDrawsTheGlyphOrItsStatedFallback) {
    const std::u16string asked = u"═─│┌╒╡╬▌▐■∙√≡";
    static const char16_t none[0x80] = {};
    const struct {
        CodePage Page;
        std::u16string Shown;
    } cases[] = {
        {PageNumbered(437), asked},
        {PageNumbered(850), u"═─│┌┌┤╬▒▒■·x="},
        {PageNumbered(852), u"═─│┌┌┤╬▒▒■*x="},
        {PageNumbered(857), u"═─│┌┌┤╬▒▒■·x="},
        {PageNumbered(860), asked},
        {PageNumbered(863), asked},
        {PageNumbered(865), asked},
        {PageNumbered(866), u"═─│┌╒╡╬▌▐■∙√="},
        {PageNumbered(737), u"═─│┌╒╡╬▌▐■∙√="},
        {CodePage{1, none}, u"=-|++++##**x="},  // a code page without any line drawing: ASCII
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Page.Number);
        ASSERT_EQ(c.Shown.size(), asked.size());
        for (size_t i = 0; i < asked.size(); ++i) {
            const PageGlyph drawn = DrawGlyph(c.Page, asked[i]);
            EXPECT_EQ(drawn.Shown, c.Shown[i]) << "for " << Utf8Of(asked[i]);
            EXPECT_EQ(c.Page.Glyph(drawn.Byte), drawn.Shown) << "for " << Utf8Of(asked[i]);
            EXPECT_EQ(drawn.Exact, drawn.Shown == asked[i]);
        }
    }
}

// Every construct of the layout that draws a glyph of its own, in every code page.
TEST(Glyphs, MarkdownDrawsItsRulesBordersAndMarksInTheDocumentsCodePage) {
    const std::string source =
        "# T\n\nText\n\n***\n\n- one\n  - two\n- [x] done\n- [ ] open\n\n> quoted\n\n| a | b |\n|---|---|\n| c | d |\n";
    const struct {
        uint16_t Page;
        const char* Bullet;  // the second level's
        const char* Check;
    } cases[] = {
        {437, "∙", "√"}, {850, "·", "x"}, {852, "*", "x"}, {857, "·", "x"}, {860, "∙", "√"},
        {863, "∙", "√"}, {865, "∙", "√"}, {866, "∙", "√"}, {737, "∙", "√"},
    };
    std::string doubleRule, singleRule;
    for (int i = 0; i < 76; ++i) doubleRule += "═";
    for (int i = 0; i < 80; ++i) singleRule += "─";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Page);
        CheckedDocument checked = CheckDocument(Bytes(source), Reading(SourceFormat::Markdown, c.Page, true));
        ASSERT_TRUE(checked.Made) << Listed(checked.Findings);
        const auto run = Simulate(std::move(checked.Loaded), "");
        const std::vector<std::pair<int, std::string>> rows = {
            {3, "  " + doubleRule},
            {7, singleRule},
            {9, "  ■ one"},
            {10, std::string("    ") + c.Bullet + " two"},
            {11, std::string("  [") + c.Check + "] done"},
            {12, "  [ ] open"},
            {14, "  │ quoted"},
            {16, "  ┌───┬───┐"},
            {17, "  │ a │ b │"},
            {18, "  ├───┼───┤"},
            {19, "  │ c │ d │"},
            {20, "  └───┴───┘"},
        };
        for (const auto& [row, text] : rows) EXPECT_EQ(run->RowUtf8(row), text) << "row " << row;
    }
}

// ANSI art is code page 437: built in another code page, its frames and
// blocks stay frames and blocks, drawn with the nearest where the code page
// lacks a glyph, and check says which.
TEST(Glyphs, AnsiArtKeepsItsFramesAndBlocksInEveryCodePage) {
    const std::vector<uint8_t> art = InCodePage("╒═╕╔═╗┌─┐\r\n│░▒▓█▄▀▌▐▐│\r\n╘═╛╚═╝└─┘", Cp437);
    const std::vector<std::string> asDrawn = {"╒═╕╔═╗┌─┐", "│░▒▓█▄▀▌▐▐│", "╘═╛╚═╝└─┘"};
    const std::vector<std::string> single = {"┌═┐╔═╗┌─┐", "│░▒▓█▄▀▒▒▒│", "└═┘╚═╝└─┘"};
    const auto lacking = [](const char* page) {
        const std::string lacks = std::string("code page ") + page + " has no ";
        return std::vector<Expected>{
            {1, 1, W, {lacks + "╒ (byte D5h of the art's code page 437)", "drawn as ┌ (DAh), here only"}},
            {1, 3, W, {lacks + "╕", "┐ (BFh)"}},
            {2, 8, W, {lacks + "▌", "▒ (B1h), here only"}},
            {2, 9, W, {lacks + "▐", "▒ (B1h), here and once more"}},
            {3, 1, W, {lacks + "╘", "└ (C0h)"}},
            {3, 3, W, {lacks + "╛", "┘ (D9h)"}},
        };
    };
    const struct {
        uint16_t Page;
        std::vector<std::string> Rows;
        std::vector<Expected> Findings;
    } cases[] = {
        {437, asDrawn, {}},         {850, single, lacking("850")}, {852, single, lacking("852")},
        {857, single, lacking("857")}, {860, asDrawn, {}},           {863, asDrawn, {}},
        {865, asDrawn, {}},         {866, asDrawn, {}},            {737, asDrawn, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Page);
        CheckedDocument checked = CheckDocument(art, Reading(SourceFormat::Ansi, c.Page, true));
        ASSERT_TRUE(checked.Made);
        ExpectFindings(Findings(checked), c.Findings);
        const auto run = Simulate(std::move(checked.Loaded), "");
        for (size_t r = 0; r < c.Rows.size(); ++r) EXPECT_EQ(run->RowUtf8(static_cast<int>(r) + 1), c.Rows[r]);
    }
}

TEST(Glyphs, AnsiArtLettersACodePageLacksShowAsQuestionMarks) {
    const std::vector<uint8_t> art = InCodePage("caf\xC3\xA9 \xC3\xA9", Cp437);
    CheckedDocument checked = CheckDocument(art, Reading(SourceFormat::Ansi, 866, true));
    ExpectFindings(Findings(checked), {{1, 4, W, {"code page 866 has no é (byte 82h", "drawn as ?, here and once more"}}});
    const auto run = Simulate(std::move(checked.Loaded), "");
    EXPECT_EQ(run->RowUtf8(1), "caf? ?");
}

// Art whose code page --encoding names is taken as it is: no glyph changes,
// and check warns where its bytes look like code page 437's frames.
TEST(Glyphs, AnsiArtInTheCodePageEncodingNamesIsTakenAsItIs) {
    CheckedDocument checked = CheckDocument(InCodePage("╒═╕", Cp437), Reading(SourceFormat::Ansi, 850, false));
    const std::vector<Finding> findings = Findings(checked);
    ASSERT_FALSE(findings.empty());
    EXPECT_NE(findings.front().Message.find("byte D5h is ı in code page 850"), std::string::npos) << Listed(findings);
    const auto run = Simulate(std::move(checked.Loaded), "");
    EXPECT_EQ(run->RowUtf8(1), "ı═©");
}

// check on documents whose bytes show another glyph than the author meant, and on those that do not.
TEST(Glyphs, CheckWarnsOfBytesThatShowAnotherGlyphThanMeant) {
    // 437's ╟ (C7h, Ã in 850) between two ║ joins them from above and below
    // both; its ╨ (D0h, ð in 850) under a ║ with nothing beside it may be a
    // letter over a frame.
    const std::string frame437 = "~1E╒══╕~07\r\n│ab│\r\n╞══╡\r\n║\r\n╟\r\n║\r\n╨\r\n╘══╛\r\n";
    // In 850, À (B7h) is 437's ╖, which reaches down to the ┤ under it, and
    // nowhere else.
    const std::string french = "Deutsch: À Noël\n╔═╦╗ ║│ ├┼┤\n";
    const std::string czech =
        "ĎÁBLICKÝ ŮŘAD\n"
        "═════════════\n"
        "┌────────┬─────────┐\n"
        "│Ďáblice │ ŇÍ ĚŠ   │\n"
        "├────────┼─────────┤\n"
        "│ věc    │ DŮM Ţ   │\n"
        "└────────┴─────────┘\n"
        "ěščřžýáíéůú Ăă Şş Żż Đđ Ëë Îî\n"
        "────\n"
        "ěĎŇ\n";
    const struct {
        const char* Name;
        uint16_t Page;
        std::vector<uint8_t> Bytes;
        bool Utf8;
        std::vector<Expected> Findings;
    } cases[] = {
        {"a frame of code page 437's mixed lines, read in 850", 850, InCodePage(frame437, Cp437), false,
         {{1, 4, W, {"byte D5h is ı in code page 850", "among line drawing", "437's ╒", "its nearest is ┌ (DAh)"}},
          {1, 4, I, {"--encoding cp437"}},
          {1, 7, W, {"byte B8h is ©", "┐ (BFh)"}},
          {3, 1, W, {"byte C6h is ã", "╞", "├ (C3h)"}},
          {3, 4, W, {"byte B5h is Á", "╡"}},
          {5, 1, W, {"byte C7h is Ã", "╟", "╟, and its nearest is ├ (C3h)"}},
          {8, 1, W, {"byte D4h is È", "╘"}},
          {8, 4, W, {"byte BEh is ¥", "╛"}}}},
        {"half blocks beside blocks, read in 852", 852, {0xDB, 0xDD, 0xDE, 0xDB, ' ', 'D', 0xDE, 'M'}, false,
         {{1, 2, W, {"byte DDh is Ţ in code page 852", "among blocks", "437's ▌", "▒ (B1h)"}},
          {1, 2, I, {"code page 437"}},
          {1, 3, W, {"byte DEh is Ů", "▐"}}}},
        {"the bytes code page 857 leaves unassigned", 857, {'a', 0xD5, 'b', 0xE7, 'c', 0xF2}, false,
         {{1, 2, W, {"byte D5h has no glyph in code page 857 and shows blank", "437's ╒ is meant", "┌ (DAh)"}},
          {1, 4, W, {"byte E7h has no glyph"}},
          {1, 6, W, {"byte F2h has no glyph", "437's ≥ is meant", "its nearest is >"}}}},
        {"code page 437's frame read in 866, which has the same box drawing", 866, InCodePage("╒══╕\n╘══╛\n", Cp437),
         false, {}},
        {"a Czech text with a table and rules, in 852", 852, Bytes(czech), true, {}},
        {"a letter of 850 over a frame it meets at one arm", 850, Bytes(french), true, {}},
        {"a UTF-8 frame of glyphs 850 lacks: drawn with its nearest, a note each", 850, Bytes("╒══╕\n"), true,
         {{1, 1, I, {"no code page 850 form", "written as '┌'"}}, {1, 4, I, {"no code page 850 form", "'┐'"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectFindings(Findings(CheckDocument(c.Bytes, Reading(SourceFormat::Text, c.Page, c.Utf8))), c.Findings);
    }
}

}  // namespace
}  // namespace selfshow::testing
