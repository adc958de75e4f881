// The codes pass: what each code of a line does wrong as the viewer reads it.
#include <algorithm>

#include "backends/screen/PcColours.h"
#include "tool/lint/LintPasses.h"

namespace selfshow::lint {

namespace {

// The bar a bar command's text goes to, as a reader calls it.
const char* BarName(const Code& code) { return IsCommand(code, CommandId::Title) ? "title" : "key summary"; }

std::string MissingBraceMessage(const LintedText& text, const Code& code) {
    if (IsCommand(code, CommandId::Run)) return text.CodeText(code) + " without { runs nothing and sends the view back to the top.";
    return text.CodeText(code) + " without { loses the byte after it and leaves the " + BarName(code) + " blank.";
}

// A control byte in a command hides what runs from whoever reads it
// (a NUL even cuts what the shell gets), so the viewer shows it as ^X
// and refuses to run a NUL at all.
void LintCommandText(LintedText& text, size_t l, const Code& code) {
    size_t controls = 0, first = 0;
    const size_t end = std::min(code.ArgumentStart + code.ArgumentLength, text.Lines[l].Length);
    for (size_t i = code.ArgumentStart; i < end; ++i) {
        const uint8_t b = text.Lines[l].Bytes[i];
        if (b >= 0x20 && b != 0x7F) continue;
        if (controls++ == 0) first = i;
    }
    if (controls == 0) return;
    text.Add(l, first, Severity::Error,
             "the command of ~/X holds " + std::to_string(controls) + (controls == 1 ? " control byte" : " control bytes") +
                 " (the first is " + Shown(text.Lines[l].Bytes[first]) +
                 "), so its text does not show what runs; the viewer shows them as ^X and runs no command with a NUL.");
}

void LintArgument(LintedText& text, size_t l, const Code& code) {
    if (!code.Closed)
        text.Add(l, code.Offset, Severity::Error,
                 "the argument of " + text.CodeText(code) + " has no closing }, so it takes the rest of the line.");
    const CommandCode& command = *code.Command;
    if (code.ArgumentLength > command.Keeps)
        text.Add(l, code.Offset, Severity::Warning,
                 "the argument of " + text.CodeText(code) + " has " + std::to_string(code.ArgumentLength) +
                     " bytes, but the " + command.KeptIn + " keeps only " + std::to_string(command.Keeps) + ".");
    if (IsCommand(code, CommandId::JumpToText) && code.ArgumentLength == 0)
        text.Add(l, code.Offset, Severity::Warning, "~/{} searches for nothing and only moves the view one line.");
    if (IsCommand(code, CommandId::Run)) LintCommandText(text, l, code);
}

void LintCommand(LintedText& text, size_t l, const Code& code) {
    const uint8_t c = code.Byte;
    if (!code.Command) {
        std::string message = c == CR ? "~/ at the end of a line has no command byte and does nothing."
                                      : text.CodeText(code) + " is no command and does nothing";
        if (c != CR && c >= 'a' && c <= 'z' && FindCommand(Capital(c)))
            message += "; commands are upper-case: write ~/" + std::string(1, static_cast<char>(Capital(c)));
        if (c != CR) message += ".";
        text.Add(l, code.Offset, Severity::Error, message);
        return;
    }
    if (code.Command->Argument == ArgumentKind::Braced && !code.HasArgument) {
        text.Add(l, code.Offset, Severity::Error, MissingBraceMessage(text, code));
    } else if (code.HasArgument) {
        LintArgument(text, l, code);
    }
}

void LintCode(LintedText& text, size_t l, const Code& code) {
    switch (code.Kind) {
    case CodeKind::Colour: {
        const uint8_t attr = HexByte(code.Byte, code.Second);
        const std::string name = "colour code ~" + std::string(1, static_cast<char>(code.Byte)) +
                                 static_cast<char>(code.Second);
        // While bit 7 blinks, only the low three bits of the first digit give the background.
        if (ShownBackground(attr, text.Blinking) == ForegroundOf(attr))
            text.Add(l, code.Offset, Severity::Warning,
                     name + " has the same foreground and background, so the text after it is invisible.");
        if (ShownBlinking(attr, text.Blinking))
            text.Add(l, code.Offset, Severity::Info,
                     name + " has a background digit of 8 or more: the text after it blinks, on background " +
                         std::to_string(BackgroundOf(attr)) + ", not on a bright background.");
        break;
    }
    case CodeKind::LoneDigit:
        text.Add(l, code.Offset, Severity::Warning,
                 "a tilde before a single hex digit is dropped and the digit shown; write ~~ for a tilde.");
        break;
    case CodeKind::PlainTilde:
        // Before a space or at the line end a tilde is plainly meant as one.
        if (code.Byte > ' ' && code.Byte != CR)
            text.Add(l, code.Offset, Severity::Info, "this tilde starts no code and is shown as it is; ~~ says so explicitly.");
        break;
    case CodeKind::Anchor:
        if (code.Byte == CR)
            text.Add(l, code.Offset, Severity::Warning, "~# at the end of a line has no label character.");
        else if (code.Byte < '0' || code.Byte > '9')
            text.Add(l, code.Offset, Severity::Warning,
                     "anchor label " + Shown(code.Byte) + " is no digit, so neither an F key nor a jump command reaches it.");
        break;
    case CodeKind::Command: LintCommand(text, l, code); break;
    default: break;
    }
}

}  // namespace

void LintCodes(LintedText& text, size_t l, const std::vector<Code>& codes) {
    bool pastEdge = false;
    for (const Code& code : codes) {
        if (RowOf(code.Kind).TakesColumn && code.Column >= ScreenColumns && !pastEdge) {
            pastEdge = true;
            text.Add(l, code.Offset, Severity::Warning,
                     "text runs past column " + std::to_string(ScreenColumns) +
                         ", where the screen ends; the reader sees it only by scrolling sideways.");
        }
        LintCode(text, l, code);
    }
}

}  // namespace selfshow::lint
