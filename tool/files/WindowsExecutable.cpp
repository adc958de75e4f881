#include "tool/files/WindowsExecutable.h"

#include <cstring>

#include "backends/native/Payload.h"
#include "backends/windows/Embedded.h"
#include "backends/windows/PeImage.h"

namespace selfshow {

namespace {

using windows::Read16;
using windows::Read32;

constexpr size_t OptionalHeaderStart = 4 + windows::CoffHeaderSize;  // from the PE header
constexpr size_t SectionHeaderSize = 40;
constexpr size_t PeHeaderAlignment = 8;

// Fields of the optional header, from its start (the same in PE32 and PE32+).
constexpr size_t SectionAlignmentField = 32, FileAlignmentField = 36, SizeOfImageField = 56,
                 SizeOfHeadersField = 60;
// Fields of a section header.
constexpr size_t VirtualSizeField = 8, VirtualAddressField = 12, RawSizeField = 16, RawPositionField = 20;

void Put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t AlignUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) / alignment * alignment; }

bool PowerOfTwo(uint32_t value) { return value && (value & (value - 1)) == 0; }

windows::EmbeddedBytes Stub(WindowsCpu cpu) { return cpu == WindowsCpu::I686 ? windows::I686Stub() : windows::X86_64Stub(); }

constexpr const char* BuiltWithoutStubs =
    "this selfshow was built without the Windows viewer stubs (install g++-mingw-w64-x86-64 and "
    "g++-mingw-w64-i686, then build again)";

// The header's checksum over the whole file as it now stands.
void SetChecksum(std::vector<uint8_t>& file) {
    const uint32_t at = windows::ChecksumPosition(file.data(), file.size());
    Put32(file.data() + at, windows::PeChecksum(file.data(), file.size(), at));
}

struct PeHeaders {
    uint32_t Pe;        // position of "PE\0\0"
    uint32_t Optional;  // position of the optional header
    uint32_t Sections;  // position of the section table
    uint16_t SectionCount;
};

bool FindHeaders(const std::vector<uint8_t>& file, PeHeaders& h) {
    h.Pe = windows::PeHeaderPosition(file.data(), file.size());
    if (!h.Pe) return false;
    h.Optional = static_cast<uint32_t>(h.Pe + OptionalHeaderStart);
    h.SectionCount = Read16(file.data() + h.Pe + 6);
    h.Sections = h.Optional + Read16(file.data() + h.Pe + 4 + 16);
    return h.Sections + size_t{h.SectionCount} * SectionHeaderSize <= file.size();
}

}  // namespace

bool ParseWindowsCpu(const std::string& value, WindowsCpu& cpu, std::string& error) {
    if (value == "x86-64" || value == "x86_64") cpu = WindowsCpu::X86_64;
    else if (value == "i686") cpu = WindowsCpu::I686;
    else {
        error = "--cpu must be x86-64 or i686, not '" + value + "'";
        return false;
    }
    return true;
}

bool BuildWindowsExecutable(const LoadedDocument& document, WindowsCpu cpu, std::vector<uint8_t>& file,
                            std::string& error) {
    const ImageCheck check = ValidateImage(document.Doc);
    if (check.Fault != ImageFault::None) {
        error = DescribeImageCheck(check);
        return false;
    }
    const windows::EmbeddedBytes stub = Stub(cpu);
    if (stub.Size == 0) {
        error = BuiltWithoutStubs;
        return false;
    }
    file.assign(stub.Data, stub.Data + stub.Size);
    file.resize(stub.Size + native::PayloadSize(document.Doc, document.Settings));
    native::WritePayload(document.Doc, document.Settings, document.Page.Number, file.data() + stub.Size);
    SetChecksum(file);
    return true;
}

bool BuildDosWindowsExecutable(const std::vector<uint8_t>& dosFile, WindowsCpu cpu, std::vector<uint8_t>& file,
                               std::string& error) {
    if (dosFile.size() < windows::LfanewPosition + 4 ||
        windows::Read32(dosFile.data() + windows::LfanewPosition) != 0) {
        error = "the DOS file uses bytes 3Ch-3Fh of its header, where the PE header's position goes";
        return false;
    }
    const windows::EmbeddedBytes stubBytes = Stub(cpu);
    if (stubBytes.Size == 0) {
        error = BuiltWithoutStubs;
        return false;
    }
    const std::vector<uint8_t> stub(stubBytes.Data, stubBytes.Data + stubBytes.Size);
    PeHeaders h{};
    if (!FindHeaders(stub, h)) {
        error = "the embedded Windows viewer has no PE header";
        return false;
    }
    const uint8_t* optional = stub.data() + h.Optional;
    const uint32_t fileAlignment = Read32(optional + FileAlignmentField);
    const uint32_t sectionAlignment = Read32(optional + SectionAlignmentField);
    const uint32_t oldHeaders = Read32(optional + SizeOfHeadersField);
    const size_t headerBytes = h.Sections + size_t{h.SectionCount} * SectionHeaderSize - h.Pe;

    // The PE headers behind the DOS file; the sections behind them, moved as a block.
    const size_t pe = AlignUp(dosFile.size(), PeHeaderAlignment);
    const size_t newHeaders = AlignUp(pe + headerBytes, fileAlignment);
    if (newHeaders > sectionAlignment) {
        error = "the DOS file of " + std::to_string(dosFile.size()) + " bytes leaves no room for the PE headers below " +
                "the first section";
        return false;
    }
    file.assign(dosFile.begin(), dosFile.end());
    file.resize(newHeaders, 0);
    std::memcpy(file.data() + pe, stub.data() + h.Pe, headerBytes);
    Put32(file.data() + windows::LfanewPosition, static_cast<uint32_t>(pe));
    file.insert(file.end(), stub.begin() + oldHeaders, stub.end());

    const size_t moved = newHeaders - oldHeaders;
    uint8_t* newOptional = file.data() + pe + OptionalHeaderStart;
    Put32(newOptional + SizeOfHeadersField, static_cast<uint32_t>(newHeaders));
    uint8_t* sections = file.data() + pe + (h.Sections - h.Pe);
    for (uint16_t i = 0; i < h.SectionCount; ++i) {
        uint8_t* section = sections + i * SectionHeaderSize;
        const uint32_t raw = Read32(section + RawPositionField);
        if (raw) Put32(section + RawPositionField, static_cast<uint32_t>(raw + moved));
    }
    SetChecksum(file);
    return true;
}

std::string PeLayoutFault(const std::vector<uint8_t>& file) {
    PeHeaders h{};
    if (!FindHeaders(file, h)) return "no PE header that 3Ch names, or the section table runs past the file";
    if (h.Pe % PeHeaderAlignment) return "the PE header is not at a multiple of 8";
    const uint8_t* optional = file.data() + h.Optional;
    const uint16_t magic = Read16(optional);
    if (magic != windows::Pe32Magic && magic != windows::Pe32PlusMagic) return "the optional header is neither PE32 nor PE32+";
    const uint32_t fileAlignment = Read32(optional + FileAlignmentField);
    const uint32_t sectionAlignment = Read32(optional + SectionAlignmentField);
    const uint32_t headers = Read32(optional + SizeOfHeadersField);
    if (!PowerOfTwo(fileAlignment) || fileAlignment < 512 || fileAlignment > 65536)
        return "the file alignment " + std::to_string(fileAlignment) + " is not a power of 2 from 512 to 64K";
    if (!PowerOfTwo(sectionAlignment) || sectionAlignment < fileAlignment || sectionAlignment < 4096)
        return "the section alignment " + std::to_string(sectionAlignment) + " is below the file alignment or a page";
    if (headers % fileAlignment || headers < h.Sections + size_t{h.SectionCount} * SectionHeaderSize)
        return "SizeOfHeaders " + std::to_string(headers) + " does not cover the headers in whole file-alignment units";
    uint64_t expectedAddress = AlignUp(headers, sectionAlignment);
    for (uint16_t i = 0; i < h.SectionCount; ++i) {
        const uint8_t* section = file.data() + h.Sections + i * SectionHeaderSize;
        const uint32_t address = Read32(section + VirtualAddressField), size = Read32(section + VirtualSizeField);
        const uint32_t raw = Read32(section + RawPositionField), rawSize = Read32(section + RawSizeField);
        const std::string name = "section " + std::to_string(i + 1);
        if (address != expectedAddress)
            return name + " starts at RVA " + std::to_string(address) + ", not right behind the one before it (" +
                   std::to_string(expectedAddress) + ")";
        if (raw % fileAlignment || rawSize % fileAlignment) return name + ": its file data is not aligned";
        if (rawSize && (raw < headers || uint64_t{raw} + rawSize > file.size())) return name + ": its file data lies outside the file";
        expectedAddress = AlignUp(uint64_t{address} + (size ? size : rawSize), sectionAlignment);
    }
    if (Read32(optional + SizeOfImageField) != expectedAddress)
        return "SizeOfImage is " + std::to_string(Read32(optional + SizeOfImageField)) + ", the sections end at " +
               std::to_string(expectedAddress);
    const uint32_t checksumAt = windows::ChecksumPosition(file.data(), file.size());
    if (Read32(file.data() + checksumAt) != windows::PeChecksum(file.data(), file.size(), checksumAt))
        return "the header checksum does not match the file";
    return "";
}

}  // namespace selfshow
