/*
 * Gathers the settings of a simulated PC from command-line options, then sets that PC up and runs
 * the viewer on it. Options come in one name and value at a time and are kept in a
 * ModelRunOptions. Numbers and the '=' in pairs are checked at that point, but the key script is
 * parsed and the files are read only after the document has loaded. A step that fails returns
 * false with a message in error, and the viewer is then not run.
 */
#include "tool/preview/ModelRun.h"

#include "backends/model/KeyScript.h"
#include "tool/common/Messages.h"
#include "tool/common/Options.h"
#include "tool/files/DocumentInput.h"
#include "tool/files/WholeInput.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {

namespace {

// Takes decimal digits only: no sign, space or hex prefix. Ten characters are enough for
// 4294967295, the largest limit passed in, and leading zeros count towards them. "256" with limit
// 255 is read in full and refused by the last test, so value can change even when the result is
// false.
bool ParseUnsigned(const std::string& text, unsigned long limit, unsigned long& value) {
    if (text.empty() || text.size() > 10) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value <= limit;
}

}  // namespace

bool IsModelRunOption(const std::string& name) {
    return IsOneOf(name, {"--keys", "--mode", "--env", "--max-ticks", "--file", "--deny"});
}

// A name without a branch here returns true and stores nothing, so these names and those in
// IsModelRunOption must stay the same. A repeated --keys, --mode or --max-ticks replaces the
// earlier value, while --env, --file and --deny add to their lists.
bool TakeModelRunOption(const std::string& name, const std::string& value, ModelRunOptions& o, std::string& error) {
    unsigned long number = 0;
    if (name == "--keys") {
        o.Keys = value;
    } else if (name == "--mode") {
        if (!ParseUnsigned(value, 255, number)) {
            error = "--mode must be a number from 0 to 255, not " + Quoted(value);
            return false;
        }
        o.Mode = static_cast<int>(number);
    } else if (name == "--env") {
        if (value.find('=') == std::string::npos) {
            error = "--env needs NAME=VALUE, not " + Quoted(value);
            return false;
        }
        o.EnvGiven = true;
        o.Env.push_back(value);
    } else if (name == "--max-ticks") {
        if (!ParseUnsigned(value, 0xFFFFFFFFul, number)) {
            error = "--max-ticks must be a number, not " + Quoted(value);
            return false;
        }
        o.MaxTicks = number;
    } else if (name == "--file") {
        // The first '=' splits the pair, so A.TXT=dir/x=y gives the name A.TXT and the path
        // dir/x=y. An empty name is refused here; an empty path is passed on to the file reading.
        const size_t at = value.find('=');
        if (at == std::string::npos || at == 0) {
            error = "--file needs NAME=PATH, not " + Quoted(value);
            return false;
        }
        o.Files.emplace_back(value.substr(0, at), value.substr(at + 1));
    } else if (name == "--deny") {
        o.Denied.push_back(value);
    }
    return true;
}

std::string ModelRunOptionsHelp() {
    return "  --keys SCRIPT    keys, typed text and delays, apart by spaces: a key name such as\n"
           "                   PgDn, F1, Ctrl-S; \"typed text\" in quotes (letters too: \"q\");\n"
           "                   k:SS:CC, a raw scan and character code in hex; +N, N ticks before\n"
           "                   the next key\n"
           "  --mode N         the video mode the PC is in (3; 7 is monochrome)\n"
           "  --env NAME=VALUE a variable of the PC's environment; any --env replaces the one\n"
           "                   it has otherwise, COMSPEC=C:\\COMMAND.COM\n"
           "  --max-ticks N    ticks the PC may run once the keys are used up (10000); every\n"
           "                   tick is run, each poll of the clock one, so a viewer that keeps\n"
           "                   polling (timed scrolling) costs time in proportion: some millions\n"
           "                   of ticks a second, minutes for the largest, 4294967295\n"
           "  --file NAME=PATH a file on the PC, read from PATH here\n"
           "  --deny NAME      a name the PC refuses to create or open\n"
           "Key names: " +
           KeyScriptNames() + ".\n";
}

// Files are appended to those pc already has, so a second call on the same PC would add them
// again. After a false return pc may be partly set up.
bool PrepareModel(const ModelRunOptions& o, ModelPc& pc, std::string& error, const CodePage& page) {
    if (!ParseKeyScript(o.Keys, pc.Keys, error, page)) return false;
    for (const auto& [name, path] : o.Files) {
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(path, bytes, error)) {
            error = "--file " + Printable(name) + ": " + error;
            return false;
        }
        pc.Files.push_back(ModelFile{name, bytes});
    }
    pc.DeniedNames = o.Denied;
    // The casts drop nothing from parsed options: TakeModelRunOption holds the mode to 255 and the
    // ticks to 4294967295.
    pc.VideoMode = static_cast<uint8_t>(o.Mode);
    pc.MaxTicks = static_cast<uint32_t>(o.MaxTicks);
    if (o.EnvGiven) pc.SetEnvironment(o.Env);
    return true;
}

bool RunOnModel(const std::string& document, const BuildSettings& settings, const ModelRunOptions& options,
                ModelPc& pc, Viewer& viewer, CodePage& page, std::string& error) {
    // The document first: typed text is read in its code page.
    LoadedDocument loaded;
    if (!LoadDocument(document, settings, loaded, error)) return false;
    if (!PrepareModel(options, pc, error, loaded.Page)) return false;
    // Reached only when loading and preparing have both succeeded; on failure the caller's page is
    // left as it was.
    page = loaded.Page;
    InitViewer(viewer, pc, loaded.Doc, loaded.Settings, loaded.Page.Number);
    pc.Run(viewer);
    return true;
}

}  // namespace selfshow
