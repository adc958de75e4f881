#pragma once
// The self-displaying native executable: the viewer stub for a processor with the document appended.
#include <cstdint>
#include <string>
#include <vector>

#include "backends/native/Embedded.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {

using native::NativeCpu;

// The processor this tool runs on, where it is one a native file is built
// for; else x86-64.
NativeCpu HostNativeCpu();

// As users name it: "x86-64", "aarch64".
const char* NativeCpuName(NativeCpu cpu);

// x86-64 (or x86_64) and aarch64 (or arm64).
bool ParseNativeCpu(const std::string& value, NativeCpu& cpu, std::string& error);

// The executable's bytes.
bool BuildNativeExecutable(const LoadedDocument& document, NativeCpu cpu, std::vector<uint8_t>& file,
                           std::string& error);

// Writes the executable whole or not at all.
bool WriteNativeExecutable(const LoadedDocument& document, NativeCpu cpu, const std::string& path,
                           std::string& error);

}  // namespace selfshow
