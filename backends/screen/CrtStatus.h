#pragma once
// The CRT status register (3DAh, 3BAh) of a screen with no beam to wait
// for: each read gives the other phase, drawing and retrace by turns, so a
// wait for either ends at the next read. Freestanding.
#include <stdint.h>

#include "platform/VideoCall.h"

namespace selfshow {

class CrtStatus {
public:
    uint8_t Read() {
        Phase ^= RetraceBit;
        return Phase;
    }

private:
    uint8_t Phase = 0;
};

}  // namespace selfshow
