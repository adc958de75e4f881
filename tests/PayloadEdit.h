#pragma once
// A document's payload edited in a built file and sealed again, its length
// and checksum made to match, so that what a reader then says is about the
// edit alone: the older form without the code page word, a code page field
// that holds another number. And the same two edits of a DOS file's layout
// record, which its own checksum does not cover.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "backends/native/Payload.h"
#include "tests/FixedLayoutFile.h"
#include "tests/TestFiles.h"
#include "tool/common/Json.h"
#include "tool/files/WebPage.h"

namespace selfshow::testing {

using PayloadEdit = std::function<void(std::vector<uint8_t>& payload)>;

inline uint32_t Word32At(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t{WordAt(bytes, at)} | uint32_t{WordAt(bytes, at + 2)} << 16;
}
inline void PutWord32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    PutWordAt(bytes, at, static_cast<uint16_t>(value));
    PutWordAt(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

// The payload at the end of a file, changed and sealed again: its length and
// its checksum (over the stub in front of it too, as a native executable's).
inline void ResealPayload(std::vector<uint8_t>& file, bool stubInChecksum, const PayloadEdit& change) {
    const size_t trailer = file.size() - native::TrailerSize;
    const size_t start = trailer - Word32At(file, trailer);
    std::vector<uint8_t> payload(file.begin() + static_cast<long>(start), file.begin() + static_cast<long>(trailer));
    change(payload);
    const uint32_t stub = stubInChecksum ? native::Crc32(file.data(), start) : 0;
    file.resize(start);
    file.insert(file.end(), payload.begin(), payload.end());
    file.resize(file.size() + 8);
    PutWord32At(file, file.size() - 8, static_cast<uint32_t>(payload.size()));
    PutWord32At(file, file.size() - 4, native::Crc32(payload.data(), payload.size(), stub));
    file.insert(file.end(), std::begin(native::PayloadMagic), std::end(native::PayloadMagic));
}

// The same for the payload in a page's document block.
inline void ResealPagePayload(std::vector<uint8_t>& page, const PayloadEdit& change) {
    std::string text(page.begin(), page.end());
    const size_t start = text.find(DocumentBlock) + std::strlen(DocumentBlock), end = text.find(BlockEnd, start);
    std::vector<uint8_t> payload;
    EXPECT_TRUE(FromBase64(text.substr(start, end - start), payload)) << "no payload in the page";
    ResealPayload(payload, false, change);
    text.replace(start, end - start, Base64(payload.data(), payload.size()));
    page = Bytes(text);
}

// The payload as the format before the code page word wrote it.
inline void RemoveCodePageWord(std::vector<uint8_t>& payload) {
    payload.erase(payload.begin() + native::CodePageFieldPosition, payload.begin() + native::PayloadHeaderSize);
}
inline void SetCodePageWord(std::vector<uint8_t>& payload, uint16_t number) {
    PutWordAt(payload, native::CodePageFieldPosition, number);
}

// The DOS file as the layout record's first form, SsV1, wrote it: no code page word.
inline void FirstLayoutRecord(std::vector<uint8_t>& file) { file[FileOffsetOf(dos::LayoutRecordPosition) + 3] = '1'; }
inline void SetLayoutCodePage(std::vector<uint8_t>& file, uint16_t number) {
    PutWordAt(file, FileOffsetOf(dos::LayoutCodePagePosition), number);
}

}  // namespace selfshow::testing
