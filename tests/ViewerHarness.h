#pragma once
// Runs the viewer on the model PC for a document and a key script.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "actions/Actions.h"
#include "backends/model/KeyScript.h"
#include "backends/model/ModelPc.h"
#include "bars/Bars.h"
#include "input/Input.h"
#include "locate/Locate.h"
#include "render/Render.h"
#include "tests/TestFiles.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/Encoding.h"
#include "tool/sources/ImageBuilding.h"
#include "viewer/Viewer.h"

namespace selfshow::testing {

struct Run {
    LoadedDocument Document;
    ModelPc Pc;
    Viewer View{};
    RunEnd End = RunEnd::Idle;

    std::string Row(int r) const { return Pc.RowText(r); }
    // The characters of a row with trailing blanks removed.
    std::string Trimmed(int r) const { return WithoutTrailingBlanks(Pc.RowText(r)); }
    // The same as UTF-8, each byte its character in the document's code page.
    std::string RowUtf8(int r) const {
        const std::string row = Trimmed(r);
        return CodePageToUtf8(Document.Page, reinterpret_cast<const uint8_t*>(row.data()), row.size());
    }
    const ViewerState& State() const { return View.State; }
};

struct RunOptions {
    uint8_t Mode = 3;
    BuildSettings Settings{};
    uint32_t MaxTicks = 10000;
    // Prepares the model before the run: files, denied names, environment.
    std::function<void(ModelPc&)> Setup{};
};

// Builds the document from source text, runs the keys and returns the end state.
std::unique_ptr<Run> Simulate(const std::string& source, const std::string& keys, RunOptions options = {});
// The same for a document already loaded, from an image file for instance
// (options.Settings are not used: the document carries its own).
std::unique_ptr<Run> Simulate(LoadedDocument document, const std::string& keys, RunOptions options = {});

// A viewer on the document, not started, for calling its routines directly.
std::unique_ptr<Run> Load(const std::string& source);

// "line 0\nline 1\n..." with `lines` numbered lines.
std::string NumberedLines(int lines);

// `lines` numbered lines, some of them replaced.
std::string Document(int lines, const std::map<int, std::string>& replaced);

}  // namespace selfshow::testing
