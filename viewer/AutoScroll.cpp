#include "viewer/Routines.h"

namespace selfshow {

ReEntry AutoScroll(Viewer& viewer, bool backward) {
    viewer.State.AutoScrollDirection = backward ? 1 : 0;
    return ReEntry::Redraw;  // timed scrolling comes next
}

}  // namespace selfshow
