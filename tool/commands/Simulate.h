#pragma once
// `selfshow simulate`: the viewer on the model PC, reported as JSON or text.
#include <string>
#include <vector>

#include "backends/model/ModelPc.h"
#include "platform/CodePage.h"
#include "tool/commands/Commands.h"
#include "viewer/Viewer.h"

namespace selfshow {

// Cells, fields, names and output as the glyphs of the document's code page.
std::string SimulationJson(const ModelPc& pc, const Viewer& viewer, const CodePage& page);
std::string SimulationText(const ModelPc& pc, const CodePage& page);


}  // namespace selfshow
