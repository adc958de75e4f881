// Each code page's sample (tests/codepage-samples.txt) through the tool's
// commands that show a document, against the sample's Unicode text:
// simulate's rows, extract's text, the ANSI and HTML screenshots' text and
// the PNG screenshot's cells against the glyphs of the code page's own font.
// And a document older than the layout record, of the fixed layout, written
// in code page 866: right with --codepage 866, as 437 without.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <sstream>

#include "backends/screen/PcColours.h"
#include "tests/CodePageSamples.h"
#include "tests/FixedLayoutFile.h"
#include "tests/PngPixels.h"
#include "tests/TestFiles.h"
#include "tool/font/PcFont.h"
#include "tool/sources/Encoding.h"

namespace selfshow::testing {
namespace {

// The sample's document rows 1 and 2, white on blue, under the title bar.
constexpr int FirstTextRow = 1;

std::string Tool(const std::string& arguments) {
    int status = 0;
    const std::string out = CommandOutput(std::string(SELFSHOW_BINARY) + " " + arguments, status);
    EXPECT_EQ(status, 0) << "selfshow " << arguments;
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The rows of a screen given as text, from the first text row on, as many as expected.
void ExpectRows(const std::vector<std::string>& rows, const std::vector<std::string>& expected,
                const std::string& what) {
    ASSERT_GE(rows.size(), FirstTextRow + expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(WithoutTrailingBlanks(rows[FirstTextRow + i]), expected[i]) << what << ", row " << FirstTextRow + i;
}

std::string AnsiText(const std::string& ansi) { return std::regex_replace(ansi, std::regex("\x1b\\[[0-9;]*m"), ""); }

std::string HtmlText(const std::string& html) {
    const size_t start = html.find('>', html.find("<pre")) + 1;
    std::string text = std::regex_replace(html.substr(start, html.find("</pre>") - start), std::regex("<[^>]*>"), "");
    text = std::regex_replace(text, std::regex("&lt;"), "<");
    text = std::regex_replace(text, std::regex("&gt;"), ">");
    return std::regex_replace(text, std::regex("&amp;"), "&");
}

// Every cell of the row in a 640 x 400 screenshot against the glyph of its
// byte in the code page's font, white on blue; how many of those glyphs differ
// from code page 437's for the same byte.
int ExpectGlyphs(const std::vector<uint8_t>& rgb, int row, const std::vector<uint8_t>& bytes, const CodePage& page,
                 const std::string& what) {
    const auto colour = [](int index) {
        const uint32_t c = PcColourRgb[index];
        return std::vector<uint8_t>{RedOf(c), GreenOf(c), BlueOf(c)};
    };
    const std::vector<uint8_t> white = colour(15), blue = colour(1);
    int differ = 0, wrong = 0;
    for (size_t column = 0; column < bytes.size(); ++column) {
        const uint8_t* glyph = PcFontGlyph(page, bytes[column]);
        bool same = true;
        for (int y = 0; y < PcFontHeight; ++y) {
            differ += y == 0 && std::memcmp(glyph, PcFontGlyph(Cp437, bytes[column]), PcFontHeight) != 0;
            for (int x = 0; x < PcFontWidth; ++x) {
                const size_t at = 3 * ((static_cast<size_t>(row) * PcFontHeight + y) * 640 + column * PcFontWidth + x);
                same &= std::equal(rgb.begin() + at, rgb.begin() + at + 3, (glyph[y] & 0x80 >> x ? white : blue).begin());
            }
        }
        if (!same && ++wrong <= 3)
            ADD_FAILURE() << what << ": the cell at row " << row << ", column " << column << " is not the glyph of byte "
                          << std::hex << int{bytes[column]} << "h in code page " << std::dec << page.Number;
    }
    return differ;
}

// What the tool shows of a document read with the options: simulate's rows,
// the ANSI, HTML and PNG screenshots, extract's plain text. lines are the
// document's first lines in UTF-8 as the page shows them.
void ExpectToolShows(const ScratchFolder& folder, const std::string& document, const std::string& options,
                     const CodePage& page, const std::vector<std::string>& lines) {
    const std::string what = document + " " + options;
    ExpectRows(Lines(Tool("simulate " + document + " " + options + " --format text")), lines, "simulate of " + what);
    std::string plain;
    for (const std::string& line : lines) plain += line + "\n";
    EXPECT_EQ(Tool("extract --plain " + document + " " + options), plain) << "extract of " + what;

    const std::string shot = folder.Path("shot");
    Tool("screenshot " + document + " " + options + " -o " + shot + ".ans");
    ExpectRows(Lines(AnsiText(ReadText(shot + ".ans"))), lines, "the ANSI screenshot of " + what);
    Tool("screenshot " + document + " " + options + " -o " + shot + ".html");
    ExpectRows(Lines(HtmlText(ReadText(shot + ".html"))), lines, "the HTML screenshot of " + what);
    Tool("screenshot " + document + " " + options + " -o " + shot + ".png");
    const std::vector<uint8_t> rgb = DecodePng(ReadText(shot + ".png"));
    ASSERT_EQ(rgb.size(), 640u * 400u * 3u) << "the PNG screenshot of " << what;
    int differFrom437 = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        differFrom437 += ExpectGlyphs(rgb, FirstTextRow + static_cast<int>(i), InCodePage(lines[i], page), page,
                                      "the PNG screenshot of " + what);
    if (page.Number != DefaultCodePage) {
        EXPECT_GT(differFrom437, 0) << what << ": no glyph of its own code page";
    }
}

class CodePageTable : public ::testing::TestWithParam<CodePageSample> {};

std::string Option(const CodePageSample& sample) { return "--codepage " + std::to_string(sample.Number); }

TEST_P(CodePageTable, TheToolShowsTheSourceInItsCodePage) {
    const CodePageSample& sample = GetParam();
    const ScratchFolder folder;
    const std::string source = folder.Write("sample.txt", sample.Document());
    ExpectToolShows(folder, source, Option(sample), sample.Page(), {sample.Text, sample.BoxLine});
}

// The sample built in its code page for every target: the DOS and Windows
// file, the native executable, the page.
std::vector<std::string> BuildEveryFile(const CodePageSample& sample, const ScratchFolder& folder) {
    const std::string source = folder.Write("sample.txt", sample.Document());
    Tool("build " + source + " " + Option(sample) + " --target all -o " + folder.Path("SAMPLE"));
    return {folder.Path("SAMPLE.EXE"), folder.Path("SAMPLE"), folder.Path("SAMPLE.html")};
}

// Each built file read back in the code page given.
TEST_P(CodePageTable, TheToolShowsEveryBuiltFileInTheCodePageGiven) {
    const ScratchFolder folder;
    for (const std::string& built : BuildEveryFile(GetParam(), folder))
        ExpectToolShows(folder, built, Option(GetParam()), GetParam().Page(), {GetParam().Text, GetParam().BoxLine});
}

// Built files record their code page: read with no option they show it.
TEST_P(CodePageTable, EveryBuiltFileShowsTheCodePageItRecords) {
    const ScratchFolder folder;
    for (const std::string& built : BuildEveryFile(GetParam(), folder))
        ExpectToolShows(folder, built, "", GetParam().Page(), {GetParam().Text, GetParam().BoxLine});
}

INSTANTIATE_TEST_SUITE_P(EveryCodePage, CodePageTable, ::testing::ValuesIn(CodePageSamples()), SampleName);

TEST(FixedLayoutFile, In866ReadWithCodepage866ShowsItsRussian) {
    const ScratchFolder folder;
    ExpectToolShows(folder, WriteRussianFixedLayoutFile(folder), "--codepage 866", PageNumbered(866), RussianLines);
}

// The fixed layout has no field for a code page: read as it stands, it is 437.
TEST(FixedLayoutFile, In866ReadWithoutACodePageShowsItsBytesIn437) {
    const ScratchFolder folder;
    const std::string path = WriteRussianFixedLayoutFile(folder);
    const std::vector<std::string> in437 = RussianLinesIn437();
    EXPECT_NE(in437[0], RussianLines[0]);
    EXPECT_EQ(in437[1], RussianLines[1]) << "the box bytes are the same in both";
    ExpectToolShows(folder, path, "", Cp437, in437);
}

}  // namespace
}  // namespace selfshow::testing
