#pragma once
// The viewer's routines, by subsystem. Those returning ReEntry are handlers:
// they end by naming where the redraw cycle continues.
#include "viewer/Viewer.h"

namespace selfshow {

// viewer/Cycle.cpp: start-up and the redraw cycle.
void ClearTextArea(Viewer& viewer);
ReEntry DrawPage(Viewer& viewer);
ReEntry GotoTop(Viewer& viewer);
// While set, the commands that move the view or jump do nothing: the redraw
// cycle holds them to end a run of passes that never comes back to a key.
bool MovingCommandsHeld(const Viewer& viewer);
// The reader has just been asked for a key: by the main loop, or by timed
// scrolling between its steps. The passes that follow start a new run.
void StartKeylessRun(Viewer& viewer);

// viewer/Bars.cpp: title bar and status line.
void DrawHeader(Viewer& viewer);
void DrawFooter(Viewer& viewer);
void UpdateStatusLine(Viewer& viewer);  // Row and Col digits, then DrawFooter

// viewer/Viewport.cpp: moving the view.
void ClampTopLine(Viewer& viewer);
ReEntry ScrollForwardOne(Viewer& viewer);
ReEntry ScrollBackOne(Viewer& viewer);
ReEntry ScrollLeft(Viewer& viewer);
ReEntry ScrollRight(Viewer& viewer);
ReEntry GotoEnd(Viewer& viewer);
ReEntry PageUp(Viewer& viewer);
ReEntry PageDown(Viewer& viewer);
ReEntry LineUp(Viewer& viewer);
ReEntry LineDown(Viewer& viewer);

// viewer/AutoScroll.cpp: timed scrolling.
ReEntry AutoScroll(Viewer& viewer, bool backward);

// locate/: label jumps, search, go to line.
ReEntry GotoLabel(Viewer& viewer, uint8_t label);
ReEntry FindString(Viewer& viewer);
ReEntry DoSearch(Viewer& viewer);
ReEntry ContinueSearch(Viewer& viewer);
ReEntry GotoLine(Viewer& viewer);

// input/: the one-line field editor; returns the ending key's character code.
constexpr uint8_t EnterChar = 0x0D;
constexpr uint8_t EscChar = 0x1B;
uint8_t EditField(Viewer& viewer, FieldView field);

// actions/: writing the document out, running a command.
ReEntry WriteDocument(Viewer& viewer);
// Reads the command from the byte behind the X at position, runs it and waits for a key.
void RunCommand(Viewer& viewer, uint16_t& position);

}  // namespace selfshow
