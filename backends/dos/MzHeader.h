#pragma once
// The 64-byte DOS executable header of a document file: where its fields
// stand, and the values every document file carries. The writer and the
// readers of DOS files (the tool, the Windows viewer reading the DOS part of
// its own file) all go by this one description.
#include <stddef.h>
#include <stdint.h>

namespace selfshow::mz {

constexpr size_t HeaderSize = 64;
constexpr size_t PageSize = 512;

// Byte offsets of the header's 16-bit fields.
enum Field : size_t {
    Signature = 0x00,         // the letters M and Z
    LastPageBytes = 0x02,     // file size modulo 512
    Pages = 0x04,             // 512-byte pages, a part page counting as one
    Relocations = 0x06,       // none: the image holds no segment values to fix up
    HeaderParagraphs = 0x08,  // 64 bytes
    MinimumExtra = 0x0A,      // with the load module, the whole 64 KB segment
    MaximumExtra = 0x0C,      // all free memory
    StackSegment = 0x0E,
    StackPointer = 0x10,
    EntryOffset = 0x14,
    CodeSegment = 0x16,
    RelocationTable = 0x18,
};

constexpr uint16_t LoadParagraphsTotal = 0x1000;  // load module + minimum extra: the whole 64 KB segment
constexpr uint16_t RelativePspSegment = 0xFFF0;   // CS and SS: the segment 10h paragraphs before the load
constexpr uint16_t StackTop = 0xFFFE;
constexpr uint16_t MaximumExtraAll = 0xFFFF;

constexpr uint16_t PagesOf(size_t fileSize) { return static_cast<uint16_t>((fileSize + PageSize - 1) / PageSize); }
constexpr uint16_t LastPageBytesOf(size_t fileSize) { return static_cast<uint16_t>(fileSize % PageSize); }
// The file size the page fields declare.
constexpr size_t DeclaredSize(size_t pages, size_t lastPageBytes) {
    return lastPageBytes == 0 ? pages * PageSize : (pages - 1) * PageSize + lastPageBytes;
}

inline uint16_t Word(const uint8_t* header, Field field) {
    return static_cast<uint16_t>(header[field] | header[field + 1] << 8);
}
inline void PutWord(uint8_t* header, Field field, uint16_t value) {
    header[field] = static_cast<uint8_t>(value);
    header[field + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace selfshow::mz
