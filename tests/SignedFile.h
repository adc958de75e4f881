#pragma once
// A signature as signing tools add it to a PE file, for the tests of the
// Windows executables: the file padded to a multiple of 8, the certificate
// table behind everything, named by the optional header's security entry.
// Made up here, or made by Debian's osslsigncode with a certificate of the
// test's own; and the tampering a signature does not notice.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace selfshow::testing {

uint32_t Word32(const std::vector<uint8_t>& file, size_t at);
void SetWord32(std::vector<uint8_t>& file, size_t at, uint32_t value);
// The optional header's checksum made to match the file's bytes again.
void SetChecksum(std::vector<uint8_t>& file);
// The position of the security directory entry (table position, then size).
size_t SecurityEntry(const std::vector<uint8_t>& file);

// The file with an optional header `extra` bytes longer than the linker made
// it (zeros behind the data directories, as SizeOfOptionalHeader allows):
// the section table moves on by as much, into the headers' spare room.
std::vector<uint8_t> WithLongerOptionalHeader(std::vector<uint8_t> file, uint16_t extra);

// The file with a certificate table of made-up bytes, its checksum set again.
std::vector<uint8_t> Signed(std::vector<uint8_t> file);

// Signing for real: a throw-away self-signed certificate and key, made with
// openssl in a folder, and osslsigncode signing and verifying with them.
class TestSigner {
public:
    explicit TestSigner(const std::string& folder);
    // Empty when the certificate was made; else what went wrong.
    const std::string& Error() const { return Failure; }
    bool Sign(const std::vector<uint8_t>& file, std::vector<uint8_t>& signedFile, std::string& error) const;
    // Whether osslsigncode verify accepts the file's signature.
    bool Verifies(const std::vector<uint8_t>& file, std::string& report) const;

private:
    std::string Folder, Failure;
};

// The document's payload with its trailer, as a Windows viewer's file ends with it.
std::vector<uint8_t> AppendedPayload(const std::vector<uint8_t>& windowsFile);

// The bytes grafted into the certificate table of a signed file so that
// they end the file: the security directory's size and the last
// WIN_CERTIFICATE's dwLength enlarged over them (the file kept a multiple of
// 8) and the checksum set again. A signature's hash leaves all three out.
std::vector<uint8_t> GraftIntoCertificateTable(std::vector<uint8_t> signedFile, const std::vector<uint8_t>& bytes);

}  // namespace selfshow::testing
