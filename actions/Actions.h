#pragma once
// The outside actions: writing the document out, running a command.
#include "codes/Codes.h"
#include "state/ViewerState.h"

namespace selfshow {

// Writing out: the prompt and its row, through DOS output. A reader must
// not take an unsaved file for saved: failures are told on the row below
// the field, and the redraw waits for a key.
constexpr uint8_t FileNamePrompt[] =
    "  If you want to write to a file enter the file name.\r\n"
    "  If you want to print the file enter LPT1 or LPT2\r\n"
    "\n"
    "  ENTER: $";
constexpr uint8_t WritePromptRow = 2;
constexpr uint8_t CannotOpenMessage[] = "  The file could not be created or opened. Press any key.$";
constexpr uint8_t NotWrittenMessage[] = "  The file was not written completely. Press any key.$";
constexpr uint8_t MessageRow = 7;

// Running a command: the screen's colour while it runs and the message
// that waits for a key after it; the variable naming the interpreter, how
// far the environment is searched for it and how long its path may be; the
// default FCBs in the program segment prefix that the command is given.
constexpr uint8_t ClearAttribute = 0x1F;
constexpr uint8_t ContinueMessage[] = "\r\nPress any key to continue.......$";
constexpr uint8_t InterpreterName[] = {'C', 'O', 'M', 'S', 'P', 'E', 'C'};
constexpr uint16_t InterpreterNameLength = sizeof InterpreterName;
constexpr uint16_t EnvironmentScanLength = 255;
constexpr uint16_t LongestPath = 255;
constexpr uint16_t FirstFcbOffset = 0x5C, SecondFcbOffset = 0x6C;

ReEntry WriteDocument(Viewer& viewer);
// Reads the command from the byte behind the X at position, runs it and waits for a key.
void RunCommand(Viewer& viewer, uint32_t& position);

}  // namespace selfshow
