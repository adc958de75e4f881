#include "tool/lint/Lint.h"

#include <algorithm>

#include "render/Render.h"
#include "tool/lint/LintPasses.h"

namespace selfshow {

namespace lint {

void ReportFunctionKeys(LintedText& text) {
    std::string with, without;
    int withCount = 0;
    for (int key = 1; key <= 10; ++key) {
        const uint8_t label = static_cast<uint8_t>('0' + key % 10);
        const bool anchored = !text.AnchorsOf(label).empty();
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
    text.Add(0, 0, Severity::Info, message);
}

}  // namespace lint

namespace {

using lint::Code;

// Runs every pass over the text and gives their findings in line and column order.
std::vector<Finding> Lint(const std::vector<uint8_t>& bytes, const CodePage& page, bool brightBackgrounds) {
    lint::LintedText text(bytes, page, brightBackgrounds);
    lint::CycleLint cycles(text);
    for (size_t l = 0; l < text.Lines.size(); ++l) {
        const std::vector<Code> codes = lint::ReadCodes(text.Lines[l]);
        lint::LintCodes(text, l, codes);
        cycles.Line(l, codes);
        lint::ReportReach(text, l, codes);
    }
    lint::ViewCutLint(text).Report();
    if (page.Number != Cp437.Number) lint::LintGlyphs(text);
    lint::ReportFunctionKeys(text);
    std::stable_sort(text.Findings.begin(), text.Findings.end(), [](const Finding& a, const Finding& b) {
        return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
    });
    return std::move(text.Findings);
}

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

std::vector<Finding> LintText(const std::vector<uint8_t>& text, const CodePage& page, bool brightBackgrounds) {
    return Lint(text, page, brightBackgrounds);
}

bool HasErrors(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.Level == Severity::Error; });
}

std::vector<uint32_t> CommandLines(const std::vector<uint8_t>& text) {
    std::vector<uint32_t> lines;
    const std::vector<TextLine> split = lint::SplitLines(text);
    for (size_t l = 0; l < split.size(); ++l)
        for (const Code& code : lint::ReadCodes(split[l]))
            if (lint::IsCommand(code, CommandId::Run) && code.HasArgument) lines.push_back(static_cast<uint32_t>(l + 1));
    for (const CutCommand& c : ReachableCommands(text))
        if (c.Alive && lint::IsCommand(Code{c.Code, 0}, CommandId::Run) && c.Code.HasArgument) lines.push_back(c.Line);
    std::stable_sort(lines.begin(), lines.end());
    return lines;
}

std::vector<uint16_t> ViewCuts(const std::vector<uint8_t>& text) {
    lint::LintedText linted(text, Cp437);
    return lint::ViewCutLint(linted).Cuts();
}

std::vector<CutCommand> ReachableCommands(const std::vector<uint8_t>& text) {
    lint::LintedText linted(text, Cp437);
    return lint::ViewCutLint(linted).Reachable();
}

std::vector<LineCode> CodesDrawnFrom(const std::vector<uint8_t>& text, size_t line, uint16_t cut) {
    std::vector<LineCode> codes;
    const std::vector<TextLine> split = lint::SplitLines(text);
    if (line >= split.size() || cut >= split[line].Length) return codes;
    for (const Code& code : lint::ReadCodes(split[line], cut, true)) codes.push_back(code);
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
