#pragma once
// The Windows executables of a document: the console viewer stub with the
// document appended (as the native executable carries it), and the one file
// for DOS and Windows, the DOS file with a PE behind its load module.
#include <cstdint>
#include <string>
#include <vector>

#include "tool/sources/ImageBuilding.h"

namespace selfshow {

enum class WindowsCpu : uint8_t { X86_64, I686 };

bool ParseWindowsCpu(const std::string& value, WindowsCpu& cpu, std::string& error);

// The stub with the document's payload behind it and the header checksum set.
bool BuildWindowsExecutable(const LoadedDocument& document, WindowsCpu cpu, std::vector<uint8_t>& file,
                            std::string& error);

// The DOS file of a document with e_lfanew naming the PE headers of the
// stub placed behind its load module; the stub reads the document from the
// DOS image, so the text is stored once.
bool BuildDosWindowsExecutable(const std::vector<uint8_t>& dosFile, WindowsCpu cpu, std::vector<uint8_t>& file,
                               std::string& error);

// The PE layout rules a Windows loader holds a file to (headers, alignment,
// contiguous sections, image size, checksum); empty when they hold.
std::string PeLayoutFault(const std::vector<uint8_t>& file);

}  // namespace selfshow
