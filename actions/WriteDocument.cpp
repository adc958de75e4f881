#include "viewer/Routines.h"

namespace selfshow {

ReEntry WriteDocument(Viewer&) { return ReEntry::Redraw; }

}  // namespace selfshow
