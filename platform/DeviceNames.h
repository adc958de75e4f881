#pragma once
// The printers a document's reader may write the text to by their DOS names:
// LPT1, LPT2 and PRN, in any case, with or without the colon. Back ends on
// other systems send what is written to such a name to their own printer.
#include <stddef.h>
#include <stdint.h>

namespace selfshow {

constexpr bool IsPrinterName(const uint8_t* name) {
    constexpr const char* Devices[] = {"lpt1", "lpt2", "prn"};
    for (const char* device : Devices) {
        size_t i = 0;
        while (device[i] && (name[i] | 0x20) == device[i]) ++i;
        if (!device[i] && (name[i] == 0 || (name[i] == ':' && name[i + 1] == 0))) return true;
    }
    return false;
}

}  // namespace selfshow
