#include "tests/SignedFile.h"

#include "backends/windows/PeImage.h"

namespace selfshow::testing {

uint32_t Word32(const std::vector<uint8_t>& file, size_t at) { return windows::Read32(file.data() + at); }
void SetWord32(std::vector<uint8_t>& file, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void SetChecksum(std::vector<uint8_t>& file) {
    const uint32_t sum = windows::ChecksumPosition(file.data(), file.size());
    SetWord32(file, sum, windows::PeChecksum(file.data(), file.size(), sum));
}

std::vector<uint8_t> Signed(std::vector<uint8_t> file) {
    file.resize((file.size() + 7) / 8 * 8, 0);
    const uint32_t at = static_cast<uint32_t>(file.size());
    std::vector<uint8_t> certificate(64, 0xA5);
    SetWord32(certificate, 0, static_cast<uint32_t>(certificate.size()));  // dwLength
    certificate[4] = 0x00, certificate[5] = 0x02, certificate[6] = 0x02, certificate[7] = 0x00;  // revision, type
    file.insert(file.end(), certificate.begin(), certificate.end());
    const uint32_t pe = windows::PeHeaderPosition(file.data(), file.size());
    const uint16_t magic = windows::Read16(file.data() + pe + 24);
    const size_t entry = pe + 24 + (magic == windows::Pe32Magic ? 96 : 112) + 8 * windows::CertificateDirectory;
    SetWord32(file, entry, at);
    SetWord32(file, entry + 4, static_cast<uint32_t>(certificate.size()));
    SetChecksum(file);
    return file;
}

}  // namespace selfshow::testing
