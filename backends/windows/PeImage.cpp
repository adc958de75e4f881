#include "backends/windows/PeImage.h"

namespace selfshow::windows {

namespace {

constexpr size_t NumberOfDirectories32 = 92, Directories32 = 96;        // in the PE32 optional header
constexpr size_t NumberOfDirectories64 = 108, Directories64 = 112;      // in PE32+
constexpr size_t OptionalSizeInCoff = 16;
constexpr uint32_t WinCertificateHeaderSize = 8;  // dwLength, wRevision, wCertificateType

}  // namespace

// Built byte by byte, low byte first, so the position need not be aligned.
uint16_t Read16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t Read32(const uint8_t* at) { return uint32_t{Read16(at)} | uint32_t{Read16(at + 2)} << 16; }

size_t PeHeadersLength(const uint8_t* pe) { return PeHeadersStart + Read16(pe + 4 + OptionalSizeInCoff); }

bool IsPeHeader(const uint8_t* pe, size_t length) {
    if (length < 4 + CoffHeaderSize || pe[0] != 'P' || pe[1] != 'E' || pe[2] != 0 || pe[3] != 0) return false;
    // The first test keeps the subtraction below from wrapping. The minimum of 68 bytes puts the
    // checksum field, and the magic in front of it, inside the header.
    const uint16_t optionalSize = Read16(pe + 4 + OptionalSizeInCoff);
    return length - 4 - CoffHeaderSize >= optionalSize && optionalSize >= ChecksumInOptional + 4;
}

uint32_t PeHeaderPosition(const uint8_t* head, size_t length) {
    if (length < LfanewPosition + 4 || head[0] != 'M' || head[1] != 'Z') return 0;
    const uint32_t pe = Read32(head + LfanewPosition);
    if (pe < LfanewPosition + 4 || pe > length || !IsPeHeader(head + pe, length - pe)) return 0;
    return pe;
}

CertificateTable FindCertificateTable(const uint8_t* pe, size_t length, uint64_t fileSize, uint32_t& start) {
    if (!IsPeHeader(pe, length)) return CertificateTable::Absent;
    const uint8_t* optional = pe + 4 + CoffHeaderSize;
    const uint16_t optionalSize = Read16(pe + 4 + OptionalSizeInCoff);
    const uint16_t magic = Read16(optional);
    if (magic != Pe32Magic && magic != Pe32PlusMagic) return CertificateTable::Absent;
    const size_t count = magic == Pe32Magic ? NumberOfDirectories32 : NumberOfDirectories64;
    const size_t directories = magic == Pe32Magic ? Directories32 : Directories64;
    // Entries take 8 bytes, so this is 96 + 32 = 128 for PE32 and 112 + 32 = 144 for PE32+.
    const size_t entry = directories + 8 * CertificateDirectory;
    if (optionalSize < entry + 8 || Read32(optional + count) <= CertificateDirectory) return CertificateTable::Absent;
    const uint32_t position = Read32(optional + entry), size = Read32(optional + entry + 4);
    if (position == 0 && size == 0) return CertificateTable::Absent;
    // Added in 64 bits, because position and size could wrap in 32 and seem to fit. start is
    // written only for InFile.
    if (position == 0 || size < WinCertificateHeaderSize || uint64_t{position} + size > fileSize)
        return CertificateTable::Unsound;
    start = position;
    return CertificateTable::InFile;
}

size_t WithoutSigningPadding(const uint8_t* bytes, size_t end) {
    // With end 24 and zeros at 21 to 23 the result is 21; the limit stops a longer run of zeros
    // after 7.
    size_t stripped = end;
    while (stripped > 0 && end - stripped < SigningPaddingLimit && bytes[stripped - 1] == 0) --stripped;
    return stripped;
}

size_t WithoutZeros(const uint8_t* bytes, size_t end) {
    const size_t from = end;
    while (end > 0 && from - end < ZerosLookedAt && bytes[end - 1] == 0) --end;
    return end;
}

uint32_t ChecksumPosition(const uint8_t* head, size_t length) {
    const uint32_t pe = PeHeaderPosition(head, length);
    return pe ? static_cast<uint32_t>(pe + 4 + CoffHeaderSize + ChecksumInOptional) : 0;
}

// checksumPosition must be even, as the loop steps by words, and not the 0 that ChecksumPosition
// gives for other files, which would leave out the first four bytes.
uint32_t PeChecksum(const uint8_t* file, size_t size, size_t checksumPosition) {
    uint64_t sum = 0;
    for (size_t i = 0; i < size; i += 2) {
        if (i >= checksumPosition && i < checksumPosition + 4) continue;
        // An odd last byte counts as a word with high byte 0. The carry is then folded in: FFFFh +
        // 2 = 10001h becomes 2.
        sum += i + 1 < size ? Read16(file + i) : file[i];
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint32_t>(sum + size);
}

}  // namespace selfshow::windows
