#pragma once
// The code page a built file records, read back into the loaded document.
#include <cstdint>
#include <string>

#include "backends/native/Payload.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {

// The code page a file records, into loaded.Page; false, with what is wrong
// in error, when the number is none of the known code pages.
bool TakeRecordedCodePage(uint16_t number, LoadedDocument& loaded, std::string& error);
// After a payload is unpacked: its code page into loaded.Page, or what is
// wrong with the payload in error.
bool TakePayloadCodePage(native::PayloadFault fault, uint16_t codePage, LoadedDocument& loaded, std::string& error);

}  // namespace selfshow
