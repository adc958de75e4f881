#pragma once
// A signature as signing tools add it to a PE file, for the tests of the
// Windows executables: the file padded to a multiple of 8, the certificate
// table behind everything, named by the optional header's security entry.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace selfshow::testing {

uint32_t Word32(const std::vector<uint8_t>& file, size_t at);
void SetWord32(std::vector<uint8_t>& file, size_t at, uint32_t value);
// The optional header's checksum made to match the file's bytes again.
void SetChecksum(std::vector<uint8_t>& file);

// The file with a certificate table of made-up bytes, its checksum set again.
std::vector<uint8_t> Signed(std::vector<uint8_t> file);

}  // namespace selfshow::testing
