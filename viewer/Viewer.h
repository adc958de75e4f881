#pragma once
// The viewer: start-up, the redraw cycle and key dispatch, moving the view
// and timed scrolling, over the state record the other subsystems share.
#include "bars/Bars.h"
#include "platform/CodePage.h"
#include "state/ViewerState.h"

namespace selfshow {

// Sets every field to its initial value, the bars and colour from the image,
// the code page from the number the file records (437 for none, or one unknown).
void InitViewer(Viewer& viewer, Platform& pc, const DocumentImage& doc, const StoredSettings& settings,
                uint16_t codePage = DefaultCodePage);

// Runs the viewer until it ends through the platform's EndProgram.
void RunViewer(Viewer& viewer);

// viewer/Cycle.cpp: the redraw cycle.
constexpr uint8_t ExitStatusAttribute = 0x17;  // the status row as the viewer leaves it
// Shown, through DOS output, where the video mode is no 80-column text mode.
constexpr uint8_t WrongModeMessage[] = "\aWrong video mode, cannot display text\r\n$";
// Cycle breaking (Cycle.cpp says how): the bound no run of passes without a
// key outlasts, and the passes a line pushing itself off a page takes.
constexpr uint16_t LongestRun = PassesHeld - 1;
constexpr uint32_t PushOffPasses = 2 * (PageLines + 1);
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

// viewer/Viewport.cpp: moving the view. Right and Left move it sideways by
// HorizontalStep columns, up to MaxColumnOffset.
constexpr int16_t HorizontalStep = 20;
constexpr int16_t MaxColumnOffset = 1020;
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

// viewer/AutoScroll.cpp: timed scrolling, a line every period of ticks:
// FirstPeriod on every entry, Ins halves it down to ShortestPeriod, Del
// doubles it up to LongestPeriod.
constexpr uint16_t FirstPeriod = 8;
constexpr uint16_t ShortestPeriod = 1;
constexpr uint16_t LongestPeriod = 256;
ReEntry AutoScroll(Viewer& viewer, bool backward);

}  // namespace selfshow
