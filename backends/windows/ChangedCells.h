#pragma once
// The rectangle of cells the console must be sent: the smallest that holds
// every cell of the screen that differs from what the console shows. Plain
// C++ without windows.h, so the host's tests use it too.
#include <stdint.h>

#include "backends/screen/CellScreen.h"

namespace selfshow::windows {

struct CellRectangle {
    bool Empty;
    uint8_t Top, Left, Bottom, Right;  // corners inclusive, when not empty
};

// shownValid false: the console shows nothing known, so the whole screen.
// Rows above firstRow are left out: the console does not show them (the
// title row of a console of 24 rows goes to its title instead).
CellRectangle ChangedRectangle(const Cell (&now)[ScreenCells], const Cell (&shown)[ScreenCells], bool shownValid,
                               uint8_t firstRow = 0);

}  // namespace selfshow::windows
