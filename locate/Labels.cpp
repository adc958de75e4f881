#include "viewer/Routines.h"

namespace selfshow {

ReEntry GotoLabel(Viewer&, uint8_t) { return ReEntry::Redraw; }

}  // namespace selfshow
