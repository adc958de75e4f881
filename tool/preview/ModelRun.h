#pragma once
// The viewer on the model PC as `simulate` and `screenshot` run it: the
// options that set up the PC (keys, video mode, environment, tick budget,
// files, refused names), taken alike by both commands.
#include <string>
#include <utility>
#include <vector>

#include "backends/model/ModelPc.h"
#include "tool/sources/DocumentOptions.h"
#include "viewer/Viewer.h"

namespace selfshow {

struct ModelRunOptions {
    std::string Keys;
    int Mode = 3;
    bool EnvGiven = false;
    std::vector<std::string> Env;
    unsigned long MaxTicks = 10000;
    std::vector<std::pair<std::string, std::string>> Files;  // name on the PC, path here
    std::vector<std::string> Denied;
};

// --keys, --mode, --env, --max-ticks, --file and --deny.
bool IsModelRunOption(const std::string& name);
bool TakeModelRunOption(const std::string& name, const std::string& value, ModelRunOptions& options,
                        std::string& error);
// Their lines of the usage text, the key script's grammar and names included.
std::string ModelRunOptionsHelp();

// The PC as the options set it up, its files read, typed text in the
// document's code page page; false with error when the key script or a file
// is bad.
bool PrepareModel(const ModelRunOptions& options, ModelPc& pc, std::string& error, const CodePage& page = Cp437);

// Loads the document, prepares the PC and runs the viewer on it until the
// script and the budget end, with the document's code page in page. The
// viewer is large: one per process.
bool RunOnModel(const std::string& document, const BuildSettings& settings, const ModelRunOptions& options,
                ModelPc& pc, Viewer& viewer, CodePage& page, std::string& error);

}  // namespace selfshow
