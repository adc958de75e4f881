// The input field editor, through the F prompt (63 cells from column 15) and
// the N prompt (4 cells from column 19).
#include <gtest/gtest.h>

#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

constexpr int StatusRow = 24;
constexpr int SearchColumn = 15, SearchCells = 63;
constexpr const char* Document = "a document\nwith two lines\n";

std::string FieldText(const uint8_t* text, int capacity) {
    std::string s;
    for (int i = 0; i < capacity && text[i]; ++i) s.push_back(static_cast<char>(text[i]));
    return s;
}
std::string SearchText(const Run& run) { return FieldText(run.State().SearchField.Text, SearchCells); }
std::string LineNumberText(const Run& run) { return FieldText(run.State().LineNumberField.Text, 4); }

// Like Simulate, with the viewer's state prepared before it starts.
std::unique_ptr<Run> SimulatePrepared(const std::string& source, const std::string& keys,
                                      const std::function<void(ViewerState&)>& prepare) {
    auto run = std::make_unique<Run>();
    std::string error;
    EXPECT_TRUE(ImageFromSource(std::vector<uint8_t>(source.begin(), source.end()), BuildSettings{}, run->Document,
                                error))
        << error;
    EXPECT_TRUE(ParseKeyScript(keys, run->Pc.Keys, error)) << error;
    InitViewer(run->View, run->Pc, run->Document.Doc, run->Document.Settings);
    prepare(run->View.State);
    run->End = run->Pc.Run(run->View);
    return run;
}

struct TextCase {
    const char* Keys;
    const char* Text;  // the field's text once the prompt is left
};

// Enter on the F prompt searches, which turns a to z into capitals: the
// cases type capitals and other bytes only.
TEST(InputField, KeysEditTheSearchText) {
    const TextCase cases[] = {
        {"\"f\" \"HELLO\" Enter \"f\" \"HI\" Enter", "HILLO"},        // overwrite
        {"\"f\" \"HELLO\" Enter \"f\" Ins \"HI\" Enter", "HIHELLO"},  // insert
        {"\"n\" Ins Esc \"f\" \"HELLO\" Enter \"f\" \"HI\" Enter", "HIHELLO"},  // the mode outlasts a prompt
        {"\"f\" Ins Ins \"HELLO\" Enter \"f\" \"HI\" Enter", "HILLO"},
        {"\"f\" \"AB\" Right Right Enter", "AB  "},                   // Right past the end adds spaces
        {"\"f\" \"AB\" Right Right Left Left \"X\" Enter", "ABX"},    // and Left takes them back
        {"\"f\" \"AB\" Space Left Enter", "AB"},
        {"\"f\" \"A B\" Left Left Enter", "A B"},                      // Left inside the text drops nothing
        {"\"f\" \"AB\" Left Left Right \"X\" Enter", "AX"},
        {"\"f\" \"ABCD\" Left Backspace Enter", "ABD"},
        {"\"f\" \"ABCD\" Left Backspace Del Enter", "AB"},
        {"\"f\" \"ABCD\" Left Left Left Left Del Enter", "BCD"},
        {"\"f\" \"AB\" Del Enter", "AB"},
        {"\"f\" \"AB\" Left Left Backspace Enter", "AB"},             // Backspace at index 0
        {"\"f\" \"ABCD\" Left Left Home \"X\" Enter", "X"},           // Home empties the whole field
        {"\"f\" \"ABCD\" Left Left End \"X\" Enter", "X"},
        {"\"f\" \"HELLO\" Enter \"f\" Esc", ""},
        {"\"f\" \"AB\" Ctrl-H Enter", "A"},
        {"\"f\" \"AB\" Ctrl-M", "AB"},
        {"\"f\" \"AB\" Ctrl-[", ""},
        {"\"f\" \"A\" Ctrl-Backspace k:2B:1C k:00:1F Enter", "A\x7F\x1C\x1F"},
        {"\"f\" \"A\" Tab k:00:80 k:00:FF F1 Up Down PgDn k:00:1A \"B\" Enter", "AB"},  // ignored
        {"\"f\" \"A\" KP8 KP2 KP9 KP3 KP5 Enter", "A82935"},          // keypad digits without an editing role
        {"\"f\" \"ABC\" KP4 KP. Enter", "AB"},                        // keypad 4 and . act as Left and Del
        {"\"f\" \"AB\" KP7 \"X\" KP6 KP6 Enter", "X  "},              // keypad 7 and 6: Home, Right
        {"\"f\" \"AB\" KP1 \"X\" Enter", "X"},                        // keypad 1: End
        {"\"f\" \"HELLO\" Enter \"f\" KP0 \"X\" Enter", "XHELLO"},    // keypad 0: Ins
        {"\"f\" \"S\" Enter", "S"},                                   // S types, it does not switch output
    };
    for (const TextCase& c : cases) {
        auto run = Simulate(Document, c.Keys);
        EXPECT_EQ(SearchText(*run), c.Text) << c.Keys;
    }
}

TEST(InputField, SKeyInsideAFieldLeavesTheOutputRoute) {
    auto run = Simulate(Document, "\"f\" \"s\" \"S\" Enter");
    EXPECT_EQ(run->State().Video.DirectVideo, 0);
    EXPECT_EQ(SearchText(*run), "SS");
}

// The N prompt's field of 4 cells shows the capacity rules; these numbers are
// beyond the document, so the field keeps its text and nothing moves.
TEST(InputField, CapacityLimitsTypingAndRight) {
    const TextCase cases[] = {
        {"\"n\" \"98765\" Enter", "9876"},
        {"\"n\" \"9876\" Enter \"n\" Ins \"5\" Enter", "5987"},                   // the last one drops out
        {"\"n\" \"9876\" Enter \"n\" Ins Right Right Right \"5\" Enter", "9875"},  // last cell: nothing moves
        {"\"n\" \"9\" Right Right Right Right Right Enter", "9   "},
        {"\"n\" \"9\" Right Right Right Left Enter", "9  "},  // at the capacity the terminator counts as the end
        {"\"n\" \"9876\" Left Left Del Del Del Enter", "98"},
    };
    for (const TextCase& c : cases) {
        auto run = Simulate(Document, c.Keys);
        EXPECT_EQ(LineNumberText(*run), c.Text) << c.Keys;
        EXPECT_EQ(run->State().LineNumberField.Text[4], 0) << c.Keys;
    }
}

struct ScreenCase {
    const char* Keys;   // ends while the field is still being edited
    const char* Cells;  // the field's first cells
    const char* Attrs;  // for each of them: 0 for 70h (drawn), 1 for 71h (typed or blank)
    int Cursor;         // cursor column
};

TEST(InputField, TypedTextShowsIn71hUntilTheFieldIsRedrawn) {
    const ScreenCase cases[] = {
        {"\"f\"", "", "", 15},
        {"\"f\" \"AB\"", "AB", "11", 17},
        {"\"f\" \"HELLO\" Enter \"f\"", "HELLO", "00000", 15},
        {"\"f\" \"HELLO\" Enter \"f\" \"X\"", "XELLO", "10000", 16},
        {"\"f\" \"HELLO\" Enter \"f\" Ins \"X\"", "XHELLO", "100000", 16},  // insert redraws, then types
        {"\"f\" \"AB\" Ins \"C\"", "ABC", "001", 18},
        {"\"f\" \"AB\" Del", "AB", "00", 17},                               // Del at the end redraws
        {"\"f\" \"ABC\" Backspace", "AB", "00", 17},
        {"\"f\" \"AB\" Left", "AB", "11", 16},                              // moves redraw nothing
        {"\"f\" \"AB\" Right Right", "AB", "11", 19},
        {"\"f\" \"AB\" Ins", "AB", "11", 17},
        {"\"f\" \"ABCD\" Left Left Home", "", "", 15},
        {"\"f\" \"HELLO\" Enter \"f\" Right Right", "HELLO", "00000", 17},
    };
    for (const ScreenCase& c : cases) {
        auto run = Simulate(Document, c.Keys);
        ASSERT_EQ(run->End, RunEnd::Idle) << c.Keys;
        const std::string cells = c.Cells;
        for (int i = 0; i < SearchCells; ++i) {
            const int column = SearchColumn + i;
            const bool text = i < static_cast<int>(cells.size());
            EXPECT_EQ(run->Pc.CharAt(StatusRow, column), text ? cells[i] : ' ') << c.Keys << " column " << column;
            EXPECT_EQ(run->Pc.AttrAt(StatusRow, column), text && c.Attrs[i] == '0' ? 0x70 : 0x71)
                << c.Keys << " column " << column;
        }
        EXPECT_EQ(run->Pc.Cursor().Row, StatusRow) << c.Keys;
        EXPECT_EQ(run->Pc.Cursor().Column, c.Cursor) << c.Keys;
    }
}

TEST(InputField, CursorStopsInTheCellAfterAFullField) {
    auto run = Simulate(Document, "\"n\" \"98765\" Right");
    EXPECT_EQ(run->Pc.Cursor().Column, 23);
    EXPECT_EQ(run->Row(StatusRow).substr(19, 4), "9876");
}

// The string jump leaves old bytes behind the first NUL of the search field:
// they rejoin the text once the NULs in front of them are gone.
TEST(InputField, OldBytesBehindTheFirstNulComeBack) {
    const TextCase cases[] = {
        {"\"f\" Enter", "AB"},
        {"\"f\" Right Right Right Enter", "AB CD"},
        {"\"f\" Right Right \"X\" Enter", "ABXCD"},
        {"\"f\" Right Right Del Enter", "ABCD"},
        {"\"f\" Right Right Ins \"X\" Enter", "ABX"},  // insert shifts the NUL along with the tail
        {"\"f\" Home Right Right Right Enter", "   "},  // Home clears every cell
    };
    auto prepare = [](ViewerState& s) {
        const uint8_t old[] = {'A', 'B', 0, 'C', 'D'};
        for (size_t i = 0; i < sizeof old; ++i) s.SearchField.Text[i] = old[i];
    };
    for (const TextCase& c : cases) {
        auto run = SimulatePrepared(Document, c.Keys, prepare);
        EXPECT_EQ(SearchText(*run), c.Text) << c.Keys;
    }
    auto shown = SimulatePrepared(Document, "\"f\"", prepare);
    EXPECT_EQ(shown->Row(StatusRow).substr(SearchColumn, 5), "AB   ");
}

TEST(InputField, DrawingStopsAtACarriageReturn) {
    auto run = SimulatePrepared(Document, "\"f\"", [](ViewerState& s) {
        const uint8_t old[] = {'A', 'B', CR, 'C', 'D'};
        for (size_t i = 0; i < sizeof old; ++i) s.SearchField.Text[i] = old[i];
    });
    EXPECT_EQ(run->Row(StatusRow).substr(SearchColumn, 5), "AB   ");
}

}  // namespace
}  // namespace selfshow::testing
