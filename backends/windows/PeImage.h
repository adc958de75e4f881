#pragma once
// The few facts of the PE file format that the viewer stub and the tool
// share: where a signature's certificate table starts, and the header
// checksum. A signature covers every byte in front of its certificate table
// (all but the checksum and the security directory entry) and none in or
// behind it, so in a signed file the document must end where the table
// begins. No runtime needed.
#include <stddef.h>
#include <stdint.h>

namespace selfshow::windows {

constexpr size_t LfanewPosition = 0x3C;       // in the MZ header: where the PE header starts
constexpr size_t CoffHeaderSize = 20;         // behind the 4-byte signature "PE\0\0"
constexpr size_t ChecksumInOptional = 64;     // CheckSum, in both the PE32 and the PE32+ optional header
constexpr uint16_t Pe32Magic = 0x10B, Pe32PlusMagic = 0x20B;
constexpr unsigned CertificateDirectory = 4;  // IMAGE_DIRECTORY_ENTRY_SECURITY: a file position, not an RVA

uint16_t Read16(const uint8_t* at);
uint32_t Read32(const uint8_t* at);

// The PE headers as the format sizes them: the signature, the COFF header,
// and as many bytes of optional header as the COFF header's
// SizeOfOptionalHeader says, up to 64 KB. Every reader reads them whole.
constexpr size_t PeHeadersStart = 4 + CoffHeaderSize;
constexpr size_t LongestPeHeaders = PeHeadersStart + 0xFFFF;
// Given the first PeHeadersStart bytes at the PE header, the headers' length.
size_t PeHeadersLength(const uint8_t* pe);

// Whether the length bytes at pe are a signature "PE\0\0" with a whole
// COFF header and optional header behind it.
bool IsPeHeader(const uint8_t* pe, size_t length);

// The PE header's position, if the file's first length bytes hold an MZ
// header whose 3Ch names a PE header (IsPeHeader) inside them; 0 if not.
uint32_t PeHeaderPosition(const uint8_t* head, size_t length);

enum class CertificateTable : uint8_t {
    Absent,   // no security directory: the file is not signed
    InFile,   // a table within the file, at start
    Unsound,  // the security directory names bytes outside the file
};

// The certificate table that the security directory of the PE header at pe
// (length bytes of the headers from "PE\0\0" on) names in a file of
// fileSize bytes.
CertificateTable FindCertificateTable(const uint8_t* pe, size_t length, uint64_t fileSize, uint32_t& start);

// Signing tools pad a file to a multiple of 8 before they append the
// certificate table. Given the bytes in front of the table (end of them),
// where they end without that padding: up to 7 zero bytes fewer.
size_t WithoutSigningPadding(const uint8_t* bytes, size_t end);
constexpr size_t SigningPaddingLimit = 7;
// Where the bytes in front of end stop being zeros, looking back over at most
// ZerosLookedAt of them: where a document behind more padding than signing
// adds would end, so that the readers can say so.
constexpr size_t ZerosLookedAt = 512;
size_t WithoutZeros(const uint8_t* bytes, size_t end);

// The position of the optional header's CheckSum field; 0 when not a PE.
uint32_t ChecksumPosition(const uint8_t* head, size_t length);

// The checksum the PE loader computes: 16-bit words summed with end-around
// carry, the CheckSum field itself left out, plus the file size.
uint32_t PeChecksum(const uint8_t* file, size_t size, size_t checksumPosition);

}  // namespace selfshow::windows
