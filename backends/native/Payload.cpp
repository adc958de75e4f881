/*
 * Packs a document image and its settings into a run of bytes closed by a trailer, and rebuilds
 * both from such a run. PayloadSize gives the room that WritePayload fills with header, image and
 * trailer. On the way back ReadTrailer yields the length and checksum that UnpackPayload needs,
 * which matches the CRC before it reads a header field and hands the Large form on to UnpackLarge.
 * Failures come back as PayloadFault values, and outputs count only with None. The CRC tables are
 * the one state kept between calls.
 */
#include "backends/native/Payload.h"

namespace selfshow::native {

namespace {

// CRC-32 as in zlib and PNG: reflected polynomial EDB88320h, eight bytes a
// step (slicing by eight), which a Large document's start-up waits for. The
// tables are made at first use rather than stored: 8 KB less in every
// viewer file. Table k gives the CRC of a byte followed by k zero bytes.
uint32_t CrcTable[8][256];

void MakeCrcTable() {
    for (uint32_t n = 0; n < 256; ++n) {
        // Eight shifts run one byte through the register. For n = 80h seven of them only move the
        // bit down to 1, and the eighth gives EDB88320h.
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        CrcTable[0][n] = c;
    }
    // Needs table 0 complete, since the low byte of an entry can point anywhere in it; k runs
    // upward because each table is built from the one before.
    for (uint32_t n = 0; n < 256; ++n)
        for (int k = 1; k < 8; ++k) CrcTable[k][n] = (CrcTable[k - 1][n] >> 8) ^ CrcTable[0][CrcTable[k - 1][n] & 0xFF];
}

// Low byte first and one byte at a time, so out needs no alignment: 1234h is written as 34h, 12h.
void Put16(uint8_t* out, uint16_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
}
void Put32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}
uint32_t Least(uint32_t a, uint32_t b) { return a < b ? a : b; }

uint16_t Get16(const uint8_t* in) { return static_cast<uint16_t>(in[0] | in[1] << 8); }
uint32_t Get32(const uint8_t* in) {
    // Each byte is widened before its shift: as a plain int, a top byte of 80h or more would be
    // shifted into the sign bit.
    return uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
}

// Text and line table counted as one run, which is how WritePayload copies them from TextStart on.
uint32_t ImageBytes(const DocumentImage& doc) { return doc.DocumentLength + EntrySize(doc.Layout) * doc.LineCount; }
// The header of the layout's form, with the flag byte when there are flags to carry.
uint32_t HeaderSize(const DocumentImage& doc, uint8_t displayFlags) {
    const size_t form = doc.Layout == DocumentLayout::Classic ? PayloadHeaderSize : LargeHeaderSize;
    return static_cast<uint32_t>(form + (displayFlags ? DisplayFlagsSize : 0));
}

// The settings lie at the same offsets in all three forms. The caller has checked that length
// covers them, and sets DisplayFlags itself, as that byte's place depends on the form.
void ReadSettings(const uint8_t* payload, StoredSettings& settings) {
    settings.TextAttribute = payload[8];
    for (size_t i = 0; i < HeaderLineSize; ++i) settings.HeaderLine[i] = payload[9 + i];
    for (size_t i = 0; i < StatusLineSize; ++i) settings.StatusLine[i] = payload[9 + HeaderLineSize + i];
}

// The third form: the image stays where it lies, behind the header.
PayloadFault UnpackLarge(const uint8_t* payload, uint32_t length, DocumentImage& doc, StoredSettings& settings,
                         uint16_t& codePage) {
    if (length < LargeHeaderSize) return PayloadFault::BadLayout;
    const uint32_t textBytes = Get32(payload + LargeLengthPosition), entries = Get32(payload + LargeCountPosition);
    // The table may hold one entry more than MostLines.
    if (textBytes > LargestText || entries > MostLines + 1) return PayloadFault::BadLayout;
    const uint64_t image = uint64_t{textBytes} + 4 * uint64_t{entries};
    // The length must fit exactly, with or without the flag byte. Ten text bytes and two entries
    // make an image of 18, so only LargeHeaderSize + 18 and LargeHeaderSize + 19 pass, the latter
    // as flagged.
    const bool flagged = LargeHeaderSize + DisplayFlagsSize + image == length;
    if (!flagged && LargeHeaderSize + image != length) return PayloadFault::BadLayout;
    codePage = Get16(payload + CodePageFieldPosition);
    if (!IsKnownCodePage(codePage)) return PayloadFault::UnknownCodePage;
    ReadSettings(payload, settings);
    settings.DisplayFlags = flagged ? payload[LargeHeaderSize] : 0;
    const uint32_t header = static_cast<uint32_t>(LargeHeaderSize + (flagged ? DisplayFlagsSize : 0));
    doc = DocumentImage{};
    doc.Layout = DocumentLayout::Large;
    // Positions in doc count from here, behind the header; hence TextStart is 0 and the table of a
    // ten-byte text is at 10.
    doc.Segment = payload + header;
    doc.Extent = length - header;
    doc.TextStart = 0;
    doc.DocumentLength = textBytes;
    doc.LineCount = entries;
    doc.LineTablePosition = textBytes;
    return PayloadFault::None;
}

}  // namespace

const char* DescribePayloadFault(PayloadFault fault) {
    switch (fault) {
    case PayloadFault::None: return "no fault";
    case PayloadFault::NoTrailer: return "it carries no document (its end is not a document trailer)";
    case PayloadFault::CutShort: return "the document is cut short";
    case PayloadFault::BadChecksum: return "the document's checksum does not match its bytes";
    case PayloadFault::BadLayout: return "the document's header does not fit its bytes";
    case PayloadFault::OutsideSignature:
        return "a document lies in or behind its signature's certificate table, which the signature does not "
               "cover; only one that ends where the table begins is read";
    case PayloadFault::UnsoundCertificates: return "its security directory names a certificate table outside the file";
    case PayloadFault::UnknownCodePage: return "the document's code page is none that this viewer knows";
    case PayloadFault::PaddedPastSignature:
        return "more zero bytes lie between its document and its signature's certificate table than the 7 that "
               "signing pads with, so the document does not end where the signed bytes do";
    case PayloadFault::TwoDocuments:
        return "its DOS image and the document behind its Windows viewer differ, so DOS would show one and "
               "Windows another";
    }
    // Each enumerator has its case above, so only a value outside the enumeration gets here.
    return "unknown fault";
}

// The register is inverted on entry and again on return, so a result can be passed back as
// previous: the CRC of A, continued over B, equals the CRC of A and B in one run. With length 0
// previous comes back unchanged.
uint32_t Crc32(const uint8_t* bytes, size_t length, uint32_t previous) {
    if (CrcTable[0][1] == 0) MakeCrcTable();  // entry 1 is never 0 once made
    uint32_t c = previous ^ 0xFFFFFFFFu;
    for (; length >= 8; bytes += 8, length -= 8) {
        // The register is folded into the first four bytes only. The first byte has seven more
        // behind it in this step and so takes table 7, the eighth has none and takes table 0.
        const uint32_t low = c ^ Get32(bytes), high = Get32(bytes + 4);
        c = CrcTable[7][low & 0xFF] ^ CrcTable[6][(low >> 8) & 0xFF] ^ CrcTable[5][(low >> 16) & 0xFF] ^
            CrcTable[4][low >> 24] ^ CrcTable[3][high & 0xFF] ^ CrcTable[2][(high >> 8) & 0xFF] ^
            CrcTable[1][(high >> 16) & 0xFF] ^ CrcTable[0][high >> 24];
    }
    // The zero to seven bytes left over: 19 bytes take two steps above and three here.
    for (size_t i = 0; i < length; ++i) c = CrcTable[0][(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool SameDocument(const DocumentImage& a, const StoredSettings& aSettings, uint16_t aPage, const DocumentImage& b,
                  const StoredSettings& bSettings, uint16_t bPage) {
    // Equal counts are settled first, because the loops below use a's counts to read from both.
    // Layout is not compared, so a Classic and a Large image of the same text can match.
    if (aPage != bPage || a.DocumentLength != b.DocumentLength || a.LineCount != b.LineCount ||
        aSettings.TextAttribute != bSettings.TextAttribute || aSettings.DisplayFlags != bSettings.DisplayFlags)
        return false;
    for (size_t i = 0; i < HeaderLineSize; ++i)
        if (aSettings.HeaderLine[i] != bSettings.HeaderLine[i]) return false;
    for (size_t i = 0; i < StatusLineSize; ++i)
        if (aSettings.StatusLine[i] != bSettings.StatusLine[i]) return false;
    for (uint32_t i = 0; i < a.DocumentLength; ++i)
        if (a.Byte(a.TextStart + i) != b.Byte(b.TextStart + i)) return false;
    // Line starts are compared as distances from the text: 105h with the text at 100h equals 205h
    // with the text at 200h.
    for (uint32_t line = 0; line < a.LineCount; ++line)
        if (a.LineStart(line) - a.TextStart != b.LineStart(line) - b.TextStart) return false;
    return true;
}

// Rests on the same HeaderSize and ImageBytes as WritePayload; a change to the layout has to reach
// both, or the caller's buffer no longer fits what is written.
size_t PayloadSize(const DocumentImage& doc, const StoredSettings& settings) {
    return HeaderSize(doc, settings.DisplayFlags) + ImageBytes(doc) + TrailerSize;
}

void WritePayload(const DocumentImage& doc, const StoredSettings& settings, uint16_t codePage, uint8_t* out,
                  uint32_t stubChecksum) {
    const bool classic = doc.Layout == DocumentLayout::Classic;
    // The Large form puts its mark in the first word and zeros in the next three; its real counts
    // follow the code page as 32-bit values.
    Put16(out + 0, classic ? static_cast<uint16_t>(doc.TextStart) : LargeFormMark);
    Put16(out + 2, classic ? static_cast<uint16_t>(doc.DocumentLength) : 0);
    Put16(out + 4, classic ? static_cast<uint16_t>(doc.LineCount) : 0);
    Put16(out + 6, classic ? static_cast<uint16_t>(doc.LineTablePosition) : 0);
    out[8] = settings.TextAttribute;
    for (size_t i = 0; i < HeaderLineSize; ++i) out[9 + i] = settings.HeaderLine[i];
    for (size_t i = 0; i < StatusLineSize; ++i) out[9 + HeaderLineSize + i] = settings.StatusLine[i];
    Put16(out + CodePageFieldPosition, codePage);
    if (!classic) {
        Put32(out + LargeLengthPosition, doc.DocumentLength);
        Put32(out + LargeCountPosition, doc.LineCount);
    }
    const uint32_t header = HeaderSize(doc, settings.DisplayFlags), image = ImageBytes(doc);
    // HeaderSize counted this byte only for flags other than 0, so it is the header's last byte
    // and overwrites no other field.
    if (settings.DisplayFlags) out[header - DisplayFlagsSize] = settings.DisplayFlags;
    for (uint32_t i = 0; i < image; ++i) out[header + i] = doc.Segment[doc.TextStart + i];
    const uint32_t length = header + image;
    uint8_t* trailer = out + length;
    Put32(trailer, length);
    // Covers header and image but not the trailer, and continues from the stub's CRC. A reader has
    // to start from the same stubChecksum, or it gets BadChecksum.
    Put32(trailer + 4, Crc32(out, length, stubChecksum));
    for (size_t i = 0; i < sizeof PayloadMagic; ++i) trailer[8 + i] = PayloadMagic[i];
}

PayloadFault ReadTrailer(const uint8_t* trailer, uint32_t& length, uint32_t& checksum) {
    // The magic is compared first, so that a file without a document is reported as NoTrailer and
    // not as one with a bad length.
    for (size_t i = 0; i < sizeof PayloadMagic; ++i)
        if (trailer[8 + i] != PayloadMagic[i]) return PayloadFault::NoTrailer;
    length = Get32(trailer);
    checksum = Get32(trailer + 4);
    // A coarse range that spans all forms; whether the length fits the header fields is left to
    // UnpackPayload.
    if (length < UncodedHeaderSize || length > LargestPayload) return PayloadFault::BadLayout;
    return PayloadFault::None;
}

PayloadFault UnpackPayload(const uint8_t* payload, uint32_t length, uint32_t checksum, uint8_t* segment,
                           DocumentImage& doc, StoredSettings& settings, uint16_t& codePage,
                           uint32_t stubChecksum) {
    if (length < UncodedHeaderSize) return PayloadFault::BadLayout;
    if (Crc32(payload, length, stubChecksum) != checksum) return PayloadFault::BadChecksum;
    // Asked before the Classic limit below, which a Large payload may exceed.
    if (Get16(payload) == LargeFormMark) return UnpackLarge(payload, length, doc, settings, codePage);
    if (length > LargestClassicPayload) return PayloadFault::BadLayout;
    // From here on doc is overwritten, though checks still follow; after a fault its fields mean
    // nothing.
    doc = DocumentImage{};
    doc.TextStart = Get16(payload + 0);
    doc.DocumentLength = Get16(payload + 2);
    doc.LineCount = Get16(payload + 4);
    doc.LineTablePosition = Get16(payload + 6);
    const uint32_t image = ImageBytes(doc);
    // The header's size tells the form: with the code page word and the flag
    // byte, with the code page word alone, or the older one without either.
    const bool flagged = PayloadHeaderSize + DisplayFlagsSize + image == length;
    // For an image of 100 bytes, UncodedHeaderSize + 100 is the older form, two bytes more adds
    // the code page and three adds the flags too. Any other length leaves headerSize at the older
    // size and fails the comparison below.
    const bool coded = flagged || PayloadHeaderSize + image == length;
    const uint32_t headerSize =
        static_cast<uint32_t>(flagged ? PayloadHeaderSize + DisplayFlagsSize : coded ? PayloadHeaderSize : UncodedHeaderSize);
    if (headerSize + image != length || doc.TextStart + image > SegmentSize) return PayloadFault::BadLayout;
    codePage = coded ? Get16(payload + CodePageFieldPosition) : DefaultCodePage;
    if (!IsKnownCodePage(codePage)) return PayloadFault::UnknownCodePage;
    ReadSettings(payload, settings);
    settings.DisplayFlags = flagged ? payload[PayloadHeaderSize] : 0;
    // Clears what the segment held before, such as the stub's bytes that the native viewer reads
    // through it.
    for (uint32_t i = 0; i < SegmentSize; ++i) segment[i] = 0;
    // The copy keeps to the segment and to the bytes carried by itself, not
    // only through the check above: a header that lies under a matching
    // checksum never has a byte written outside the segment.
    const uint32_t room = SegmentSize - doc.TextStart, carried = length - headerSize;
    const uint32_t copied = Least(image, Least(room, carried));
    // The image goes back to its old TextStart, since LineTablePosition is kept as a position in
    // the segment.
    for (uint32_t i = 0; i < copied; ++i) segment[doc.TextStart + i] = payload[headerSize + i];
    doc.Segment = segment;
    return PayloadFault::None;
}

PayloadFault UnpackStandalonePayload(const uint8_t* bytes, size_t length, uint8_t* segment, DocumentImage& doc,
                                     StoredSettings& settings, uint16_t& codePage) {
    // Keeps the subtractions below from wrapping on input shorter than a trailer.
    if (length < TrailerSize) return PayloadFault::NoTrailer;
    uint32_t payloadLength = 0, checksum = 0;
    const PayloadFault fault = ReadTrailer(bytes + length - TrailerSize, payloadLength, checksum);
    if (fault != PayloadFault::None) return fault;
    // Bytes too many in front of the trailer are refused as well as too few, both as CutShort.
    if (payloadLength != length - TrailerSize) return PayloadFault::CutShort;
    return UnpackPayload(bytes, payloadLength, checksum, segment, doc, settings, codePage);
}

}  // namespace selfshow::native
