#pragma once
// The inline codes of the document language: what a tilde and the bytes
// behind it make, which embedded commands there are, which of them take an
// argument and where an argument ends. Drawing, plain text, the linter and
// running a command all read codes through this file, so that a code means
// the same to each of them.
#include "state/ViewerState.h"

namespace selfshow {

constexpr uint8_t Tilde = '~';
constexpr uint8_t CommandMark = '/';
constexpr uint8_t AnchorMark = '#';
constexpr uint8_t OpenBrace = '{';
constexpr uint8_t CloseBrace = '}';

constexpr bool IsHexDigit(uint8_t b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f');
}
// The value of a hex digit, either case.
constexpr uint8_t HexValue(uint8_t b) {
    if (b <= '9') return static_cast<uint8_t>(b - '0');
    return static_cast<uint8_t>((b | 0x20) - 'a' + 10);
}
// The byte two hex digits give, high digit first: a colour code's attribute,
// background then foreground.
constexpr uint8_t HexByte(uint8_t high, uint8_t low) {
    return static_cast<uint8_t>(HexValue(high) << 4 | HexValue(low));
}

// A to z as capitals, every other byte as it is: how search compares letters
// and how a command written in small letters is recognised.
constexpr uint8_t Capital(uint8_t b) { return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 0x20) : b; }

// What a byte of a line starts, read as drawing reads it. Every kind but Text
// begins with a tilde; which kind is decided by the two bytes behind it.
enum class CodeKind : uint8_t {
    Text,
    LiteralTilde,
    BraceEscape,
    Command,
    Anchor,
    Colour,
    LoneDigit,
    PlainTilde,
};

struct CodeRow {
    CodeKind Kind;
    uint8_t Length;    // bytes it takes, its tilde included; a command's argument comes on top
    bool TakesColumn;  // it shows a character
    const char* Name;
};

// One row per kind, in the order of CodeKind.
constexpr CodeRow CodeTable[] = {
    {CodeKind::Text, 1, true, "text"},                   // a byte shown as it is
    {CodeKind::LiteralTilde, 2, true, "literal tilde"},  // ~~ shows one tilde
    {CodeKind::BraceEscape, 1, false, "brace escape"},   // ~{: the tilde goes, the brace is read next as text
    {CodeKind::Command, 3, false, "command"},            // ~/ and the command byte, then its argument
    {CodeKind::Anchor, 3, false, "anchor"},              // ~# and a label character, whatever it is
    {CodeKind::Colour, 3, false, "colour"},              // ~ and two hex digits set the text attribute
    {CodeKind::LoneDigit, 1, false, "lone digit"},       // ~ and one hex digit: the tilde goes, the digit is shown
    {CodeKind::PlainTilde, 1, true, "plain tilde"},      // ~ before any other byte is shown as it is
};

constexpr const CodeRow& RowOf(CodeKind kind) { return CodeTable[static_cast<uint8_t>(kind)]; }

// The kind of code a tilde starts, from the two bytes behind it.
constexpr CodeKind ClassifyCode(uint8_t after, uint8_t second) {
    if (after == Tilde) return CodeKind::LiteralTilde;
    if (after == OpenBrace) return CodeKind::BraceEscape;
    if (after == CommandMark) return CodeKind::Command;
    if (after == AnchorMark) return CodeKind::Anchor;
    if (IsHexDigit(after)) return IsHexDigit(second) ? CodeKind::Colour : CodeKind::LoneDigit;
    return CodeKind::PlainTilde;
}

// Whether a tilde in front of b starts a code with it, rather than standing
// for itself: what a sideways cut between a ~~ pair would bring alive.
constexpr bool StartsCodeBehindTilde(uint8_t b) { return ClassifyCode(b, 0) != CodeKind::PlainTilde; }

// The embedded commands, each a ~/ and one byte.
enum class CommandId : uint8_t {
    ScrollBack,
    ScrollForward,
    GotoTop,
    ScrollOnTimer,
    ScrollBackOnTimer,
    TopAfterPass,
    Quit,
    HideText,
    ShowText,
    Pause,
    Run,
    Title,
    KeySummary,
    RestrictKeys,
    ReleaseKeys,
    JumpToLabel,
    JumpToText,
};

// Where a command's argument is.
enum class ArgumentKind : uint8_t {
    None,
    Braced,  // behind a { that follows the command byte; any other byte there is lost
    Direct,  // right behind the command byte, which is the { itself
};

// The longest command ~/X runs: "/C ", the command and CR stay within the
// 127 bytes of a DOS command tail.
constexpr uint16_t LongestCommand = 124;

struct CommandCode {
    uint8_t Byte;
    CommandId Id;
    ArgumentKind Argument;
    bool MovesView;  // moves the view, jumps, or asks for a move once the pass is over
    uint16_t Keeps;  // argument bytes kept; the rest is read and dropped
    const char* KeptIn;
    const char* Name;
};

// An argument ends at its } or at the line's CR; an LF does not end it.
constexpr bool EndsArgument(uint8_t b) { return b == CloseBrace || b == CR; }

constexpr uint16_t LongestSearch = decltype(ViewerState::SearchField)::Capacity;

// Every command. A byte not here is consumed and ignored, a CR or a small letter included.
constexpr CommandCode CommandTable[] = {
    // The view moves a line back, or on, and the page is drawn again.
    {'U', CommandId::ScrollBack, ArgumentKind::None, true, 0, nullptr, "ScrollBack"},
    {'D', CommandId::ScrollForward, ArgumentKind::None, true, 0, nullptr, "ScrollForward"},
    // The view goes to the first line.
    {'T', CommandId::GotoTop, ArgumentKind::None, true, 0, nullptr, "GotoTop"},
    // Once the pass is over: timed scrolling forward, backward, or the first line.
    {'S', CommandId::ScrollOnTimer, ArgumentKind::None, true, 0, nullptr, "ScrollOnTimer"},
    {'B', CommandId::ScrollBackOnTimer, ArgumentKind::None, true, 0, nullptr, "ScrollBackOnTimer"},
    {'Z', CommandId::TopAfterPass, ArgumentKind::None, true, 0, nullptr, "TopAfterPass"},
    // The viewer ends once the pass is over.
    {'Q', CommandId::Quit, ArgumentKind::None, false, 0, nullptr, "Quit"},
    // The text drawn from here on is hidden, or shown again.
    {'O', CommandId::HideText, ArgumentKind::None, false, 0, nullptr, "HideText"},
    {'N', CommandId::ShowText, ArgumentKind::None, false, 0, nullptr, "ShowText"},
    // Waits for a key; Esc ends the viewer.
    {'W', CommandId::Pause, ArgumentKind::None, false, 0, nullptr, "Pause"},
    // Runs the argument through the command interpreter, then the view goes to the top.
    {'X', CommandId::Run, ArgumentKind::Braced, false, LongestCommand, "command line", "Run"},
    // The argument becomes the title bar's text, or the status line's key summary.
    {'H', CommandId::Title, ArgumentKind::Braced, false, HeaderLineSize, "title bar", "Title"},
    {'F', CommandId::KeySummary, ArgumentKind::Braced, false, KeySummaryCells, "key summary", "KeySummary"},
    // Only F1 to F10 and Esc work, or every key again.
    {'P', CommandId::RestrictKeys, ArgumentKind::None, false, 0, nullptr, "RestrictKeys"},
    {'R', CommandId::ReleaseKeys, ArgumentKind::None, false, 0, nullptr, "ReleaseKeys"},
    // Once the pass is over, the view jumps to the next anchor of the label.
    {'0', CommandId::JumpToLabel, ArgumentKind::None, true, 0, nullptr, "JumpToLabel"},
    {'1', CommandId::JumpToLabel, ArgumentKind::None, true, 0, nullptr, "JumpToLabel"},
    {'2', CommandId::JumpToLabel, ArgumentKind::None, true, 0, nullptr, "JumpToLabel"},
    {'3', CommandId::JumpToLabel, ArgumentKind::None, true, 0, nullptr, "JumpToLabel"},
    {'4', CommandId::JumpToLabel, ArgumentKind::None, true, 0, nullptr, "JumpToLabel"},
    {'5', CommandId::JumpToLabel, ArgumentKind::None, true, 0, nullptr, "JumpToLabel"},
    {'6', CommandId::JumpToLabel, ArgumentKind::None, true, 0, nullptr, "JumpToLabel"},
    {'7', CommandId::JumpToLabel, ArgumentKind::None, true, 0, nullptr, "JumpToLabel"},
    {'8', CommandId::JumpToLabel, ArgumentKind::None, true, 0, nullptr, "JumpToLabel"},
    {'9', CommandId::JumpToLabel, ArgumentKind::None, true, 0, nullptr, "JumpToLabel"},
    // The argument is searched for from the line after the top one on.
    {'{', CommandId::JumpToText, ArgumentKind::Direct, true, LongestSearch, "search field", "JumpToText"},
};

// The command of a command byte, or nullptr.
constexpr const CommandCode* FindCommand(uint8_t byte) {
    for (const CommandCode& command : CommandTable)
        if (command.Byte == byte) return &command;
    return nullptr;
}

// The byte of a command; for JumpToLabel, label 0's.
constexpr uint8_t CommandByte(CommandId id) {
    for (const CommandCode& command : CommandTable)
        if (command.Id == id) return command.Byte;
    return 0;
}

// A line as the code readers see it: its bytes up to its first CR, with the
// CR standing behind the last byte so that every code and argument ends.
struct TextLine {
    const uint8_t* Bytes;
    size_t Length;
    constexpr uint8_t At(size_t i) const { return i < Length ? Bytes[i] : CR; }
};

// One thing a line holds: a byte shown as it is, or a code.
struct LineCode {
    CodeKind Kind;
    size_t Offset;   // of its first byte in the line
    size_t Length;   // bytes it takes, an argument and its terminator included; may run past the line
    uint8_t Byte;    // the character, the first colour digit, the label or the command byte
    uint8_t Second;  // the second colour digit
    const CommandCode* Command;  // a known command, else nullptr
    bool HasArgument;  // an argument opened: with its {, or behind ~/{
    bool Closed;       // and it ends in its }
    size_t ArgumentStart, ArgumentLength;
};

// Reads the code or byte at offset, which lies inside the line.
LineCode ReadLineCode(TextLine line, size_t offset);

// The byte behind a Braced command byte at position: whether it opens the
// argument. It is consumed either way.
inline bool TakeOpeningBrace(const DocumentImage& doc, uint32_t& position) { return doc.Byte(position++) == OpenBrace; }

// Copies an argument from position up to its } or CR into target, keeping at
// most capacity bytes, and consumes the rest up to and including the
// terminator. Returns the number of bytes kept. An argument is raw: tildes
// start no code. Every line of a valid image ends in CR, so the scan ends;
// the count keeps it inside one segment regardless.
uint16_t TakeArgument(const DocumentImage& doc, uint32_t& position, uint8_t* target, uint16_t capacity);
inline void SkipArgument(const DocumentImage& doc, uint32_t& position) { TakeArgument(doc, position, nullptr, 0); }

}  // namespace selfshow
