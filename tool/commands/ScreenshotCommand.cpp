// `selfshow screenshot`: the model PC's screen after a key script, as a file.

#include "tool/commands/CommandLine.h"
#include "tool/commands/Commands.h"
#include "tool/common/Messages.h"
#include "tool/files/OutputFile.h"
#include "tool/preview/ModelRun.h"
#include "tool/preview/Screenshot.h"
#include "tool/sources/DocumentOptions.h"
#include "viewer/Viewer.h"

namespace selfshow {

namespace {

constexpr const char* Usage =
    "usage: selfshow screenshot DOC -o FILE.png|FILE.html|FILE.ans [--keys SCRIPT] [--mode N]\n"
    "                           [--env NAME=VALUE]... [--max-ticks N] [--file NAME=PATH]...\n"
    "                           [--deny NAME]... [--title TEXT] [--status TEXT] [--colour HH]\n"
    "                           [--encoding utf-8|cpN] [--tabs N|keep] [--from text|markdown|ansi]\n"
    "Runs the viewer on the in-memory PC as 'selfshow simulate' does, with the same\n"
    "options, then writes its 80 x 25 screen: FILE.png drawn with the 8x16 PC font in\n"
    "the 16 PC colours (640 x 400 pixels), FILE.html a page with the text in colour, or\n"
    "FILE.ans text with ANSI colour sequences.\n";

// FormatOf picks one of these from the output's extension; there is no option for it.
enum class Format : uint8_t { Png, Html, Ansi };

// Filled by TakeOption while the arguments are walked, then by StartScreenshot with the document's
// name. Kind belongs to Output: both are set by the same -o.
struct Options {
    std::string Document;
    ModelRunOptions Run;
    std::string Output;
    Format Kind = Format::Png;
    BuildSettings Settings;
};

bool EndsWith(const std::string& text, const std::string& end) {
    // The size is compared first because the subtraction is unsigned and would wrap for a text
    // shorter than end. For "shot.html" and ".html" it is 9 - 5 = 4, and the comparison starts at
    // index 4.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Upper and lower case differ here, so "A.PNG" is refused. When no extension fits, format keeps
// its earlier value.
bool FormatOf(const std::string& path, Format& format) {
    if (EndsWith(path, ".png")) format = Format::Png;
    else if (EndsWith(path, ".html") || EndsWith(path, ".htm")) format = Format::Html;
    else if (EndsWith(path, ".ans")) format = Format::Ansi;
    else return false;
    return true;
}

// Tries the model run's options, then the output, and leaves the remaining names to
// TakeDocumentOption. StartScreenshot's TakesValue and IsFlag must admit a name first, so a new
// option has to be added there as well as here. When -o is repeated, the last one counts, for the
// name and the format alike.
bool TakeOption(const std::string& name, const std::string& value, Options& o, std::string& error) {
    if (IsModelRunOption(name)) return TakeModelRunOption(name, value, o.Run, error);
    if (name == "-o" || name == "--output") {
        o.Output = value;
        if (FormatOf(value, o.Kind)) return true;
        error = "the output " + Quoted(value) + " must end in .png, .html or .ans";
        return false;
    }
    return TakeDocumentOption(name, value, o.Settings, error);  // the last names it knows
}

constexpr CommandVoice Voice{"screenshot"};

// False means that the command is over and status is its exit status, whether StartCommand ended
// it or one of the checks below did.
bool StartScreenshot(const Arguments& args, Options& o, int& status) {
    CommandSyntax syntax{Voice, std::string(Usage) + ModelRunOptionsHelp() + DocumentOptionsHelp};
    syntax.TakesValue = [](const std::string& name) {
        return IsOneOf(name, {"-o", "--output"}) || IsModelRunOption(name) || IsDocumentOption(name);
    };
    syntax.IsFlag = IsDocumentFlag;
    syntax.Take = [&o](const std::string& name, const std::string& value, std::string& e) {
        return TakeOption(name, value, o, e);
    };
    std::vector<std::string> positionals;
    if (!StartCommand(syntax, args, positionals, status)) return false;
    o.Document = positionals[0];
    std::string error;
    // One error is told at a time, the document's first: an empty name without -o is answered with
    // the missing document.
    if (o.Document.empty()) error = syntax.NoPositional;  // an empty name is no document either
    else if (o.Output.empty()) error = "no output file given (-o FILE)";
    if (!error.empty()) status = UsageError(Voice, error);
    return error.empty();
}

// The screen as the model left it: blinking, or with the bright backgrounds a document asked for.
bool Encode(const ModelPc& pc, const CodePage& page, Format format, std::string& bytes, std::string& error) {
    const CellScreen& screen = CaptureScreen(pc);
    if (format == Format::Html) bytes = ScreenHtml(screen, page, pc.Blinking);
    if (format == Format::Ansi) bytes = ScreenAnsi(screen, page, pc.Blinking);
    // HTML and ANSI are done here and cannot fail; only the PNG has an error to report. Its bytes
    // are copied into the string so that the caller writes all three formats the same way.
    if (format != Format::Png) return true;
    std::vector<uint8_t> png;
    if (!ScreenPng(screen, page, png, error, pc.Blinking)) return false;
    bytes.assign(png.begin(), png.end());
    return true;
}

}  // namespace

int ScreenshotCommand(const Arguments& args) {
    Options o;
    int status = 0;
    if (!StartScreenshot(args, o, status)) return status;
    std::string error;
    // Asked before the viewer runs, so that an unusable target is told without waiting for a run
    // whose picture could not be kept.
    if (!CheckOutputTarget(o.Output, error)) return Fail(Voice, error);
    ModelPc pc;
    static Viewer viewer;  // large; one per process
    CodePage page = Cp437;
    if (!RunOnModel(o.Document, o.Settings, o.Run, pc, viewer, page, error)) return Fail(Voice, error);
    std::string bytes;
    if (!Encode(pc, page, o.Kind, bytes, error)) return Fail(Voice, error);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // Writing comes last, after the run and the encoding have both succeeded; if either fails,
    // WriteFileWhole is not called.
    if (!WriteFileWhole(o.Output, data, bytes.size(), FileMode::Plain, error)) return Fail(Voice, error);
    return 0;
}

}  // namespace selfshow
