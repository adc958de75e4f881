// `selfshow convert`: the document source a Markdown or ANSI art source
// becomes, for an author to start from and edit by hand.
#include <iostream>

#include "tool/commands/CommandLine.h"
#include "tool/commands/Commands.h"
#include "tool/common/Messages.h"
#include "tool/files/BuiltFile.h"
#include "tool/files/DocumentInput.h"
#include "tool/files/OutputFile.h"
#include "tool/files/WholeInput.h"
#include "tool/lint/DocumentCheck.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/Encoding.h"
#include "tool/sources/TextReading.h"

namespace selfshow {

namespace {

constexpr const char* Usage =
    "usage: selfshow convert SOURCE [-o DOC.txt] [--from markdown|ansi|text] [--force]\n"
    "                        [--title TEXT] [--status TEXT] [--encoding utf-8|cpN] [--tabs N|keep]\n"
    "Writes the document source that `selfshow build SOURCE` would build: UTF-8,\n"
    "with the codes for colours, labels, the title bar and the key summary, which\n"
    "builds into the same document. OUT defaults to SOURCE's name with .txt.\n"
    "The source is checked as `selfshow check` checks it, at its own lines: warnings\n"
    "are printed, and errors refuse the conversion unless --force.\n";

constexpr CommandVoice Voice{"convert"};

// The text with LF line ends, each line's characters of the code page as UTF-8.
std::string AsUtf8Lines(const std::vector<uint8_t>& text, const CodePage& page) {
    // A line ends at an LF or at the end of the text, and only a CR right before that end is
    // dropped. For "a\r\nb" the LF at index 2 gives "a\n" and moves start to 3; the end at index 4
    // gives "b\n".
    std::string out;
    size_t start = 0;
    // The loop goes one step past the last byte, so that a last line without an LF is taken too;
    // text[i] is read only after i is checked against the size.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n') continue;
        size_t end = i;
        if (end > start && text[end - 1] == '\r') --end;
        // An empty line is kept when an LF ended it, but what follows the last LF counts as a line
        // only if it holds something. Otherwise a text ending in LF would gain a blank line.
        if (i < text.size() || end > start) out += CodePageToUtf8(page, text.data() + start, end - start) + "\n";
        start = i + 1;
    }
    return out;
}

}  // namespace

int ConvertCommand(const Arguments& args) {
    BuildSettings settings;
    std::string output;
    bool force = false;
    CommandSyntax syntax{Voice, std::string(Usage) + DocumentOptionsHelp};
    syntax.TakesValue = [](const std::string& name) { return IsOneOf(name, {"-o", "--output"}) || IsDocumentOption(name); };
    syntax.IsFlag = [](const std::string& name) { return name == "--force"; };
    // Assignments double as the result here: both force = true and the comma expression give true,
    // which tells StartCommand that the value was accepted.
    syntax.Take = [&](const std::string& name, const std::string& value, std::string& error) {
        if (name == "--force") return force = true;
        if (name == "-o" || name == "--output") return output = value, true;
        return TakeDocumentOption(name, value, settings, error);
    };
    std::vector<std::string> positionals;
    int status = 0;
    if (!StartCommand(syntax, args, positionals, status)) return status;
    const std::string& path = positionals[0];
    // The default can be worked out only now, since it comes from the positional argument:
    // notes.md gives notes.txt. An empty value for -o gets the default as well.
    if (output.empty()) output = WithoutExtension(path) + FactsOf(FileKind::Source).Extension;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, error)) return Fail(Voice, error);
    // What the file is comes from its bytes, not its name, so a built document with a .txt name is
    // still turned away.
    if (KindOf(bytes) != FileKind::Source)
        return Fail(Voice, Printable(path) + " is a built document, not a source; `selfshow extract` gives its text");
    // Format and source name have to be in the settings before CheckDocument, which is given the
    // raw bytes and no path.
    settings.Reading.From = SourceFormatFor(path, settings.Reading.From);
    settings.SourceName = SourceNameOf(path);
    const CheckedDocument checked = CheckDocument(bytes, settings);
    PrintFindings(std::cerr, Printable(path), checked.Findings, Severity::Warning);
    if (!checked.PageChoice.empty()) std::cerr << "selfshow convert: " << Printable(path) << ": " << checked.PageChoice << "\n";
    // There are two ways to be refused. Without any source text there is nothing to write, so
    // --force does not help and is not offered; with errors in the findings, --force goes on. The
    // status is 1 for a refused document, where Fail gives 2 for work that could not be done.
    if (checked.SourceText.empty() || (HasErrors(checked.Findings) && !force)) {
        std::cerr << "selfshow convert: " << Printable(path) << ": not converted"
                  << (checked.SourceText.empty() ? "" : " (--force converts it all the same)") << "\n";
        return 1;
    }
    // checked.SourceText is in the bytes of checked.Page, so it must be converted with that same
    // page and no other.
    const std::string text = AsUtf8Lines(checked.SourceText, checked.Page);
    if (!WriteFileWhole(output, reinterpret_cast<const uint8_t*>(text.data()), text.size(), FileMode::Plain, error))
        return Fail(Voice, error);
    std::cerr << "selfshow convert: wrote " << Printable(output) << " from " << Printable(path) << "\n";
    // The setting is the build's, not the text's: said, so that it is not lost on the way.
    if (checked.Loaded.Settings.BrightBackgrounds())
        std::cerr << "selfshow convert: note: " << Printable(path)
                  << " shows bit 7 of a colour as a bright background; build the text with --bright-backgrounds "
                     "to keep that\n";
    return 0;
}

}  // namespace selfshow
