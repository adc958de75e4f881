#pragma once
// The viewer: start-up, the redraw cycle and key dispatch, moving the view
// and timed scrolling, over the state record the other subsystems share.
#include "state/ViewerState.h"

namespace selfshow {

// Sets every field to its initial value, the bars and colour from the image.
void InitViewer(Viewer& viewer, Platform& pc, const DocumentImage& doc, const StoredSettings& settings);

// Runs the viewer until it ends through the platform's EndProgram.
void RunViewer(Viewer& viewer);

// viewer/Cycle.cpp: the redraw cycle.
ReEntry DrawPage(Viewer& viewer);
ReEntry GotoTop(Viewer& viewer);
// The handlers of Home, Esc, Ctrl-S and U.
ReEntry HomeKey(Viewer& viewer);
ReEntry EndViewer(Viewer& viewer);
ReEntry AutoScrollForwardKey(Viewer& viewer);
ReEntry AutoScrollBackwardKey(Viewer& viewer);
// The reader has just been asked for a key: by the main loop, or by timed
// scrolling between its steps. The passes that follow start a new run.
void StartKeylessRun(Viewer& viewer);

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

}  // namespace selfshow
