#include "viewer/Routines.h"

namespace selfshow {

ReEntry GotoLine(Viewer&) { return ReEntry::Redraw; }

}  // namespace selfshow
