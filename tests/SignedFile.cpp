#include "tests/SignedFile.h"

#include <algorithm>
#include <cstdlib>

#include "backends/native/Payload.h"
#include "backends/windows/PeImage.h"
#include "tests/TestFiles.h"

namespace selfshow::testing {

namespace {

constexpr size_t SigningAlignment = 8;

// Rounds up by whole division: 13 gives 16, while 16 and 0 stay as they are.
size_t AlignUp(size_t value) { return (value + SigningAlignment - 1) / SigningAlignment * SigningAlignment; }

// A shell word of a path made by the tests (no quote in it).
std::string Quote(const std::string& path) { return "'" + path + "'"; }

}  // namespace

uint32_t Word32(const std::vector<uint8_t>& file, size_t at) { return windows::Read32(file.data() + at); }
// Low byte first, as PE fields are stored; the four bytes must already exist, since the vector is
// not grown.
void SetWord32(std::vector<uint8_t>& file, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void SetChecksum(std::vector<uint8_t>& file) {
    const uint32_t sum = windows::ChecksumPosition(file.data(), file.size());
    SetWord32(file, sum, windows::PeChecksum(file.data(), file.size(), sum));
}

size_t SecurityEntry(const std::vector<uint8_t>& file) {
    const uint32_t pe = windows::PeHeaderPosition(file.data(), file.size());
    const uint16_t magic = windows::Read16(file.data() + pe + 24);
    // 24 is the 4-byte PE signature plus the 20-byte file header. The directories start 96 bytes
    // into a PE32 optional header and 112 bytes into a PE32+ one, and each entry takes 8 bytes.
    return pe + 24 + (magic == windows::Pe32Magic ? 96 : 112) + 8 * windows::CertificateDirectory;
}

std::vector<uint8_t> WithLongerOptionalHeader(std::vector<uint8_t> file, uint16_t extra) {
    const uint32_t pe = windows::PeHeaderPosition(file.data(), file.size());
    const size_t sizeField = pe + 4 + 16, sections = pe + 4 + 2;
    const uint16_t optional = windows::Read16(file.data() + sizeField);
    const size_t table = pe + windows::PeHeadersStart + optional;
    const size_t tableSize = size_t{windows::Read16(file.data() + sections)} * 40;
    const uint32_t headersEnd = Word32(file, pe + windows::PeHeadersStart + 60);  // SizeOfHeaders
    if (table + tableSize + extra > headersEnd) return {};
    std::copy_backward(file.begin() + static_cast<long>(table), file.begin() + static_cast<long>(table + tableSize),
                       file.begin() + static_cast<long>(table + tableSize + extra));
    std::fill(file.begin() + static_cast<long>(table), file.begin() + static_cast<long>(table + extra), 0);
    const uint16_t longer = static_cast<uint16_t>(optional + extra);
    file[sizeField] = static_cast<uint8_t>(longer);
    file[sizeField + 1] = static_cast<uint8_t>(longer >> 8);
    SetChecksum(file);
    return file;
}

std::vector<uint8_t> Signed(std::vector<uint8_t> file) {
    // A file of 1,001 bytes grows to 1,008, so the table starts at 1,008 and the result has 1,072
    // bytes.
    file.resize(AlignUp(file.size()), 0);
    const uint32_t at = static_cast<uint32_t>(file.size());
    std::vector<uint8_t> certificate(64, 0xA5);
    SetWord32(certificate, 0, static_cast<uint32_t>(certificate.size()));  // dwLength
    certificate[4] = 0x00, certificate[5] = 0x02, certificate[6] = 0x02, certificate[7] = 0x00;  // revision, type
    file.insert(file.end(), certificate.begin(), certificate.end());
    const size_t entry = SecurityEntry(file);
    // Unlike the other directories, this one holds a file offset and not an address in memory.
    SetWord32(file, entry, at);
    SetWord32(file, entry + 4, static_cast<uint32_t>(certificate.size()));
    SetChecksum(file);
    return file;
}

TestSigner::TestSigner(const std::string& folder) : Folder(folder) {
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=selfshow test' -keyout " +
                                Quote(Folder + "/key.pem") + " -out " + Quote(Folder + "/cert.pem") + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) Failure = "openssl could not make a self-signed certificate";
}

bool TestSigner::Sign(const std::vector<uint8_t>& file, std::vector<uint8_t>& signedFile, std::string& error) const {
    const std::string in = Folder + "/unsigned.exe", out = Folder + "/signed.exe";
    WriteBytes(in, file);
    // With the result of an earlier call gone, the bytes read back below can only come from this
    // run.
    std::remove(out.c_str());
    int status = 0;
    const std::string report = CommandOutput("osslsigncode sign -certs " + Quote(Folder + "/cert.pem") + " -key " +
                                                 Quote(Folder + "/key.pem") + " -in " + Quote(in) + " -out " +
                                                 Quote(out) + " 2>&1",
                                             status);
    if (status != 0) {
        error = "osslsigncode sign failed (is osslsigncode installed?): " + report;
        return false;
    }
    signedFile = ReadBytes(out);
    return true;
}

bool TestSigner::Verifies(const std::vector<uint8_t>& file, std::string& report) const {
    const std::string path = Folder + "/verify.exe";
    WriteBytes(path, file);
    int status = 0;
    report = CommandOutput("osslsigncode verify -CAfile " + Quote(Folder + "/cert.pem") + " -in " + Quote(path) + " 2>&1",
                           status);
    return status == 0;
}

std::vector<uint8_t> AppendedPayload(const std::vector<uint8_t>& windowsFile) {
    uint32_t length = 0, checksum = 0;
    if (windowsFile.size() < native::TrailerSize ||
        native::ReadTrailer(windowsFile.data() + windowsFile.size() - native::TrailerSize, length, checksum) !=
            native::PayloadFault::None)
        return {};
    return std::vector<uint8_t>(windowsFile.end() - native::TrailerSize - length, windowsFile.end());
}

std::vector<uint8_t> GraftIntoCertificateTable(std::vector<uint8_t> signedFile, const std::vector<uint8_t>& bytes) {
    const size_t entry = SecurityEntry(signedFile);
    const uint32_t table = Word32(signedFile, entry), tableSize = Word32(signedFile, entry + 4);
    // The last WIN_CERTIFICATE: each starts at a multiple of 8 behind the one before.
    uint32_t last = table;
    for (uint32_t at = table; at < table + tableSize;) {
        last = at;
        at += static_cast<uint32_t>(AlignUp(Word32(signedFile, at)));
    }
    // The padding goes before the bytes, so they still end the file: 13 bytes behind a file of
    // 1,072 get 3 zeros in front, and both sizes grow by 16.
    const size_t padding = AlignUp(signedFile.size() + bytes.size()) - signedFile.size() - bytes.size();
    signedFile.insert(signedFile.end(), padding, 0);
    signedFile.insert(signedFile.end(), bytes.begin(), bytes.end());
    const uint32_t added = static_cast<uint32_t>(padding + bytes.size());
    SetWord32(signedFile, entry + 4, tableSize + added);
    // The old length is rounded up first, because the new bytes start behind the certificate's own
    // padding.
    SetWord32(signedFile, last, static_cast<uint32_t>(AlignUp(Word32(signedFile, last)) + added));
    SetChecksum(signedFile);
    return signedFile;
}

}  // namespace selfshow::testing
