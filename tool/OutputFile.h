#pragma once
// Files the tool writes are there whole or not at all.
#include <cstdint>
#include <string>

namespace selfshow {

enum class FileMode : uint8_t { Plain, Executable };

// Writes bytes under a temporary name beside path, then renames it over
// path; on failure path is left as it was and error names the cause. The
// file gets the usual permissions under the umask, with the execute bits for
// an executable.
bool WriteFileWhole(const std::string& path, const uint8_t* bytes, size_t size, FileMode mode, std::string& error);

}  // namespace selfshow
