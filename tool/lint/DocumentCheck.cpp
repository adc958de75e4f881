#include "tool/lint/DocumentCheck.h"

#include <algorithm>

#include "tool/files/DocumentInput.h"
#include "tool/files/DosExecutable.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"
#include "tool/sources/SourceConversion.h"
#include "tool/sources/TextReading.h"

namespace selfshow {

namespace {

void AddError(CheckedDocument& checked, uint32_t line, uint32_t column, const std::string& message) {
    checked.Findings.push_back(Finding{line, column, Severity::Error, message});
}

// Made from a source: characters and line ends first, since the image the
// build would make depends on them; a converted source's own findings first.
// A fault stops the build, not the check: the text is read on with a "?" for
// each character fault and for each CR without an LF, so that one pass finds
// everything, as a compiler reports every error. False when nothing is left to
// read on; faultless says whether the build may take the image.
bool MadeFromSource(const std::vector<uint8_t>& raw, const BuildSettings& settings, CheckedDocument& checked,
                    ConvertedSource& converted, bool& faultless) {
    ConvertSource(raw, settings, converted);
    checked.Findings = converted.Findings;
    if (!converted.Made && converted.Text.empty()) return false;
    checked.SourceText = converted.Text;
    const std::vector<Finding> ends = LintLineEnds(converted.Text);
    for (const Finding& f : ends) checked.Findings.push_back(AtSourcePlace(converted, f));
    faultless = converted.Made && !HasErrors(ends);
    std::vector<uint8_t> text = converted.Text;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == CR && (i + 1 == text.size() || text[i + 1] != LF)) text[i] = '?';
    std::string error;
    if (ImageFromCodePageText(text, ShownAsAsked(settings, converted), checked.Loaded, error)) return true;
    AddError(checked, 1, 1, error);
    return false;
}

// Each command a ```selfshow block brings into a Markdown document, named
// with the block: the author's own codes, which the rest of the Markdown
// cannot hold, so a reader of the source should see where each one is.
void NameBlockCommands(const ConvertedSource& converted, const std::vector<uint8_t>& text, CheckedDocument& checked) {
    for (const CutCommand& c : ReachableCommands(text)) {
        if (c.Line > converted.Origins.size() || !converted.Origins[c.Line - 1].Verbatim) continue;
        const LineOrigin& origin = converted.Origins[c.Line - 1];
        const Finding at = AtSourcePlace(converted, Finding{c.Line, static_cast<uint32_t>(c.Code.Offset + 1), Severity::Info, ""});
        std::string name = "~/" + std::string(1, static_cast<char>(c.Code.Byte));
        if (c.Code.Command->Argument == ArgumentKind::Direct) name += "...}";
        checked.Findings.push_back(Finding{at.Line, at.Column, Severity::Info,
                                           name + " (" + c.Code.Command->Name + ") is a command of the ```selfshow block that opens at line " +
                                               std::to_string(origin.Block) + "."});
    }
}

}  // namespace

CheckedDocument CheckDocument(const std::vector<uint8_t>& bytes, const BuildSettings& given) {
    CheckedDocument checked;
    ConvertedSource converted;
    std::string error;
    bool faultless = true;
    BuildSettings settings = given;
    if (KindOf(bytes) == FileKind::Source) {
        settings = SettingsForSource(bytes, given, checked.PageChoice);
        checked.Page = settings.Reading.Page;
        const bool made = MadeFromSource(bytes, settings, checked, converted, faultless);
        if (!checked.PageChoice.empty())
            checked.Findings.insert(checked.Findings.begin(), Finding{1, 1, Severity::Info, checked.PageChoice});
        if (!made) return checked;
    } else if (!ImageFromBytes(bytes, settings, checked.Loaded, error, "")) {
        AddError(checked, 1, 1, error);
        return checked;
    }
    const ImageCheck check = ValidateImage(checked.Loaded.Doc);
    if (check.Fault != ImageFault::None) {
        AddError(checked, check.Line + 1u, 1, DescribeImageCheck(check));
        return checked;
    }
    checked.Made = faultless;
    // Lines made from one piece of a converted source (a table's rows) share its place: one finding for all.
    const size_t own = checked.Findings.size();
    // Art is made of colour codes, some in their background's colour: the
    // converter says once what of them the viewer cannot show.
    const bool art = KindOf(bytes) == FileKind::Source && settings.Reading.From == SourceFormat::Ansi;
    const bool bright = checked.Loaded.Settings.BrightBackgrounds();
    if (bright && !art)
        checked.Findings.push_back(Finding{1, 1, Severity::Info,
                                           "bit 7 of a colour gives a bright background in this document, not "
                                           "blinking: the viewer switches the PC's blinking off while it shows"});
    for (const Finding& f : LintText(StoredText(checked.Loaded), checked.Loaded.Page, bright)) {
        if (art && f.Message.rfind("colour code ~", 0) == 0) continue;
        const Finding moved = AtSourcePlace(converted, f);
        const auto same = [&](const Finding& g) {
            return g.Line == moved.Line && g.Column == moved.Column && g.Message == moved.Message;
        };
        if (std::none_of(checked.Findings.begin() + static_cast<long>(own), checked.Findings.end(), same))
            checked.Findings.push_back(moved);
    }
    const std::vector<uint8_t> text = StoredText(checked.Loaded);
    for (uint32_t line : CommandLines(text)) checked.CommandLines.push_back(AtSourcePlace(converted, Finding{line, 1, Severity::Info, ""}).Line);
    NameBlockCommands(converted, text, checked);
    return checked;
}

bool CheckFitsDos(CheckedDocument& checked) {
    // Without a DOS viewer the fit cannot be judged; building a DOS file says why.
    if (!checked.Made || !HasDosViewer()) return true;
    std::string error;
    if (BuildDosExecutable(checked.Loaded, {}, checked.DosFile, error)) return true;
    AddError(checked, 1, 1, "for the DOS viewer: " + error);
    return false;
}

void PrintFindings(std::ostream& out, const std::string& path, const std::vector<Finding>& findings, Severity least) {
    for (const Finding& f : findings)
        if (f.Level <= least) out << DescribeFinding(path, f) << "\n";
}

}  // namespace selfshow
