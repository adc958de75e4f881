#pragma once
// The tool's commands; each takes the arguments after its name and returns the exit status.
#include <string>
#include <vector>

namespace selfshow {

using Arguments = std::vector<std::string>;

int SimulateCommand(const Arguments& args);    // tool/commands/Simulate.cpp
int ViewCommand(const Arguments& args);        // tool/commands/ViewCommand.cpp: the document in this terminal
int BuildCommand(const Arguments& args);       // tool/commands/BuildCommand.cpp: a document into an executable
int CheckCommand(const Arguments& args);       // tool/commands/CheckCommand.cpp: validate and lint a document
int ExtractCommand(const Arguments& args);     // tool/commands/ExtractCommand.cpp: the text back out of an image
int ScreenshotCommand(const Arguments& args);  // tool/commands/ScreenshotCommand.cpp: the model's screen as a picture
int ConvertCommand(const Arguments& args);     // tool/commands/ConvertCommand.cpp: a Markdown or ANSI source as a document source

// With no command: show the embedded sample document.
int ShowSampleCommand();

}  // namespace selfshow
