#include "viewer/Routines.h"

namespace selfshow {

void RunCommand(Viewer&, uint16_t&) {}

}  // namespace selfshow
