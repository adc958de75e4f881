// `selfshow screenshot`: the model PC's screen after a key script, as a file.
#include <iostream>

#include "backends/model/KeyScript.h"
#include "tool/CommandLine.h"
#include "tool/Commands.h"
#include "tool/DocumentFile.h"
#include "tool/Messages.h"
#include "tool/OutputFile.h"
#include "tool/Screenshot.h"
#include "viewer/Viewer.h"

namespace selfshow {

namespace {

// Printed by --help together with DocumentOptionsHelp, which covers the settings shared with other
// commands.
constexpr const char* Usage =
    "usage: selfshow screenshot DOC [--keys SCRIPT] -o FILE.png|FILE.html|FILE.ans\n"
    "                           [--title TEXT] [--status TEXT] [--colour HH]\n"
    "Runs the viewer on the in-memory PC as 'selfshow simulate' does, then writes\n"
    "its 80 x 25 screen: FILE.png drawn with the 8x16 PC font in the 16 PC\n"
    "colours (640 x 400 pixels), FILE.html a page with the text in colour, or\n"
    "FILE.ans text with ANSI colour sequences. The key script and the settings\n"
    "for a source text are those of 'selfshow simulate'.\n";

enum class Format : uint8_t { Png, Html, Ansi };

// What the command line asked for. Kind is not an option of its own: it follows from the ending of
// Output and is set along with it.
struct Options {
    std::string Document;
    std::string Keys;
    std::string Output;
    Format Kind = Format::Png;
    BuildSettings Settings;
};

bool EndsWith(const std::string& text, const std::string& end) {
    // The length is compared first; for a text shorter than the ending the subtraction would wrap
    // round.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The ending is matched as typed, so "A.PNG" is not taken. format stays untouched when nothing
// matches.
bool FormatOf(const std::string& path, Format& format) {
    if (EndsWith(path, ".png")) format = Format::Png;
    else if (EndsWith(path, ".html") || EndsWith(path, ".htm")) format = Format::Html;
    else if (EndsWith(path, ".ans")) format = Format::Ansi;
    else return false;
    return true;
}

bool TakeOption(const std::string& name, const std::string& value, Options& o, std::string& error) {
    if (name == "--keys") return o.Keys = value, true;
    if (name == "-o" || name == "--output") {
        // The ending is judged while the arguments are read, so a wrong one is reported before any
        // document is loaded or run.
        o.Output = value;
        if (FormatOf(value, o.Kind)) return true;
        error = "the output " + Quoted(value) + " must end in .png, .html or .ans";
        return false;
    }
    return TakeDocumentOption(name, value, o.Settings, error);  // the last names it knows
}

bool ParseOptions(const Arguments& args, Options& o, std::string& error) {
    // A name handled in TakeOption has to be listed here as well: this test says which options
    // exist, and take stores their values.
    const auto knows = [](const std::string& name) {
        return IsOneOf(name, {"--keys", "-o", "--output"}) || IsDocumentOption(name);
    };
    const auto take = [&o](const std::string& name, const std::string& value, std::string& e) {
        return TakeOption(name, value, o, e);
    };
    if (!WalkArguments(args, knows, take, o.Document, error)) return false;
    // The result below is read from error itself, so the caller has to pass it in empty. A missing
    // document is reported ahead of a missing output.
    if (o.Document.empty()) error = "no document given";
    else if (o.Output.empty()) error = "no output file given (-o FILE)";
    return error.empty();
}

// The text forms cannot fail, so only PNG uses error. All three end up as a byte string, which may
// hold null bytes for a PNG; the writer therefore goes by its size.
bool Encode(const CellScreen& screen, Format format, std::string& bytes, std::string& error) {
    if (format == Format::Html) bytes = ScreenHtml(screen);
    if (format == Format::Ansi) bytes = ScreenAnsi(screen);
    if (format != Format::Png) return true;
    std::vector<uint8_t> png;
    if (!ScreenPng(screen, png, error)) return false;
    bytes.assign(png.begin(), png.end());
    return true;
}

// Gives back the exit status for every failure of this command, so a caller can write "return
// Fail(...)".
int Fail(const std::string& message) {
    std::cerr << "selfshow screenshot: " << message << "\n";
    return 2;
}

}  // namespace

int ScreenshotCommand(const Arguments& args) {
    if (WantsHelp(args)) {
        std::cout << Usage << DocumentOptionsHelp;
        return 0;
    }
    Options o;
    std::string error;
    if (!ParseOptions(args, o, error)) return Fail(error + "\ntry 'selfshow screenshot --help'");
    // An unusable target is refused before the document is loaded and the viewer run.
    // WriteFileWhole looks again, which also catches an input registered in between.
    if (!CheckOutputTarget(o.Output, error)) return Fail(error);
    ModelPc pc;
    // The keys have to be in place before pc.Run, as the run is driven by them. Without --keys the
    // script is an empty text.
    if (!ParseKeyScript(o.Keys, pc.Keys, error)) return Fail(error);
    LoadedDocument loaded;
    if (!LoadDocument(o.Document, o.Settings, loaded, error)) return Fail(error);

    static Viewer viewer;  // large; one per process
    // The viewer is given pc and the loaded document, so both are declared in this function and
    // outlive the run.
    InitViewer(viewer, pc, loaded.Doc, loaded.Settings);
    pc.Run(viewer);
    std::string bytes;
    // The screen is taken after Run has returned, so the picture shows the state the key script
    // led to.
    if (!Encode(CaptureScreen(pc), o.Kind, bytes, error)) return Fail(error);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!WriteFileWhole(o.Output, data, bytes.size(), FileMode::Plain, error)) return Fail(error);
    return 0;
}

}  // namespace selfshow
