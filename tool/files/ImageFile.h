#pragma once
// Reading the document back out of a DOS image file or an executable that
// carries one appended.
#include <cstdint>
#include <string>
#include <vector>

#include "tool/sources/ImageBuilding.h"

namespace selfshow {

// Reads an image file (a DOS executable of the document-image layout, or an
// executable with the document appended), with the code page it records (437
// where it records none: the classic layout, files written before the code
// page was recorded).
bool ImageFromFile(const std::vector<uint8_t>& file, LoadedDocument& loaded, std::string& error);
// Reads the document a native executable carries behind its viewer stub.
bool ImageFromNativeExecutable(const std::vector<uint8_t>& file, LoadedDocument& loaded, std::string& error);

// After a payload is unpacked: a Large image, which points into the payload,
// copied into loaded.Segment, so that the loaded document owns its bytes.
void KeepUnpackedImage(LoadedDocument& loaded);

}  // namespace selfshow
