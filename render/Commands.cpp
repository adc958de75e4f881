#include "render/Render.h"

namespace selfshow {

ReEntry DispatchCommand(Viewer& viewer, uint16_t& position) {
    (void)viewer;
    // The slash and the command byte; the commands themselves come later.
    position = static_cast<uint16_t>(position + 2);
    return ReEntry::Proceed;
}

}  // namespace selfshow
