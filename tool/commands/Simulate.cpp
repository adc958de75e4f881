/*
 * Runs a document in the viewer on the in-memory PC and reports how the machine was left, as JSON
 * or as plain rows. StartSimulation turns the arguments into an Options, RunOnModel works on the
 * ModelPc, Viewer and code page that SimulateCommand owns, and SimulationJson or SimulationText
 * then reads them without changing them. Text from the machine is in code page bytes, so it goes
 * through Glyphs, StdoutText or FieldText to become UTF-8 first. The report is built whole in
 * memory and written in one call, so a run that fails prints no partial report.
 */
#include "tool/commands/Simulate.h"

#include "tool/commands/CommandLine.h"
#include "tool/common/Hex.h"
#include "tool/common/Json.h"
#include "tool/common/Messages.h"
#include "tool/files/OutputFile.h"
#include "tool/preview/ModelRun.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/Encoding.h"

namespace selfshow {

namespace {

constexpr const char* Usage =
    "usage: selfshow simulate DOC [--keys SCRIPT] [--format json|text] [--mode N] [--env NAME=VALUE]...\n"
    "                         [--max-ticks N] [--file NAME=PATH]... [--deny NAME]...\n"
    "                         [--title TEXT] [--status TEXT] [--colour HH]\n"
    "                         [--encoding utf-8|cpN] [--codepage N] [--tabs N|keep]\n"
    "                         [--from text|markdown|ansi]\n"
    "Runs the viewer on the in-memory PC and prints its screen, cursor, state, files and\n"
    "program runs as JSON (--format json, the default) or its 25 rows as text.\n";

// These words are part of the JSON output, so changing one changes what its readers see.
const char* EndName(RunEnd end) {
    switch (end) {
    case RunEnd::Exit: return "exit";
    case RunEnd::Idle: return "idle";
    case RunEnd::Budget:
    case RunEnd::GaveUp: return "budget";  // both are the end of the budget to the reader
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, which
    // lets a compiler warn when a new RunEnd is not handled.
    return "idle";
}

std::string Glyphs(const CodePage& page, const std::string& bytes) {
    return CodePageToUtf8(page, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// What went through the display-string service: glyphs, but CR, LF and BEL as themselves.
std::string StdoutText(const CodePage& page, const std::vector<uint8_t>& bytes) {
    std::string out;
    // Goes byte by byte because each byte is decided on its own: 'A', CR, LF gives the glyph A and
    // then the two control characters unchanged, for JsonString to escape.
    for (uint8_t b : bytes) {
        if (b == '\r' || b == '\n' || b == '\a') out += static_cast<char>(b);
        else out += CodePageToUtf8(page, &b, 1);
    }
    return out;
}

// The text of an input field: up to its first zero byte, or the whole capacity when there is none,
// so a full field is not read past its end. With a capacity of 4, the bytes 'a', 'b', 0, 'x' give
// "ab".
std::string FieldText(const CodePage& page, const uint8_t* text, size_t capacity) {
    size_t length = 0;
    while (length < capacity && text[length] != 0) ++length;
    return CodePageToUtf8(page, text, length);
}

struct Options {
    std::string Document;
    bool Text = false;
    ModelRunOptions Run;
    BuildSettings Settings;
};

// One line on standard error, whatever the message quotes from its input.
constexpr CommandVoice Voice{"simulate", true};

// Returns true only with a document name that is not empty; otherwise status holds the exit status
// and the caller must stop.
bool StartSimulation(const Arguments& args, Options& o, int& status) {
    CommandSyntax syntax{Voice, std::string(Usage) + ModelRunOptionsHelp() + DocumentOptionsHelp};
    syntax.TakesValue = [](const std::string& name) {
        return name == "--format" || IsModelRunOption(name) || IsDocumentOption(name);
    };
    syntax.IsFlag = IsDocumentFlag;
    syntax.Take = [&o](const std::string& name, const std::string& value, std::string& e) {
        if (name == "--format") {
            // Only these two words are taken, in lower case. After this check, anything that is
            // not "text" is "json", so one bool is enough to hold the choice.
            if (value != "json" && value != "text") {
                e = "--format must be json or text, not " + Quoted(value);
                return false;
            }
            o.Text = value == "text";
            return true;
        }
        if (IsModelRunOption(name)) return TakeModelRunOption(name, value, o.Run, e);
        return TakeDocumentOption(name, value, o.Settings, e);
    };
    std::vector<std::string> positionals;
    if (!StartCommand(syntax, args, positionals, status)) return false;
    o.Document = positionals[0];
    // An empty name is no document either.
    if (o.Document.empty()) status = UsageError(Voice, syntax.NoPositional);
    return !o.Document.empty();
}

}  // namespace

// Writes the JSON by hand, in a fixed order of keys. Strings that come from the run go through
// JsonString; the end's name, the hex digits and the Base64 are quoted directly, as they hold no
// character that JSON must escape.
std::string SimulationJson(const ModelPc& pc, const Viewer& viewer, const CodePage& page) {
    const ViewerState& s = viewer.State;
    std::string out = "{\n";
    out += "  \"end\": \"" + std::string(EndName(pc.End)) + "\",\n";
    // A run that did not end by exiting has no exit code, so null is written instead of whatever
    // number ExitCode holds.
    out += "  \"exit_code\": " + (pc.End == RunEnd::Exit ? std::to_string(pc.ExitCode) : std::string("null")) + ",\n";
    out += "  \"rows\": [\n";
    for (int r = 0; r < ScreenRows; ++r)
        out += "    " + JsonString(Glyphs(page, pc.RowText(r))) + (r + 1 < ScreenRows ? ",\n" : "\n");
    out += "  ],\n  \"attrs\": [\n";
    for (int r = 0; r < ScreenRows; ++r) {
        std::string hex;
        // Two hex digits a cell with nothing between them, so the attribute of column c starts at
        // character 2c: column 10 at character 20.
        for (int c = 0; c < ScreenColumns; ++c) hex += HexDigits(pc.AttrAt(r, c), 2);
        out += "    \"" + hex + (r + 1 < ScreenRows ? "\",\n" : "\"\n");
    }
    const CursorPosition cursor = pc.Cursor();
    out += "  ],\n  \"cursor\": [" + std::to_string(cursor.Row) + ", " + std::to_string(cursor.Column) + "],\n";
    out += "  \"stdout\": " + JsonString(StdoutText(page, pc.Stdout)) + ",\n";
    out += "  \"state\": {";
    // Each value is converted to long so that one loop can print them all as JSON numbers; a bool
    // among them comes out as 0 or 1, not as false or true.
    const std::pair<const char*, long> fields[] = {
        {"TopLine", s.TopLine},           {"ColumnOffset", s.ColumnOffset},     {"TextAttribute", s.TextAttribute},
        {"DirectVideo", s.Video.DirectVideo},   {"InsertMode", s.InsertMode},         {"KeysRestricted", s.KeysRestricted},
        {"HideText", s.HideText},         {"ScrollRequest", s.ScrollRequest},   {"QuitRequest", s.QuitRequest},
        {"PendingLabel", s.PendingLabel}, {"SearchLength", s.SearchLength},
    };
    // The separator goes before each item but the first. The loops for files and runs do the same,
    // which leaves a valid {} or [] when there are none.
    for (size_t i = 0; i < sizeof fields / sizeof fields[0]; ++i)
        out += std::string(i ? ", " : "") + "\"" + fields[i].first + "\": " + std::to_string(fields[i].second);
    out += "},\n  \"fields\": {";
    out += "\"SearchField\": " + JsonString(FieldText(page, s.SearchField.Text, s.SearchField.Capacity));
    // This field's length comes from the layout of the viewer's document, not from a capacity of
    // its own, so viewer must be the one that ran the document.
    out += ", \"LineNumberField\": " + JsonString(FieldText(page, s.LineNumberField.Text, FiguresOf(viewer.Doc.Layout).LineNumberCells));
    out += ", \"FileNameField\": " + JsonString(FieldText(page, s.FileNameField.Text, s.FileNameField.Capacity));
    out += "},\n  \"files\": {";
    for (size_t i = 0; i < pc.Files.size(); ++i)
        out += std::string(i ? ", " : "") + JsonString(Glyphs(page, pc.Files[i].Name)) + ": \"" +
               Base64(pc.Files[i].Bytes.data(), pc.Files[i].Bytes.size()) + "\"";
    out += "},\n  \"runs\": [";
    for (size_t i = 0; i < pc.Runs.size(); ++i)
        out += std::string(i ? ", " : "") + "{\"program\": " + JsonString(Glyphs(page, pc.Runs[i].Program)) +
               ", \"tail\": " + JsonString(Glyphs(page, pc.Runs[i].Tail)) + "}";
    out += "],\n  \"ticks\": " + std::to_string(pc.Ticks) + "\n}\n";
    return out;
}

// The last row ends with LF too, so the text has exactly ScreenRows line ends.
std::string SimulationText(const ModelPc& pc, const CodePage& page) {
    std::string out;
    for (int r = 0; r < ScreenRows; ++r) out += Glyphs(page, pc.RowText(r)) + "\n";
    return out;
}

int SimulateCommand(const Arguments& args) {
    Options o;
    int status = 0;
    if (!StartSimulation(args, o, status)) return status;
    std::string error;
    ModelPc pc;
    static Viewer viewer;  // large; one per process
    CodePage page = Cp437;
    if (!RunOnModel(o.Document, o.Settings, o.Run, pc, viewer, page, error)) return Fail(Voice, error);
    // page is read here only after RunOnModel has returned, so that the bytes on the screen are
    // turned into glyphs with the page the run left in it.
    const std::string out = o.Text ? SimulationText(pc, page) : SimulationJson(pc, viewer, page);
    if (!WriteStandardOutput(out.data(), out.size(), error)) return Fail(Voice, error);
    return 0;
}

}  // namespace selfshow
