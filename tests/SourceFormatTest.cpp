// Markdown and ANSI art sources: each construct and each sequence against the
// screen it gives on the model PC, the findings check reports at the source's
// own places, and the text the converters write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "fuzz/CutReading.h"
#include "tests/TestFiles.h"
#include "tests/ViewerHarness.h"
#include "tool/lint/DocumentCheck.h"
#include "tool/sources/Encoding.h"
#include "tool/sources/MarkdownPalette.h"
#include "tool/sources/SourceConversion.h"

namespace selfshow::testing {
namespace {

namespace Palette = MarkdownPalette;

// Only the format is set and the other settings keep their defaults; a test that needs code page
// bytes turns Utf8 off afterwards.
BuildSettings Reading(SourceFormat format) {
    BuildSettings settings;
    settings.Reading.From = format;
    return settings;
}

CheckedDocument Checked(const std::string& source, SourceFormat format, LinkAddresses links = LinkAddresses::Numbered) {
    BuildSettings settings = Reading(format);
    settings.Links = links;
    return CheckDocument(std::vector<uint8_t>(source.begin(), source.end()), settings);
}

std::unique_ptr<Run> Shown(const std::string& source, SourceFormat format, const std::string& keys = "",
                           LinkAddresses links = LinkAddresses::Numbered) {
    CheckedDocument checked = Checked(source, format, links);
    EXPECT_TRUE(checked.Made);
    return Simulate(std::move(checked.Loaded), keys);
}

// Row and column count from 0 on the whole screen, with the title bar in row 0 and the status line
// in row 24. The attribute has the background in the high four bits and the foreground in the low
// four: 0x1E is yellow on blue.
struct Cell {
    int Row, Column;
    uint8_t Attribute;
};

struct ScreenCase {
    const char* Construct;
    std::string Source;
    std::vector<std::pair<int, std::string>> Rows;  // rows as they must read, trailing blanks left out
    std::vector<Cell> Cells = {};                    // attributes that must stand in these cells
    const char* Keys = "";
    LinkAddresses Links = LinkAddresses::Numbered;
};

void ExpectScreen(const ScreenCase& c, SourceFormat format) {
    SCOPED_TRACE(c.Construct);
    const auto run = Shown(c.Source, format, c.Keys, c.Links);
    for (const auto& [row, text] : c.Rows) EXPECT_EQ(run->RowUtf8(row), text) << "row " << row;
    for (const Cell& cell : c.Cells)
        EXPECT_EQ(run->Pc.AttrAt(cell.Row, cell.Column), cell.Attribute) << "row " << cell.Row << ", column " << cell.Column;
}

// A box-drawing character takes three bytes in UTF-8, so the string constructor that repeats a
// single char cannot build these lines.
std::string Repeated(const char* text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

// A text without sections starts on row 2, under the blank line that carries the bar codes.
const ScreenCase MarkdownScreens[] = {
    {"level-1 heading: the title bar, a double rule",
     "# Field notes\n",
     {{2, "  Field notes"}, {3, "  ════════════════════════════════════════════════════════════════════════════"}},
     {{2, 2, Palette::Heading}, {3, 2, Palette::Rule}, {0, 40, 0x70}}},
    {"the title bar holds the first level-1 heading, centred",
     "# Field notes\n", {{0, "                                  Field notes"}}},
    {"front matter gives the title and keeps the lines after it",
     "---\ntitle: \"From the front\"\n---\nText\n", {{0, "                                 From the front"}, {2, "  Text"}}},
    {"emphasis, strong, inline code and strikethrough",
     "a *b* **c** `d` ~~e~~\n",
     {{2, "  a b c d e"}},
     {{2, 2, Palette::Text}, {2, 4, Palette::Emphasis}, {2, 6, Palette::Strong}, {2, 8, Palette::InlineCode},
      {2, 10, Palette::Struck}, {2, 11, Palette::Text}}},
    {"paragraphs wrap at column 78 between words",
     "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp qqqq rrrr\n",
     {{2, "  aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo"},
      {3, "  pppp qqqq rrrr"}}},
    {"a word longer than the line is cut at its end",
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n",
     {{2, "  xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}, {3, "  xxxxxxxxxxxxxxxx"}}},
    {"a hard break is kept, a soft one is a space", "one  \ntwo\nthree\n", {{2, "  one"}, {3, "  two three"}}},
    {"a tilde is a tilde, whatever follows it", "~1E ~/Q ~#1 ~~x\n", {{2, "  ~1E ~/Q ~#1 ~~x"}}, {{2, 2, Palette::Text}}},
    {"typographic characters in their plain form",
     "\xE2\x80\x9CIt\xE2\x80\x99s\xE2\x80\x9D \xE2\x80\x94 so\xE2\x80\xA6\n", {{2, "  \"It's\" - so..."}}},
    {"a block quote with its bar", "> quoted\n> text\n", {{2, "  │ quoted text"}},
     {{2, 2, Palette::QuoteBar}, {2, 4, Palette::Quote}}},
    {"bullets by depth, nested lists indented", "- one\n  - two\n    - three\n- four\n",
     {{2, "  ■ one"}, {3, "    ∙ two"}, {4, "      - three"}, {5, "  ■ four"}}, {{2, 2, Palette::Bullet}}},
    {"ordered lists numbered from the source's first number", "7. seven\n8. eight\n1) one\n",
     {{2, "  7. seven"}, {3, "  8. eight"}, {5, "  1) one"}}},
    {"task lists marked", "- [x] done\n- [ ] to do\n", {{2, "  [√] done"}, {3, "  [ ] to do"}}},
    {"a loose list keeps a blank line between items", "- a\n\n- b\n", {{2, "  ■ a"}, {3, ""}, {4, "  ■ b"}}},
    {"a list item's second line under its text",
     "- aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp\n",
     {{2, "  ■ aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo"}, {3, "    pppp"}}},
    {"a code block in its own background, tabs expanded, never wrapped",
     "```\nif\tx\ncccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc\n```\nafter\n",
     {{2, ""}, {3, "   if      x"}, {4, "   " + std::string(77, 'c')},
      {5, ""}, {7, "  after"}},
     {{2, 2, Palette::CodeBlock}, {2, 77, Palette::CodeBlock}, {3, 40, Palette::CodeBlock}, {3, 78, Palette::Text}}},
    {"a table with box-drawing borders, aligned as the delimiter row says",
     "| Left | Mid | Right |\n|:-----|:---:|------:|\n| a | b | c |\n| long one | x | 12 |\n",
     {{2, "  ┌──────────┬─────┬───────┐"},
      {3, "  │ Left     │ Mid │ Right │"},
      {4, "  ├──────────┼─────┼───────┤"},
      {5, "  │ a        │  b  │     c │"},
      {6, "  │ long one │  x  │    12 │"},
      {7, "  └──────────┴─────┴───────┘"}},
     {{3, 4, Palette::TableHeading}, {2, 2, Palette::TableRule}, {5, 4, Palette::Text}}},
    {"a table wider than the text has its cells wrapped",
     "| Name | What it does |\n|---|---|\n| one | aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff ggggggggg "
     "hhhhhhhhh |\n",
     {{2, "  ┌──────┬" + Repeated("─", 67) + "┐"},
      {5, "  │ one  │ aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff       │"},
      {6, "  │      │ ggggggggg hhhhhhhhh" + std::string(47, ' ') + "│"},
      {7, "  └──────┴" + Repeated("─", 67) + "┘"}}},
    {"a link numbered, its address listed at the end of its section; an autolink once; a place in the text as its text",
     "## One\n\n[the site](https://example.org/x) <https://example.org> [below](#usage) [again](https://example.org/x)\n"
     "[a page](https://example.org/y)\n\n## Two\n\n[there](https://example.org/z)\n",
     {{9, "  the site[1] https://example.org below again[1] a page[2]"}, {11, "  [1] https://example.org/x"},
      {12, "  [2] https://example.org/y"}, {13, ""}, {14, "  Two"}, {17, "  there[1]"}, {19, "  [1] https://example.org/z"}},
     {{9, 2, Palette::Link}, {9, 10, Palette::Address}, {11, 2, Palette::Address}}},
    {"--links after: the address behind its text, once where the text is the address",
     "[site](https://example.org/x) [https://example.org/](https://example.org) [me](mailto:me@example.org)\n",
     {{2, "  site <https://example.org/x> https://example.org/ me <mailto:me@example.org>"}},
     {{2, 2, Palette::Link}, {2, 7, Palette::Address}}, "", LinkAddresses::After},
    {"--links none: the text alone", "[the site](https://example.org/x) and more\n", {{2, "  the site and more"}, {3, ""}},
     {}, "", LinkAddresses::Hidden},
    {"a row of badges: their alt texts on one line, no addresses",
     "[![Build Status](https://ci.example.org/b.svg)](https://ci.example.org)\n"
     "[![codecov](https://cov.example.org/c.svg)](https://cov.example.org) ![License: MIT](l.svg)\n\nText\n",
     {{2, "  Build Status │ codecov │ License: MIT"}, {3, ""}, {4, "  Text"}, {5, ""}},
     {{2, 2, Palette::Image}, {2, 15, Palette::Rule}}},
    {"a table cell's link numbered",
     "| Library | Version |\n|---|---|\n| [zlib](https://www.zlib.net/) | 1.2.11 |\n",
     {{5, "  │ zlib[1] │ 1.2.11  │"}, {8, "  [1] https://www.zlib.net/"}}},
    {"an image as its alt text", "![a diagram](d.png)\n", {{2, "  [image: a diagram]"}}, {{2, 2, Palette::Image}}},
    {"a thematic break across the screen", "a\n\n***\n",
     {{4, "────────────────────────────────────────────────────────────────────────────────"}},
     {{4, 0, Palette::Rule}, {4, 79, Palette::Rule}}},
    {"HTML: a block's text without its tags, <br> a break, comments gone",
     "<div align=\"center\">\n<b>Bold</b> words <!-- hidden -->\n</div>\n\nx<br>y <span>z</span>\n",
     {{2, "  Bold words"}, {4, "  x"}, {5, "  y z"}}},
    {"a selfshow block is document source, passed through",
     "```selfshow\n~1Ecoloured ~~ tilde\n```\n", {{2, "coloured ~ tilde"}}, {{2, 0, 0x1E}}},
    {"level-2 headings are the sections: a contents block, labels on F1 to F9",
     "# Guide\n\nIntro\n\n## Install\n\nSteps\n\n## Use\n\nKeys\n",
     {{0, "                                     Guide"}, {2, "  Contents"}, {3, "    F1  Install"}, {4, "    F2  Use"},
      {24, "F1-F2=Sections F10=Contents Esc=Quit F=Find C=Next PgUp PgDn   Row=0001,Col=001"}},
     {{3, 4, Palette::Key}, {3, 8, Palette::Text}}},
    {"F2 goes to the second section", "## Install\n\nSteps\n\n## Use\n\nKeys\n", {{1, "  Use"}, {2, "  ──────────────"
     "──────────────────────────────────────────────────────────────"}}, {{1, 2, Palette::Subheading}}, "F2"},
    {"F10 comes back to the contents", "## Install\n\nSteps\n\n## Use\n\nKeys\n", {{1, "  Contents"}}, {}, "F2 F10"},
    {"a code block's panel is as wide as its widest line and a blank either side",
     "```\nab\nabcd\n```\n",
     {{2, ""}, {3, "   ab"}, {4, "   abcd"}},
     {{3, 2, Palette::CodeBlock}, {3, 7, Palette::CodeBlock}, {3, 8, Palette::Text}, {5, 7, Palette::CodeBlock}}},
    {"a table's columns keep their longest words whole, the long cells wrapped",
     "| Range | Use |\n|---|---|\n| 2147483648...4294967294 | " + Repeated("word ", 12) + "|\n| 0...999 | " +
         Repeated("more ", 14) + "|\n",
     {{2, "  ┌─────────────────────────┬" + Repeated("─", 48) + "┐"},
      {5, "  │ 2147483648...4294967294 │ " + Repeated("word ", 8) + "word" + std::string(3, ' ') + "│"},
      {6, "  │                         │ word word word" + std::string(33, ' ') + "│"}}},
    {"sections past the ninth are listed with the line N goes to",
     Repeated("## Part\n\nText\n\n", 10) + "## Last\n",
     {{11, "    F9    Part"}, {12, "    N 60  Part"}, {13, "    N 65  Last"}}},
    {"N and a listed line number reach the tenth section", Repeated("## Part\n\nText\n\n", 9) + "## Tenth\n",
     {{1, "  Tenth"}}, {}, "\"N59\" Enter"},
    {"without level 2, level-1 headings are the sections", "# One\n\n# Two\n", {{3, "    F1  One"}, {4, "    F2  Two"}}},
};

// Text runs from column 2 to column 77, which leaves 76 columns. Fifteen words of four letters
// with their blanks take 74, so the sixteenth wraps. In a list item the text starts at column 4
// and the same fifteen words fill the 74 columns left exactly. A tab in a code block counts from
// the start of the code, not of the screen: "if" and a tab put the x 8 columns after the i.
TEST(MarkdownSource, EachConstructGivesItsScreen) {
    // After a jump the section's heading stands in row 1, directly under the title bar. Without
    // keys the text starts in row 2, so the cases with F2 and F10 expect their rows one higher.
    for (const ScreenCase& c : MarkdownScreens) ExpectScreen(c, SourceFormat::Markdown);
}

// Exactly nine sections: every one on an F key, the ninth the contents' last
// line, none listed by line number, and F9 goes to the ninth.
TEST(MarkdownSource, NineSectionsAreAllOnFKeys) {
    const char* names[] = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
    std::string source = "# Nine\n\n";
    for (const char* name : names) source += std::string("## ") + name + "\n\nText of " + name + "\n\n";
    const auto contents = Shown(source, SourceFormat::Markdown);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(contents->RowUtf8(3 + k), "    F" + std::to_string(k + 1) + "  " + names[k]) << "section " << k + 1;
    EXPECT_EQ(contents->RowUtf8(12), "");
    EXPECT_EQ(contents->RowUtf8(24).substr(0, 15), "F1-F9=Sections ");
    const auto ninth = Shown(source, SourceFormat::Markdown, "F9");
    EXPECT_EQ(ninth->RowUtf8(1), "  Nine");
    EXPECT_EQ(ninth->RowUtf8(4), "  Text of Nine");
    const auto eighth = Shown(source, SourceFormat::Markdown, "F8");
    EXPECT_EQ(eighth->RowUtf8(1), "  Eight");
}

struct PlaceCase {
    std::string Source;
    uint32_t Line, Column;
    Severity Level;
    const char* Says;
};

// What check reports on Markdown, at the Markdown's own lines and columns.
const PlaceCase MarkdownPlaces[] = {
    {"A snowman \xE2\x98\x83 here\n", 1, 11, Severity::Info, "U+2603"},
    {"A private one \xEE\x80\x80 here\n", 1, 15, Severity::Warning, "U+E000"},
    {"Text\n\n- item with **a snowman \xE2\x98\x83**\n", 3, 25, Severity::Info, "U+2603"},
    {"```\ncode \xEE\x80\x80\n```\n", 2, 6, Severity::Warning, "U+E000"},
    {"Names: Jo\xC3\xA3o and \xD0\x96\xD0\xB0\n", 1, 17, Severity::Warning, "written as 'Z', its transliteration"},
    {"caf\xC3\xA9 \xFF\n", 1, 6, Severity::Error, "not UTF-8"},
    {"It\xE2\x80\x99s\n", 1, 3, Severity::Info, "written as '''"},
    {"Text\n\n```selfshow\nfine\n~/u\n```\n", 5, 1, Severity::Error, "~/u"},
    {"a <span>b</span>\n", 1, 3, Severity::Info, "HTML"},
    {"x\n\n|a|b|c|d|e|f|g|h|i|j|\n|-|-|-|-|-|-|-|-|-|-|\n|column|column|column|column|column|column|column|column|column|"
     "column|\n",
     3, 1, Severity::Warning, "Right"},
    {"## 1\n## 2\n## 3\n## 4\n## 5\n## 6\n## 7\n## 8\n## 9\n## Ten\n## Eleven\n", 10, 1, Severity::Info,
     "2 sections past the ninth have no F key"},
    {"|a|b|\n|-|-|\n|" + Repeated("x", 80) + "|y|\n", 1, 1, Severity::Info, "column 1 of this table has a word of 80"},
};

TEST(MarkdownSource, CheckReportsAtTheMarkdownPlaces) {
    for (const PlaceCase& c : MarkdownPlaces) {
        SCOPED_TRACE(c.Source);
        const CheckedDocument checked = Checked(c.Source, SourceFormat::Markdown);
        // One finding must match in all four points together. Further findings are allowed,
        // because a source may give rise to more than the one its case is about.
        bool found = false;
        for (const Finding& f : checked.Findings)
            found = found || (f.Line == c.Line && f.Column == c.Column && f.Level == c.Level &&
                              f.Message.find(c.Says) != std::string::npos);
        // Lists what was reported instead, so a failure shows at once whether the place, the level
        // or the wording differs.
        std::string all;
        for (const Finding& f : checked.Findings)
            all += std::to_string(f.Line) + ":" + std::to_string(f.Column) + " " + SeverityName(f.Level) + " " + f.Message + "\n";
        EXPECT_TRUE(found) << all;
    }
}

// READMEs of the shapes real projects ship (tests/readmes), built as a file's
// name gives them and read by their F keys.
TEST(MarkdownSource, ReadmesOfEachShapeReadByTheirKeys) {
    const struct {
        const char* File;
        const char* Keys;
        std::vector<std::pair<int, std::string>> Rows;
    } cases[] = {
        {"own-contents.md", "", {{0, "                                      Tool"}, {5, "  CI │ License: MIT"},
                                 {7, "  Table of Contents"}, {10, "  ■ F1 Install"}, {11, "  ■ F2 Usage"},
                                 {12, "    ∙ Options"}, {13, "  ■ F3 FAQ & Help"},
                                 {24, "F1-F3=Sections F10=Contents Esc=Quit F=Find C=Next PgUp PgDn   Row=0001,Col=001"}}},
        {"own-contents.md", "F3", {{1, "  FAQ & Help"}}},
        {"own-contents.md", "F3 F10", {{1, "  Table of Contents"}}},
        {"badges.md", "", {{0, "                                   Gizmo logo"}, {3, "    F1  Building"},
                           {6, "  Build Status │ Coverage │ Licence: BSD"},
                           {8, "  Gizmo squeezes bytes. See the format[1] and the mailing list[2]."},
                           {10, "  [1] doc/format.md"}, {11, "  [2] https://lists.example.org/gizmo"}}},
        {"badges.md", "F2", {{1, "  Licence"}, {4, "  BSD, as LICENSE says."}, {5, ""}}},
        {"many-sections.md", "", {{11, "    F9    Version 1.4"}, {12, "    N 64  Version 1.3"}, {14, "    N 74  Version 1.1"},
                                  {24, "F1-F9=Sections F10=Contents Esc=Quit F=Find C=Next PgUp PgDn   Row=0001,Col=001"}}},
        {"many-sections.md", "F9", {{1, "  Version 1.4"}}},
        {"many-sections.md", "\"N64\" Enter", {{1, "  Version 1.3"}}},
        {"wide-table.md", "F1", {{4, "  ┌─────────────────────────┬──────────────────────┬─────────────────────────┐"},
                                 {12, "  │ 2147483648...4294967294 │ container and        │ never written to the    │"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " " + c.Keys);
        const std::string path = std::string(SELFSHOW_SOURCE_DIR) + "/tests/readmes/" + c.File;
        std::ifstream in(path, std::ios::binary);
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        BuildSettings settings = Reading(SourceFormatFor(path, SourceFormat::ByName));
        settings.SourceName = SourceNameOf(path);
        CheckedDocument checked = CheckDocument(std::vector<uint8_t>(source.begin(), source.end()), settings);
        ASSERT_TRUE(checked.Made);
        const auto run = Simulate(std::move(checked.Loaded), c.Keys);
        for (const auto& [row, text] : c.Rows) EXPECT_EQ(run->RowUtf8(row), text) << "row " << row;
    }
}

// A contents of the document's own past nine entries: the rest show the line N goes to.
TEST(MarkdownSource, AnOwnContentsPastNineEntriesShowsTheirLines) {
    std::string source = "# Many\n\n";
    for (int i = 1; i <= 11; ++i) source += "- [Part " + std::to_string(i) + "](#part-" + std::to_string(i) + ")\n";
    for (int i = 1; i <= 11; ++i) source += "\n## Part " + std::to_string(i) + "\n\nText.\n";
    const auto run = Shown(source, SourceFormat::Markdown);
    EXPECT_EQ(run->RowUtf8(13), "  ■ F9 Part 9");
    EXPECT_EQ(run->RowUtf8(14), "  ■ N 62 Part 10");
    EXPECT_EQ(run->RowUtf8(15), "  ■ N 67 Part 11");
    EXPECT_EQ(Shown(source, SourceFormat::Markdown, "\"N62\" Enter")->RowUtf8(1), "  Part 10");
    EXPECT_EQ(Shown(source, SourceFormat::Markdown, "\"N67\" Enter")->RowUtf8(1), "  Part 11");
}

// The title bar takes the best the source has, and check says which it took.
TEST(SourceTitle, TheBestSourceOfATitleIsTakenAndNamed) {
    const struct {
        const char* Source;
        SourceFormat Format;
        const char* Name;   // the file's name; empty for a pipe
        const char* Title;  // the title bar, without its centring
        const char* Says;   // the note that names it
    } cases[] = {
        {"---\ntitle: Front\n---\n# Heading\n", SourceFormat::Markdown, "a.md", "Front", "front matter"},
        {"## Second\n\n# First\n", SourceFormat::Markdown, "a.md", "First", "first level-1 heading"},
        {"Intro\n\n### Minor\n\n## Later\n", SourceFormat::Markdown, "a.md", "Minor", "first heading"},
        {"<p align=\"center\">\n<h1><img src=\"l.png\"> Logo <b>Name</b></h1>\n</p>\n\n## Use\n",
         SourceFormat::Markdown, "a.md", "Logo Name", "HTML block"},
        {"Just text\n", SourceFormat::Markdown, "notes.md", "notes.md", "file's name"},
        {"Just text\n", SourceFormat::Markdown, "", "", "title bar is blank"},
        {"Art", SourceFormat::Ansi, "sun.ans", "sun.ans", "file's name"},
        {"Art", SourceFormat::Ansi, "", "", "title bar is blank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Source);
        BuildSettings settings = Reading(c.Format);
        settings.SourceName = c.Name;
        CheckedDocument checked = CheckDocument(std::vector<uint8_t>(c.Source, c.Source + std::strlen(c.Source)), settings);
        bool named = false;
        for (const Finding& f : checked.Findings)
            named = named || (f.Level == Severity::Info && f.Message.find(c.Says) != std::string::npos &&
                              f.Message.find("title bar") != std::string::npos);
        EXPECT_TRUE(named);
        const auto run = Simulate(std::move(checked.Loaded), "");
        std::string title = run->RowUtf8(0);
        title.erase(0, title.find_first_not_of(' '));
        EXPECT_EQ(title, c.Title);
    }
}

// No character stops a Markdown source: one without a form anywhere is a "?"
// with a warning, an emoji is left out, a letter of another script is spelt in Latin.
TEST(MarkdownSource, ACharacterWithoutAFormIsShownAsAQuestionMark) {
    const std::string source = "snow \xEE\x80\x80 \xE2\x98\x83 \xD0\x96\n";
    const CheckedDocument checked = Checked(source, SourceFormat::Markdown);
    EXPECT_TRUE(checked.Made);
    EXPECT_FALSE(HasErrors(checked.Findings));
    const auto run = Shown(source, SourceFormat::Markdown);
    EXPECT_EQ(run->RowUtf8(2), "  snow ? Z");
}

// On a monochrome display (mode 7) a cell is dark when its foreground is black
// and it is not black on grey (reverse): no cell of a Markdown document is.
TEST(MarkdownSource, EveryCellReadsInMode7) {
    std::ifstream in(std::string(SELFSHOW_SOURCE_DIR) + "/samples/readme.md", std::ios::binary);
    // The extra parentheses around the first argument keep the line from being read as the
    // declaration of a function.
    const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each key string starts from a fresh run and shows another part of the sample: its beginning,
    // the places its F keys lead to, and its end.
    for (const char* keys : {"", "F1", "F2", "F3", "F4", "F5", "End"}) {
        // Checked again for each key string, because the loaded document is moved into the run.
        CheckedDocument checked = Checked(sample, SourceFormat::Markdown);
        RunOptions mono;
        mono.Mode = 7;
        const auto run = Simulate(std::move(checked.Loaded), keys, mono);
        // Rows 1 to 23 only: the title bar and the status line are not part of the document's
        // text.
        for (int r = 1; r + 1 < ScreenRows; ++r)
            for (int c = 0; c < ScreenColumns; ++c) {
                const uint8_t a = run->Pc.AttrAt(r, c);
                // The first test takes the three colour bits of the foreground and ignores
                // intensity, so 0x08 counts as black too. The second leaves out blinking and
                // intensity, so 0x70 and 0xF0 both pass as reverse. For example, 0x10 is dark,
                // since its foreground bits are 0 and it is not black on grey, while 0x1F is not.
                const bool dark = (a & 0x07) == 0 && (a & 0x77) != 0x70;
                // A dark cell that holds a blank is accepted, as there is nothing in it to read.
                EXPECT_FALSE(dark && run->Pc.CharAt(r, c) != ' ') << keys << ": row " << r << ", column " << c;
            }
    }
}

TEST(MarkdownSource, ACodePage437SourceKeepsItsLines) {
    BuildSettings settings = Reading(SourceFormat::Markdown);
    // Byte 82h alone is no valid UTF-8, but in code page 437 it is é, and DBh is the full block.
    settings.Reading.Utf8 = false;
    const std::string source = "# Caf\x82\n\n- \xDB one\n- two\n";
    CheckedDocument checked = CheckDocument(std::vector<uint8_t>(source.begin(), source.end()), settings);
    ASSERT_TRUE(checked.Made);
    const auto run = Simulate(std::move(checked.Loaded), "");
    EXPECT_EQ(run->RowUtf8(2), "  Café");
    // The first sign is the bullet made from the list's dash, the second is the source's own DBh
    // byte. The heading in row 2 is followed by its rule and a blank line, which puts the list in
    // row 5.
    EXPECT_EQ(run->RowUtf8(5), "  ■ █ one");
    EXPECT_EQ(run->RowUtf8(6), "  ■ two");
}

// A column far along a line, past many characters of more than one byte,
// counts the characters.
TEST(MarkdownSource, AFindingFarAlongALineHasItsCharacterColumn) {
    for (size_t before : {size_t{10}, size_t{63}, size_t{64}, size_t{200}}) {
        SCOPED_TRACE(before);
        const std::string source = "x\n" + Repeated("\xC3\xA9", before) + " \xE2\x98\x83\n";
        const CheckedDocument checked = Checked(source, SourceFormat::Markdown);
        const auto snowman = std::find_if(checked.Findings.begin(), checked.Findings.end(),
                                          [](const Finding& f) { return f.Message.find("U+2603") != std::string::npos; });
        ASSERT_NE(snowman, checked.Findings.end());
        EXPECT_EQ(snowman->Line, 2u);
        EXPECT_EQ(snowman->Column, before + 2);
    }
}

// Nesting as deep as a source can make it: converted with the indent the
// layout allows, the text at the bottom kept, and no overflow on the way.
TEST(MarkdownSource, NestingOfAHundredThousandLevelsIsConverted) {
    constexpr size_t Depth = 100000;
    const struct {
        const char* Nesting;
        std::string Source;
        std::string Line;  // the line that holds the deepest text, its codes left out
    } cases[] = {
        {"quotes", Repeated(">", Depth) + " deep\n", "  " + Repeated("\xB3 ", 20) + "deep"},
        {"lists", Repeated("- ", Depth) + "deep\n", "  " + Repeated("\xFE \xF9 - ", 6) + "\xFE \xF9 deep"},
        // Brackets beyond cmark's own limit stay text; the innermost link is one.
        {"links", Repeated("[", Depth) + "deep" + Repeated("](x)", Depth) + "\n", "  " + Repeated("[", 59) + "deep"},
        {"emphasis", Repeated("*", Depth) + "deep" + Repeated("*", Depth) + "\n", "  deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Nesting);
        ConvertedSource converted;
        ConvertSource(std::vector<uint8_t>(c.Source.begin(), c.Source.end()), Reading(SourceFormat::Markdown), converted);
        ASSERT_TRUE(converted.Made);
        const std::vector<uint8_t> plain = PlainText(converted.Text);
        const std::string text(plain.begin(), plain.end());
        const size_t deep = text.find("deep");
        ASSERT_NE(deep, std::string::npos);
        const size_t line = text.rfind('\n', deep) + 1;
        EXPECT_EQ(text.substr(line, deep + 4 - line), c.Line);
    }
}

// The converted text builds into the same document: convert's output is a source of its own.
TEST(MarkdownSource, TheConvertedTextBuildsTheSameScreens) {
    // The source has tildes both in inline code and in plain text. In document source a tilde
    // starts a code, so the converter has to write them in a form that reads back as plain tildes;
    // otherwise the two screens would differ.
    const std::string source = "# T\n\n## A\n\n*x* `~1E` ~ y\n\n| a |\n|---|\n| b |\n";
    ConvertedSource converted;
    ConvertSource(std::vector<uint8_t>(source.begin(), source.end()), Reading(SourceFormat::Markdown), converted);
    ASSERT_TRUE(converted.Made);
    // The F keys are tried as well as the first screen, because the jumps and their labels must
    // survive the way through the text too.
    for (const char* keys : {"", "F1", "F10"}) {
        const auto fromMarkdown = Shown(source, SourceFormat::Markdown, keys);
        BuildSettings asStored = Reading(SourceFormat::Text);
        // The converted text holds code page bytes, so it must not be decoded as UTF-8 a second
        // time.
        asStored.Reading.Utf8 = false;
        CheckedDocument stored = CheckDocument(converted.Text, asStored);
        const auto fromText = Simulate(std::move(stored.Loaded), keys);
        // Compares the characters of all rows, title bar and status line included; colours are not
        // compared here.
        for (int r = 0; r < ScreenRows; ++r) EXPECT_EQ(fromMarkdown->Row(r), fromText->Row(r)) << keys << " row " << r;
    }
}

// The name decides only when the format is left to it; a format that is given wins even against a
// telling name. Endings are matched without regard to case, and a file called just "md" has no
// ending, so it is plain text.
TEST(SourceFormat, ToldByTheNameUnlessGiven) {
    const struct {
        const char* Path;
        SourceFormat Given, Expected;
    } cases[] = {
        {"README.md", SourceFormat::ByName, SourceFormat::Markdown},
        {"notes.markdown", SourceFormat::ByName, SourceFormat::Markdown},
        {"NOTES.MD", SourceFormat::ByName, SourceFormat::Markdown},
        {"logo.ans", SourceFormat::ByName, SourceFormat::Ansi},
        {"LOGO.ANS", SourceFormat::ByName, SourceFormat::Ansi},
        {"notes.txt", SourceFormat::ByName, SourceFormat::Text},
        {"md", SourceFormat::ByName, SourceFormat::Text},
        {"README.md", SourceFormat::Text, SourceFormat::Text},
        {"notes.txt", SourceFormat::Markdown, SourceFormat::Markdown},
        {"notes.txt", SourceFormat::Ansi, SourceFormat::Ansi},
    };
    for (const auto& c : cases) EXPECT_EQ(SourceFormatFor(c.Path, c.Given), c.Expected) << c.Path;
}

// ANSI art: the art's row 0 is the screen's row 1.
const ScreenCase AnsiScreens[] = {
    {"plain characters in grey on black", "AB", {{1, "AB"}}, {{1, 0, 0x07}, {2, 0, 0x07}}},
    {"SGR foreground, bold, background", "\x1B[31mA\x1B[1mB\x1B[44;33mC\x1B[0mD", {{1, "ABCD"}},
     {{1, 0, 0x04}, {1, 1, 0x0C}, {1, 2, 0x1E}, {1, 3, 0x07}}},
    {"blink sets bit 7; 25 and 22 take blink and bold back", "\x1B[5;1mA\x1B[25mB\x1B[22mC", {{1, "ABC"}},
     {{1, 0, 0x8F}, {1, 1, 0x0F}, {1, 2, 0x07}}},
    {"reverse and its end", "\x1B[7mA\x1B[27mB", {{1, "AB"}}, {{1, 0, 0x70}, {1, 1, 0x07}}},
    {"bright colours 90-97 and 100-107, defaults 39 and 49", "\x1B[92mA\x1B[104mB\x1B[39mC\x1B[49mD", {{1, "ABCD"}},
     {{1, 0, 0x0A}, {1, 1, 0x9A}, {1, 2, 0x97}, {1, 3, 0x07}}},
    {"cursor forward and back", "A\x1B[5CB\x1B[3DC", {{1, "A   C B"}}},
    {"cursor position, rows and columns from 1", "\x1B[3;10HX\x1B[1;1HY", {{1, "Y"}, {3, "         X"}}},
    {"cursor up and down", "A\x1B[2BB\x1B[1AC", {{1, "A"}, {2, "  C"}, {3, " B"}}},
    {"save and restore", "AB\x1B[sCD\x1B[uX", {{1, "ABXD"}}},
    {"CR and LF", "AB\r\nC\rD", {{1, "AB"}, {2, "D"}}},
    {"wrapping at 80 columns", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaZ",
     {{2, "Z"}}},
    {"the end-of-file byte ends the art", "A\x1A" "B", {{1, "A"}}},
    {"code page 437 bytes as their glyphs, a tilde as a tilde", "\xDB\xB1~1E", {{1, "█▒~1E"}}},
    {"UTF-8 art as UTF-8, heavy lines as the light ones", "\xE2\x96\x88\xE2\x94\x8F\xE2\x94\x81~", {{1, "█┌─~"}}},
    {"code page 437 bytes that are UTF-8 only by chance", "\xDB\xB1\xDB\xB1", {{1, "█▒█▒"}}},
    {"an unknown sequence is skipped", "\x1B[2JA\x1B[?7hB", {{1, "AB"}}},
};

// SGR numbers its colours in another order than the PC: 31 is red, which is 4 in an attribute, and
// 44 is a blue background, which is 1 in the high four bits. Bold adds 8 to the foreground, so
// bold 33 on 44 gives 0x1E. Cursor moves count from the cell after the last character: A leaves
// the cursor at column 1, five forward puts B at 6, and three back from 7 puts C at 4.
TEST(AnsiArtSource, EachSequenceGivesItsScreen) {
    for (const ScreenCase& c : AnsiScreens) ExpectScreen(c, SourceFormat::Ansi);
}

// Each SGR colour by number and the PC attribute it gives, written out rather
// than taken from the converter's table: the PC's colour order (blue 1, green
// 2, red 4) is not the terminal's (red 1, green 2, blue 4). A background of
// 100-107 is a bright one, bit 7 of the attribute.
struct SgrColour {
    int Code;
    uint8_t Attribute;
};
const SgrColour SgrColours[] = {
    {30, 0x00}, {31, 0x04}, {32, 0x02}, {33, 0x06}, {34, 0x01}, {35, 0x05}, {36, 0x03}, {37, 0x07},
    {90, 0x08}, {91, 0x0C}, {92, 0x0A}, {93, 0x0E}, {94, 0x09}, {95, 0x0D}, {96, 0x0B}, {97, 0x0F},
    {40, 0x07}, {41, 0x47}, {42, 0x27}, {43, 0x67}, {44, 0x17}, {45, 0x57}, {46, 0x37}, {47, 0x77},
    {100, 0x87}, {101, 0xC7}, {102, 0xA7}, {103, 0xE7}, {104, 0x97}, {105, 0xD7}, {106, 0xB7}, {107, 0xF7},
};

TEST(AnsiArtSource, EachSgrColourGivesItsPcAttribute) {
    for (const SgrColour& c : SgrColours) {
        const auto run = Shown("\x1B[" + std::to_string(c.Code) + "mX", SourceFormat::Ansi);
        EXPECT_EQ(run->RowUtf8(1), "X") << "SGR " << c.Code;
        EXPECT_EQ(run->Pc.AttrAt(1, 0), c.Attribute) << "SGR " << c.Code;
    }
}

// Appends a SAUCE record of 128 bytes to the art. Each replace swaps as many bytes as it writes,
// so the length and the later offsets stay put. The title field starts at 7 and the author at 42,
// so a title may have up to 35 characters before the author overwrites it. Unused bytes stay NUL.
std::string WithSauce(const std::string& art, const char* title, const char* author, uint16_t width, uint8_t flags) {
    std::string record(128, '\0');
    record.replace(0, 7, "SAUCE00");
    record.replace(7, std::strlen(title), title);
    record.replace(42, std::strlen(author), author);
    record[94] = 1;  // character data
    // The width is stored low byte first: 132 becomes 84h and 00h.
    record[96] = static_cast<char>(width & 0xFF);
    record[97] = static_cast<char>(width >> 8);
    record[105] = static_cast<char>(flags);
    // The end-of-file byte stands between art and record, so the record is not drawn as part of
    // the picture.
    return art + "\x1A" + record;
}

TEST(AnsiArtSource, TheSauceRecordGivesTheTitleBar) {
    const auto run = Shown(WithSauce("Art", "Sunrise", "Ada", 80, 0), SourceFormat::Ansi);
    // Title and author make 14 characters, which leaves 66 of the 80 columns, so 33 blanks stand
    // in front.
    EXPECT_EQ(run->RowUtf8(0), "                                 Sunrise by Ada");
    EXPECT_EQ(run->RowUtf8(1), "Art");
}

// What cannot be shown as the art asks is noted as information or a warning, not as an error, and
// the document is still made. Places are byte offsets from 0: in the case with two letters before
// the sequence, its escape byte is byte 2.
TEST(AnsiArtSource, CheckNotesWhatTheArtAsksForAndWhatIsSkipped) {
    const struct {
        std::string Art;
        Severity Level;
        const char* Says;
    } cases[] = {
        {WithSauce("A", "T", "", 80, 1), Severity::Info, "iCE colours"},
        {WithSauce("A", "T", "", 132, 0), Severity::Warning, "132 columns"},
        {"AB\x1B[2J", Severity::Warning, "byte 2"},
        {"\x1B[38;5;200mA", Severity::Warning, "colour parameter 38"},
        {"A\x1B[3", Severity::Warning, "unfinished"},
    };
    for (const auto& c : cases) {
        const CheckedDocument checked = Checked(c.Art, SourceFormat::Ansi);
        EXPECT_TRUE(checked.Made);
        EXPECT_FALSE(HasErrors(checked.Findings));
        bool found = false;
        // The level is compared along with the wording, so a note that turns into a warning fails
        // the case.
        for (const Finding& f : checked.Findings) found = found || (f.Level == c.Level && f.Message.find(c.Says) != std::string::npos);
        EXPECT_TRUE(found) << c.Says;
    }
}

// As few colour codes as give the same cells: one where the colour changes, none for a repeated SGR.
// Art's invisible cells and colour codes are no findings; its bright backgrounds, which blink, are one note.
TEST(AnsiArtSource, CheckSaysWhatTheViewerCannotShowNotWhatProseAvoids) {
    const CheckedDocument checked = Checked("\x1B[44;34m\xDB\xDB\x1B[0m\r\n\x1B[5;41mAB\x1B[0m\x1B[101mC\x1B[0m", SourceFormat::Ansi);
    ASSERT_TRUE(checked.Made);
    size_t notes = 0;
    for (const Finding& f : checked.Findings) {
        EXPECT_EQ(f.Message.find("colour code"), std::string::npos) << f.Message;
        notes += f.Message.find("3 cells have bit 7 set") != std::string::npos;
    }
    EXPECT_EQ(notes, 1u);
}

// As few colour codes as give the same cells: one where the colour changes, none for a repeated SGR.
TEST(AnsiArtSource, EachRowGetsTheFewestColourCodes) {
    // The expected texts open with one ~07, and a row that ends in another colour goes back to ~07
    // before its line end. In the first case the second SGR 31 changes nothing, so one ~04 covers
    // all three letters. In the second, bold is taken back before a character is drawn and leaves
    // no code. In the third, blanks still need their ~17, because their background shows.
    const struct {
        const char* Art;
        const char* Text;
    } cases[] = {
        {"\x1B[31mAA\x1B[31mA\x1B[0m", "~07~04AAA~07\r\n"},
        {"A\x1B[1m\x1B[0mB", "~07AB\r\n"},
        {"\x1B[44m  \x1B[0m\r\n\x1B[44mB", "~07~17  ~07\r\n~17B~07\r\n"},
    };
    for (const auto& c : cases) {
        ConvertedSource converted;
        // The length comes from strlen, which suits these cases as their art contains no NUL byte.
        ConvertSource(std::vector<uint8_t>(c.Art, c.Art + std::strlen(c.Art)), Reading(SourceFormat::Ansi), converted);
        EXPECT_EQ(std::string(converted.Text.begin(), converted.Text.end()), c.Text);
    }
}

// Whatever the source holds, no line a converter writes brings a code alive
// when the view cuts it sideways: read from every byte on, each line acts only
// where it does read from its start. Tildes come in every place: text at each
// shift across a cut, a heading (the title bar), front matter, ANSI art and a
// SAUCE title, before each byte that would join a tilde into a code.
TEST(ConvertedText, NoCutBringsACodeAlive) {
    std::vector<std::pair<std::string, SourceFormat>> sources;
    const std::string joining[] = {"/X{echo pwned}", "~/X{echo}", "1F", "#1", "{", "/H{t}"};
    for (const std::string& after : joining)
        for (size_t shift = 0; shift < 21; ++shift) {
            const std::string text = std::string(shift, 'A') + "~" + after;
            sources.push_back({text + "\n\n*" + text + "* `" + text + "`\n", SourceFormat::Markdown});
            sources.push_back({"# " + text + "\n\n## " + text + "\n", SourceFormat::Markdown});
            sources.push_back({"---\ntitle: " + text + "\n---\nx\n", SourceFormat::Markdown});
            sources.push_back({text + "\x1B[31m" + text + "\x1B[0m\r\n", SourceFormat::Ansi});
            if (text.size() <= 35) sources.push_back({WithSauce("Art", text.c_str(), "~#1", 80, 0), SourceFormat::Ansi});
        }
    for (const auto& [source, format] : sources) {
        ConvertedSource converted;
        ConvertSource(std::vector<uint8_t>(source.begin(), source.end()), Reading(format), converted);
        ASSERT_TRUE(converted.Made) << source;
        EXPECT_EQ(fuzzing::FirstCodeACutBringsAlive(converted.Text, [](size_t) { return false; }), "") << source;
        const CheckedDocument checked = Checked(source, format);
        EXPECT_FALSE(HasErrors(checked.Findings)) << source;
    }
}

// A line end written as a character reference would split the line outside
// the margin: it is a space, with a warning at its own column; ◙, whose byte
// ends a line, is a character without a form, at its column.
TEST(MarkdownSource, ALineEndHasNoFormInALine) {
    CheckedDocument checked = Checked("Some text &#10; more &#13; end \xE2\x97\x99 x\n", SourceFormat::Markdown);
    std::vector<std::pair<uint32_t, Severity>> told;
    for (const Finding& f : checked.Findings)
        if (f.Line == 1 && f.Column > 1) told.push_back({f.Column, f.Level});
    const std::vector<std::pair<uint32_t, Severity>> expected = {
        {11, Severity::Warning}, {18, Severity::Warning}, {24, Severity::Warning}};
    EXPECT_EQ(told, expected);
    const auto run = Simulate(std::move(checked.Loaded), "");
    EXPECT_EQ(run->RowUtf8(2), "  Some text more end ? x") << "one line, its spaces flowed as any";
}

// A ```selfshow block's commands are the author's own: check names each one
// with its block, and build lists its ~/X at the same Markdown line.
TEST(MarkdownSource, CommandsOfASelfshowBlockAreNamedWithTheBlock) {
    std::string source = "# Doc\n\n";
    for (int i = 0; i < 30; ++i) source += "Line " + std::to_string(i) + "\n\n";
    const uint32_t fence = 63;
    source += "```selfshow\n~/Q~/O~/N~/P~/R\nrun ~/X{echo hi}\n```\n";
    const CheckedDocument checked = Checked(source, SourceFormat::Markdown);
    ASSERT_TRUE(checked.Made);
    std::vector<std::string> named;
    for (const Finding& f : checked.Findings)
        if (f.Message.find("is a command of the ```selfshow block that opens at line " + std::to_string(fence)) !=
            std::string::npos)
            named.push_back(std::to_string(f.Line) + ":" + std::to_string(f.Column) + " " + f.Message.substr(0, 3));
    const std::vector<std::string> expected = {"64:1 ~/Q", "64:4 ~/O", "64:7 ~/N", "64:10 ~/P", "64:13 ~/R",
                                               "65:5 ~/X"};
    EXPECT_EQ(named, expected);
    EXPECT_EQ(checked.CommandLines, std::vector<uint32_t>{65});
    testing::ScratchFolder folder;
    const std::string path = folder.Write("doc.md", source);
    int status = 0;
    const std::string out = testing::CommandOutput(std::string(SELFSHOW_BINARY) + " build '" + path + "' -o '" +
                                                       folder.Path("doc") + "' --target native 2>&1",
                                                   status);
    EXPECT_NE(out.find("the document runs 1 command (~/X) on line 65;"), std::string::npos) << out;
}

// The tilde the converters write keeps its place on screen: the colour code
// that guards a pair shows nothing, and a title's tilde keeps a space behind it.
TEST(ConvertedText, AGuardedTildeShowsAsWritten) {
    const auto run = Shown("# T~/X\n\nA~/X{e} ~~1F\n", SourceFormat::Markdown);
    EXPECT_EQ(run->RowUtf8(0), "                                     T~ /X");
    EXPECT_EQ(run->RowUtf8(5), "  A~/X{e} ~~1F");
}

}  // namespace
}  // namespace selfshow::testing
