// Text search: F and C on the running viewer, DoSearch as the string jump
// enters it, the byte rules of a match, and the status-row prompts.
#include <gtest/gtest.h>

#include <map>

#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

// "hello" in lines 2 (offset 4), 4 (offset 0) and 7, the last real line.
constexpr const char* Document =
    "Top of the text\n"
    "nothing here\n"
    "say Hello there\n"
    "xAAAB\n"
    "HELLO again\n"
    "split ab\n"
    "cd end\n"
    "last hello\n";

// The document in each layout: for the Large one, filler lines behind it
// that hold none of the texts searched push it past one segment.
std::string InLayout(const std::string& text, DocumentLayout layout) {
    if (layout == DocumentLayout::Classic) return text;
    std::string filler;
    for (int i = 0; i < 6000; ++i) filler += "----------\n";
    return text + filler;
}

constexpr DocumentLayout BothLayouts[] = {DocumentLayout::Classic, DocumentLayout::Large};

void SetSearchText(ViewerState& s, const std::string& text) {
    for (size_t i = 0; i < sizeof s.SearchField.Text; ++i)
        s.SearchField.Text[i] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
}

std::string SearchText(const ViewerState& s) {
    std::string text;
    for (int i = 0; i < 63 && s.SearchField.Text[i]; ++i) text.push_back(static_cast<char>(s.SearchField.Text[i]));
    return text;
}

struct KeyCase {
    const char* Keys;
    int TopLine, ColumnOffset;
};

TEST(Search, FindAndContinueMoveTheView) {
    const KeyCase cases[] = {
        {"\"f\" \"hello\" Enter", 2, 0},
        {"\"f\" \"hello\" Enter \"c\"", 4, 0},
        {"\"f\" \"hello\" Enter \"c\" \"c\"", 7, 0},
        {"\"f\" \"hello\" Enter \"c\" \"c\" \"c\"", 2, 0},    // C from the last line wraps
        {"\"f\" \"hello\" Enter \"f\" Enter", 2, 0},          // found again at offset 4 of the top line
        {"\"f\" \"hello\" Enter \"c\" \"f\" Enter", 7, 0},    // offset 0 of the top line waits for the wrap
        {"Right \"f\" \"hello\" Enter", 2, 0},                // a match shows the line from its start
        {"Right \"f\" \"top\" Enter", 0, 0},                  // only in the top line: the wrap pass
        {"\"f\" \"aab\" Enter", 3, 0},                        // AAB in AAAB
        {"Right \"f\" \"zzz\" Enter", 0, 20},                 // no match: the view stays
        {"Right \"f\" \"abcd\" Enter", 0, 20},                // no match over a line end
        {"Right \"f\" \"hello\" Esc", 0, 20},
        {"Right \"f\" Enter", 0, 20},                          // empty text
        {"Right \"c\"", 0, 20},                                // C before any search
        {"\"f\" \"hello\" Enter \"f\" Esc \"c\"", 2, 0},      // C after Esc: the text is empty
        {"\"f\" \"hello\" Enter \"c\" \"f\" Right Right Right Right Right Right Enter", 2, 0},  // "HELLO "
    };
    for (const DocumentLayout layout : BothLayouts)
        for (const KeyCase& c : cases) {
            auto run = Simulate(InLayout(Document, layout), c.Keys);
            ASSERT_EQ(run->Document.Doc.Layout, layout);
            EXPECT_EQ(run->State().TopLine, c.TopLine) << c.Keys;
            EXPECT_EQ(run->State().ColumnOffset, c.ColumnOffset) << c.Keys;
        }
}

// A reader of a document in one of the code pages beyond 437 types the
// letters of that code page into the field and finds them whatever their
// case: every pair of capital and small letter the code page has. Code page
// 437 keeps its fields to 1Ch-7Fh and its fold to a-z.
TEST(Search, TheLettersOfTheDocumentsCodePageAreTypedAndFoldedAlike) {
    struct FoldCase {
        uint16_t Number;
        const char* Keys;
        int TopLine;            // the line found; -1: none (the view stays at the top)
        const char* Field;      // what the field holds afterwards, as UTF-8 of the code page
    } const cases[] = {
        {866, "\"f\" \"привет\" Enter", 2, "ПРИВЕТ"},
        {866, "\"f\" \"ЁЛКА\" Enter", 3, "ЁЛКА"},
        {866, "\"f\" \"Мир\" Enter", 2, "МИР"},
        {737, "\"f\" \"οδος\" Enter", 2, "ΟΔΟΣ"},          // the final sigma folds to Σ as σ does
        {737, "\"f\" \"ΣΟΦΊΑ\" Enter", 3, "ΣΟΦΊΑ"},
        {850, "\"f\" \"éCOLE\" Enter", 2, "ÉCOLE"},
        {850, "\"f\" \"ÆRØ\" Enter", 3, "ÆRØ"},
        {857, "\"f\" \"çağ\" Enter", 2, "ÇAĞ"},
        {857, "\"f\" \"ŞIŞ\" Enter", 3, "ŞIŞ"},
        // Code page 437: é is no character a field takes, and É is not é's capital.
        {437, "\"f\" \"école\" Enter", 2, "COLE"},
    };
    const std::map<uint16_t, std::string> documents = {
        {866, "Top\nnothing\nЭто ПРИВЕТ мир\nёлка и ЁЛКА\n"},
        {737, "Top\nnothing\nΟΔΌΣ και οδος\nσοφία\n"},
        {850, "Top\nnothing\nune École\næro and ærø\n"},
        {857, "Top\nnothing\nÇağ\nşiş and şış\n"},
        {437, "Top\nnothing\nune École\nécole\n"},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Number) + " " + c.Keys);
        RunOptions options;
        ASSERT_TRUE(FindCodePage(c.Number, options.Settings.Reading.Page));
        options.Settings.PageNamed = true;
        const auto run = Simulate(documents.at(c.Number), c.Keys, options);
        EXPECT_EQ(run->State().TopLine, c.TopLine == -1 ? 0 : c.TopLine);
        const std::string field = SearchText(run->State());
        EXPECT_EQ(CodePageToUtf8(run->Document.Page, reinterpret_cast<const uint8_t*>(field.data()), field.size()),
                  c.Field);
    }
}

TEST(Search, TextIsKeptInCapitalsForTheNextPrompt) {
    auto run = Simulate(Document, "\"f\" \"hello\" Enter \"f\"");
    EXPECT_EQ(run->Row(24).substr(15, 6), "HELLO ");
    EXPECT_EQ(SearchText(run->State()), "HELLO");
    EXPECT_EQ(run->State().SearchLength, 5);
    EXPECT_EQ(run->Trimmed(1), "say Hello there");
}

TEST(Search, EscEmptiesTheTextButKeepsItsLength) {
    auto run = Simulate(Document, "\"f\" \"hello\" Enter \"f\" Esc");
    EXPECT_EQ(SearchText(run->State()), "");
    EXPECT_EQ(run->State().SearchLength, 5);
}

TEST(Search, MatchInTheLastLineShowsItAlone) {
    auto run = Simulate(Document, "\"f\" \"last\" Enter");
    EXPECT_EQ(run->State().TopLine, 7);
    EXPECT_EQ(run->Trimmed(1), "last hello");
    for (int row = 2; row <= 23; ++row) EXPECT_EQ(run->Trimmed(row), "") << "row " << row;
}

TEST(Search, FullFieldOf63CharactersIsSearched) {
    const std::string text(63, 'q');
    auto run = Simulate("start\n" + text + "\n", "\"f\" \"" + text + "q\" Enter");
    EXPECT_EQ(run->State().SearchLength, 63);
    EXPECT_EQ(run->State().TopLine, 1);
}

struct MatchCase {
    const char* Line;
    const char* Text;
    bool Found;
};

TEST(Search, OnlyLettersAToZIgnoreCase) {
    const MatchCase cases[] = {
        {"xAAAB", "aab", true},    // the scan restarts one byte after a failed candidate
        {"abab", "bab", true},
        {"aaa", "aab", false},
        {"HeLLo", "hello", true},
        {"Aa Zz", "aA zZ", true},  // the ends of the range
        {"@", "`", false},         // 60h and 7Bh are no letters
        {"[", "{", false},
        {"`{", "`{", true},
        {"\x90", "\x82", false},   // a code-page letter with an accent keeps its case
        {"12-3", "2-3", true},
        {"He~4Ello", "hello", false},  // the raw bytes: a colour code breaks the word
        {"a~#1b", "~#1", true},
        {"abc", "abcd", false},
    };
    for (const DocumentLayout layout : BothLayouts)
        for (const MatchCase& c : cases) {
            // Line 2 holds the search text itself: a scan that fails to stop at
            // line 1's end reports line 1 for it.
            auto run = Load(InLayout(std::string("start\n") + c.Line + "\n" + c.Text + "\n", layout));
            ASSERT_EQ(run->View.Doc.Layout, layout);
            SetSearchText(run->View.State, c.Text);
            EXPECT_EQ(DoSearch(run->View), ReEntry::Redraw);
            EXPECT_EQ(run->View.State.TopLine, c.Found ? 1 : 2) << c.Line << " / " << c.Text;
        }
}

TEST(Search, StringJumpSearchesTheFieldAsItStands) {
    struct JumpCase {
        std::string Field;
        int TopLine;
        uint16_t Length;
        std::string Text;  // the field afterwards, up to its first NUL
    };
    const JumpCase cases[] = {
        {"hello", 4, 5, "HELLO"},
        {std::string("he\0zz", 5), 4, 2, "HE"},  // measured up to the first NUL
        {"", 3, 0, ""},                          // nothing to search: the view stays
    };
    for (const JumpCase& c : cases) {
        auto run = Load(Document);
        ViewerState& s = run->View.State;
        s.TopLine = 3;
        s.ColumnOffset = 0;
        s.SearchLength = 9;
        SetSearchText(s, c.Field);
        EXPECT_EQ(DoSearch(run->View), ReEntry::Redraw);
        EXPECT_EQ(s.TopLine, c.TopLine) << c.Text;
        EXPECT_EQ(s.SearchLength, c.Length) << c.Text;
        EXPECT_EQ(SearchText(s), c.Text);
    }
}

TEST(Search, CapitalsOnlyBeforeTheFirstNul) {
    auto run = Load(Document);
    SetSearchText(run->View.State, std::string("he\0zz", 5));
    EXPECT_EQ(DoSearch(run->View), ReEntry::Redraw);
    EXPECT_EQ(run->View.State.SearchField.Text[3], 'z');
    EXPECT_EQ(run->View.State.SearchField.Text[4], 'z');
}

struct PromptCase {
    const char* Key;
    const char* Words;
    int FieldColumn, Cells;
};

TEST(Prompt, StatusRowPromptCoversColumns0To78WithoutScrolling) {
    const PromptCase cases[] = {
        {"\"f\"", "Enter string:", 15, 63},
        {"\"n\"", "Enter line number:", 19, 4},
    };
    const std::string document = NumberedLines(40);
    auto before = Simulate(document, "");
    for (const PromptCase& c : cases) {
        auto run = Simulate(document, c.Key);
        ASSERT_EQ(run->End, RunEnd::Idle) << c.Key;
        for (int row = 0; row < 24; ++row) EXPECT_EQ(run->Row(row), before->Row(row)) << c.Key << " row " << row;
        const std::string words = c.Words;
        const std::string status = run->Row(24);
        EXPECT_EQ(status.substr(0, words.size()), words) << c.Key;
        for (int column = 0; column < 80; ++column) {
            const bool field = column >= c.FieldColumn && column < c.FieldColumn + c.Cells;
            if (column >= static_cast<int>(words.size()) && column < 79) {
                EXPECT_EQ(status[column], ' ') << c.Key << " column " << column;
            }
            // Teletype keeps the status line's colours outside the field.
            EXPECT_EQ(run->Pc.AttrAt(24, column), field ? 0x71 : before->Pc.AttrAt(24, column))
                << c.Key << " column " << column;
        }
        EXPECT_EQ(status[79], before->Row(24)[79]) << c.Key;
        EXPECT_EQ(run->Pc.Cursor().Column, c.FieldColumn) << c.Key;
    }
}

// With direct output on, cursor moves of the drawing only record a cell; the
// prompts move the hardware cursor themselves, so they land where they belong.
TEST(Prompt, PromptsStandInPlaceWithDirectOutputOn) {
    struct DirectCase {
        const char* Keys;
        int Row;
        const char* Words;
        int CursorRow, CursorColumn;
    };
    const DirectCase cases[] = {
        {"\"s\" Down \"f\"", 24, "Enter string:", 24, 15},
        {"\"s\" Down \"n\"", 24, "Enter line number:", 24, 19},
        {"\"s\" Down \"t\"", 5, "  ENTER: ", 5, 9},
    };
    for (const DirectCase& c : cases) {
        auto run = Simulate(NumberedLines(40), c.Keys);
        ASSERT_EQ(run->State().Video.DirectVideo, 1) << c.Keys;
        const std::string words = c.Words;
        EXPECT_EQ(run->Row(c.Row).substr(0, words.size()), words) << c.Keys;
        EXPECT_EQ(run->Pc.Cursor().Row, c.CursorRow) << c.Keys;
        EXPECT_EQ(run->Pc.Cursor().Column, c.CursorColumn) << c.Keys;
    }
}

}  // namespace
}  // namespace selfshow::testing
