#include "viewer/Routines.h"

namespace selfshow {

ReEntry FindString(Viewer&) { return ReEntry::Redraw; }
ReEntry DoSearch(Viewer&) { return ReEntry::Redraw; }
ReEntry ContinueSearch(Viewer&) { return ReEntry::Redraw; }

}  // namespace selfshow
