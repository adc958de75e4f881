#pragma once
// `selfshow simulate`: the viewer on the model PC, reported as JSON or text.
#include <string>
#include <vector>

#include "backends/model/ModelPc.h"
#include "tool/Commands.h"
#include "viewer/Viewer.h"

namespace selfshow {

std::string SimulationJson(const ModelPc& pc, const Viewer& viewer);
std::string SimulationText(const ModelPc& pc);


}  // namespace selfshow
