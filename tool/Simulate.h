#pragma once
// `selfshow simulate`: the viewer on the model PC, reported as JSON or text.
#include <string>
#include <vector>

#include "platform/model/ModelPc.h"
#include "viewer/Viewer.h"

namespace selfshow {

std::string SimulationJson(const ModelPc& pc, const Viewer& viewer);
std::string SimulationText(const ModelPc& pc);

// The whole command: arguments after "simulate"; returns the exit status.
int SimulateCommand(const std::vector<std::string>& args);

}  // namespace selfshow
