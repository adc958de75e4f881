// Writes CoreConstants.inc, the nasm include of every constant the DOS
// viewer shares with the core, from the core's own headers, so that the
// assembly cannot be left behind when a value changes on the C++ side.
// The layout record's signature comes from the builder's own header
// (ImageLayout.h), which reads it. Run at build time: CoreConstants OUTPUT.
// The names are the core's, dotted where the core's are qualified.
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "backends/dos/ImageLayout.h"
#include "bars/Bars.h"
#include "codes/Codes.h"
#include "input/Input.h"
#include "locate/Locate.h"
#include "locate/Prompt.h"
#include "platform/CodePage.h"
#include "platform/Keys.h"
#include "platform/VideoCall.h"
#include "state/ViewerState.h"
#include "viewer/KeyDispatch.h"
#include "viewer/Viewer.h"

namespace selfshow {
namespace {

// A line of the include: a constant, or (Value NoValue) the header its
// constants come from.
struct Constant {
    const char* Name;
    unsigned long Value;
};
constexpr unsigned long NoValue = ~0ul;
constexpr Constant From(const char* header) { return {header, NoValue}; }
// A row and column as the video BIOS takes them in DX or CX.
constexpr unsigned long Cell(uint8_t row, uint8_t column) { return row * 256ul + column; }

constexpr Constant Constants[] = {
    From("document/DocumentImage.h"),
    {"CR", CR},
    {"LF", LF},
    {"HeaderLineSize", HeaderLineSize},
    {"StatusLineSize", StatusLineSize},
    {"KeySummaryCells", KeySummaryCells},
    {"BrightBackgroundsFlag", BrightBackgroundsFlag},
    {"LargestText", LargestText},
    {"MostLines", MostLines},
    {"KeySummaryCells.Classic", ClassicFigures.KeySummaryCells},
    {"KeySummaryCells.Large", LargeFigures.KeySummaryCells},
    {"RowDigits.Classic", ClassicFigures.RowDigits},
    {"RowDigits.Large", LargeFigures.RowDigits},
    {"LineNumberCells.Classic", ClassicFigures.LineNumberCells},
    {"LineNumberCells.Large", LargeFigures.LineNumberCells},
    From("platform/Platform.h, platform/Keys.h, platform/VideoCall.h, platform/CodePage.h"),
    {"ScreenColumns", ScreenColumns},
    {"WholeScreen.TopLeft", Cell(WholeScreen.Top, WholeScreen.Left)},
    {"WholeScreen.BottomRight", Cell(WholeScreen.Bottom, WholeScreen.Right)},
    {"DefaultCodePage", DefaultCodePage},
    {"Scan.Esc", Scan::Esc}, {"Scan.T", Scan::T}, {"Scan.U", Scan::U}, {"Scan.S", Scan::S}, {"Scan.F", Scan::F},
    {"Scan.C", Scan::C}, {"Scan.N", Scan::N}, {"Scan.F1", Scan::F1}, {"Scan.F9", Scan::F9}, {"Scan.F10", Scan::F10},
    {"Scan.Home", Scan::Home}, {"Scan.Up", Scan::Up}, {"Scan.PgUp", Scan::PgUp}, {"Scan.Left", Scan::Left},
    {"Scan.Right", Scan::Right}, {"Scan.End", Scan::End}, {"Scan.Down", Scan::Down}, {"Scan.PgDn", Scan::PgDn},
    {"Scan.Ins", Scan::Ins}, {"Scan.Del", Scan::Del},
    {"Char.Backspace", Char::Backspace}, {"Char.Enter", Char::Enter}, {"Char.Esc", Char::Esc},
    {"Char.Space", Char::Space},
    {"VideoMode.Grey80", VideoMode::Grey80},
    {"VideoMode.Colour80", VideoMode::Colour80},
    {"VideoMode.Monochrome", VideoMode::Monochrome},
    {"MonochromeSegment", MonochromeSegment},
    {"ColourSegment", ColourSegment},
    {"MonochromeStatusPort", MonochromeStatusPort},
    {"ColourStatusPort", ColourStatusPort},
    {"RetraceWaitLimit", RetraceWaitLimit},
    {"RetraceBit", RetraceBit},
    From("state/ViewerState.h"),
    {"ScrollNone", ScrollNone},
    {"ScrollForward", ScrollForward},
    {"ScrollBackward", ScrollBackward},
    {"ScrollToTop", ScrollToTop},
    {"SearchCapacity", decltype(ViewerState::SearchField)::Capacity},
    // The Classic field; the Large layout's is LineNumberCells.Large, the field's room.
    {"LineNumberCapacity", ClassicFigures.LineNumberCells},
    {"FileNameCapacity", decltype(ViewerState::FileNameField)::Capacity},
    {"PassesHeld", PassesHeld},
    From("bars/Bars.h"),
    {"PageLines", PageLines},
    {"HeaderRow", HeaderRow},
    {"FirstTextRow", FirstTextRow},
    {"LastTextRow", LastTextRow},
    {"StatusRow", StatusRow},
    {"TextArea.TopLeft", Cell(TextArea.Top, TextArea.Left)},
    {"TextArea.BottomRight", Cell(TextArea.Bottom, TextArea.Right)},
    {"StatusRowWindow.TopLeft", Cell(StatusRowWindow.Top, StatusRowWindow.Left)},
    {"StatusRowWindow.BottomRight", Cell(StatusRowWindow.Bottom, StatusRowWindow.Right)},
    {"BarAttribute", BarAttribute},
    {"RowDigitsEnd", RowDigitsEnd},
    {"ColDigitsEnd", ColDigitsEnd},
    {"ColDigits", ColDigits},
    From("input/Input.h"),
    {"DrawnAttribute", DrawnAttribute},
    {"TypedAttribute", TypedAttribute},
    {"FirstTypedChar", FirstTypedChar},
    {"LastTypedChar", LastTypedChar},
    From("actions/Actions.h"),
    {"WritePromptRow", WritePromptRow},
    {"MessageRow", MessageRow},
    {"ClearAttribute", ClearAttribute},
    {"InterpreterNameLength", InterpreterNameLength},
    {"EnvironmentScanLength", EnvironmentScanLength},
    {"LongestPath", LongestPath},
    {"FirstFcbOffset", FirstFcbOffset},
    {"SecondFcbOffset", SecondFcbOffset},
    From("codes/Codes.h"),
    {"Tilde", Tilde},
    {"LongestCommand", LongestCommand},
    From("locate/Locate.h, locate/Prompt.h"),
    {"PromptRow", PromptRow},
    {"SearchFieldColumn", SearchFieldColumn},
    {"LineNumberColumn", LineNumberColumn},
    From("backends/dos/ImageLayout.h"),
    {"DocumentCodePageMark", dos::DocumentCodePageMark},
    {"PcCodePageMark", dos::PcCodePageMark},
    From("viewer/Viewer.h"),
    {"ExitStatusAttribute", ExitStatusAttribute},
    {"LongestRun", LongestRun},
    {"PushOffPasses", PushOffPasses},
    {"HorizontalStep", HorizontalStep},
    {"MaxColumnOffset", MaxColumnOffset},
    {"FirstPeriod", FirstPeriod},
    {"ShortestPeriod", ShortestPeriod},
    {"LongestPeriod", LongestPeriod},
};

// A text the assembly holds too, without the C++ string's NUL.
struct Text {
    const char* Name;
    const uint8_t* Bytes;
    size_t Length;
};
template <size_t N>
constexpr Text StringText(const char* name, const uint8_t (&bytes)[N]) {
    return {name, bytes, N - 1};
}
// A prompt's words: its bytes behind the CR, up to the spaces that fill the row.
constexpr Text PromptWords(const char* name, const PromptText& prompt) {
    size_t end = ScreenColumns;
    while (end > 1 && prompt.Bytes[end - 1] == ' ') --end;
    return {name, prompt.Bytes + 1, end - 1};
}

// The letters of the commands that move the view (the digits and ~/{ are
// told apart on their own), in the order of the command table.
struct Letters {
    uint8_t Bytes[32];
    size_t Length;
};
constexpr Letters MovingLetters() {
    Letters letters{};
    for (const CommandCode& command : CommandTable)
        if (command.MovesView && command.Byte >= 'A' && command.Byte <= 'Z') letters.Bytes[letters.Length++] = command.Byte;
    return letters;
}
constexpr Letters MovingCommandLetters = MovingLetters();

// What the fields take and search folds from 80h on in code page 437, the
// default, which the viewer holds until the builder writes the document's.
struct UpperFieldTable {
    uint8_t Bytes[UpperFieldGroups];
};
constexpr UpperFieldTable DefaultUpperField() {
    UpperFieldTable table{};
    for (int g = 0; g < UpperFieldGroups; ++g) table.Bytes[g] = UpperFieldBits(0, g);
    return table;
}
constexpr UpperFieldTable DefaultTyped = DefaultUpperField();

const Text Texts[] = {
    {"PageCapitals.Default", CodePageUpperCapitals[0], 0x80},
    {"PageTyped.Default", DefaultTyped.Bytes, UpperFieldGroups},
    {"LayoutSignature.Text", dos::LayoutSignature, sizeof dos::LayoutSignature},
    {"LargeLayoutSignature.Text", dos::LargeLayoutSignature, sizeof dos::LargeLayoutSignature},
    {"MovingCommands.Letters", MovingCommandLetters.Bytes, MovingCommandLetters.Length},
    StringText("WrongModeMessage.Text", WrongModeMessage),
    StringText("UnknownCodePageMessage.Text", dos::UnknownCodePageMessage),
    StringText("OtherCodePageMessage.Text", dos::OtherCodePageMessage),
    StringText("FileNamePrompt.Text", FileNamePrompt),
    StringText("CannotOpenMessage.Text", CannotOpenMessage),
    StringText("NotWrittenMessage.Text", NotWrittenMessage),
    StringText("ContinueMessage.Text", ContinueMessage),
    {"InterpreterName.Text", InterpreterName, InterpreterNameLength},
    PromptWords("SearchPrompt.Words", SearchPrompt),
    PromptWords("LineNumberPrompt.Words", LineNumberPrompt),
};

// A text as a nasm string in backquotes, which take C's escapes.
void Define(FILE* out, const Text& text) {
    std::fprintf(out, "%%define %s `", text.Name);
    for (size_t i = 0; i < text.Length; ++i) {
        const uint8_t b = text.Bytes[i];
        if (b == '\\' || b == '`')
            std::fprintf(out, "\\%c", b);
        else if (b == CR)
            std::fprintf(out, "\\r");
        else if (b == LF)
            std::fprintf(out, "\\n");
        else if (b < 0x20 || b > 0x7E)
            std::fprintf(out, "\\x%02X", b);
        else
            std::fputc(b, out);
    }
    std::fprintf(out, "`\n");
}

// Every re-entry point by name; a new one fails the build here (-Wswitch)
// until it is named, and so reaches the assembly.
const char* ReEntryName(ReEntry point) {
    switch (point) {
    case ReEntry::Proceed: return "Proceed";
    case ReEntry::Restart: return "Restart";
    case ReEntry::Redraw: return "Redraw";
    case ReEntry::UpdateStatus: return "UpdateStatus";
    case ReEntry::MainLoop: return "MainLoop";
    case ReEntry::GotoTop: return "GotoTop";
    case ReEntry::Quit: return "Quit";
    case ReEntry::ScrollBackThenRedraw: return "ScrollBackThenRedraw";
    case ReEntry::ScrollForwardThenRedraw: return "ScrollForwardThenRedraw";
    case ReEntry::DoSearch: return "DoSearch";
    }
    return nullptr;
}

void Equ(FILE* out, const std::string& name, unsigned long value) {
    std::fprintf(out, "%-32s equ 0%lXh\n", name.c_str(), value);
}

void Write(FILE* out) {
    std::fprintf(out, "; Generated from the core's headers by backends/dos/CoreConstants.cpp.\n");
    for (const Constant& c : Constants) {
        if (c.Value == NoValue)
            std::fprintf(out, "\n; %s\n", c.Name);
        else
            Equ(out, c.Name, c.Value);
    }
    std::fprintf(out, "\n; the texts of codes/Codes.h, actions/Actions.h, locate/Prompt.h and viewer/Viewer.h\n");
    for (const Text& text : Texts) Define(out, text);
    // The code pages a file may record, as the words of a table.
    std::fprintf(out, "\n; platform/CodePage.h: CodePageNumbers\n%%define CodePageNumbers.Words ");
    for (int i = 0; i < CodePageCount; ++i) std::fprintf(out, "%s%u", i ? ", " : "", unsigned{CodePageNumbers[i]});
    std::fprintf(out, "\n");
    Equ(out, "CodePageCount", CodePageCount);
    // The re-entry points in the order of the enum, and how many there are.
    std::fprintf(out, "\n; state/ViewerState.h: ReEntry\n");
    unsigned points = 0;
    for (; const char* name = ReEntryName(static_cast<ReEntry>(points)); ++points)
        Equ(out, std::string("ReEntry.") + name, points);
    Equ(out, "ReEntry.Count", points);
    // Each command's byte by its name; the ten digits share one name and are
    // told apart on their own.
    std::fprintf(out, "\n; codes/Codes.h: the commands\n");
    for (const CommandCode& command : CommandTable)
        if (command.Id != CommandId::JumpToLabel) Equ(out, std::string("Command.") + command.Name, command.Byte);
    // The key dispatch, row for row: DispatchKeys ROW calls the macro ROW
    // with each key's scan code and its handler's name.
    std::fprintf(out, "\n; viewer/KeyDispatch.h\n");
    Equ(out, "LabelKeysIndex", LabelKeysIndex);
    Equ(out, "EscIndex", EscIndex);
    Equ(out, "UpIndex", UpIndex);
    std::fprintf(out, "%%macro DispatchKeys 1\n");
    for (const KeyRow& row : KeyTable) std::fprintf(out, "        %%1      0%Xh, %s\n", row.Scan, row.Name);
    std::fprintf(out, "%%endmacro\n");
}

}  // namespace
}  // namespace selfshow

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: CoreConstants OUTPUT\n");
        return 2;
    }
    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    selfshow::Write(out);
    return std::fclose(out) == 0 ? 0 : 1;
}
