#pragma once
// The outside actions: writing the document out, running a command.
#include "codes/Codes.h"
#include "state/ViewerState.h"

namespace selfshow {

// Writing out: the rows of the prompt and of a failure's message.
constexpr uint8_t WritePromptRow = 2;
constexpr uint8_t MessageRow = 7;

// Running a command: the screen's colour while it runs; how far the
// environment is searched for COMSPEC and how long its path may be; the
// default FCBs in the program segment prefix that the command is given.
constexpr uint8_t ClearAttribute = 0x1F;
constexpr uint16_t EnvironmentScanLength = 255;
constexpr uint16_t LongestPath = 255;
constexpr uint16_t FirstFcbOffset = 0x5C, SecondFcbOffset = 0x6C;

ReEntry WriteDocument(Viewer& viewer);
// Reads the command from the byte behind the X at position, runs it and waits for a key.
void RunCommand(Viewer& viewer, uint16_t& position);

}  // namespace selfshow
