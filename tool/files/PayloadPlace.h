#pragma once
// Finding where the document appended to an executable lies, the
// certificate table of a signed PE file taken into account.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "backends/native/Payload.h"

namespace selfshow {

// Where an executable's document may lie. Unsigned, its trailer ends the
// file; in a signed PE file the document must end where the certificate
// table begins (less the padding signing adds), and a trailer that ends the
// file in or behind the table refuses the file (Fault), as does a security
// directory naming bytes outside the file.
struct PayloadPlace {
    size_t TrailerEnd = 0;  // where a document trailer ends; 0 when none ends where one must
    size_t SignedEnd = 0;   // where a signature's cover ends: the certificate table's start, or the file's end
    native::PayloadFault Fault = native::PayloadFault::None;
};
PayloadPlace FindPayloadPlace(const std::vector<uint8_t>& file);

}  // namespace selfshow
