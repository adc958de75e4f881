/*
 * Finds where an appended document's trailer ends by testing for its magic at the few positions
 * allowed. A file without a PE header or certificate table is tested at its end only; one with a
 * table is tested there to refuse it, then before the table.
 */
#include "tool/files/PayloadPlace.h"

#include <cstring>

#include "backends/windows/PeImage.h"

namespace selfshow {

PayloadPlace FindPayloadPlace(const std::vector<uint8_t>& file) {
    const auto trailerEndsAt = [&](size_t end) {
        // The size test comes first: it keeps the subtraction below from reaching before the
        // file's start.
        return end >= native::TrailerSize && end <= file.size() &&
               std::memcmp(file.data() + end - sizeof native::PayloadMagic, native::PayloadMagic,
                           sizeof native::PayloadMagic) == 0;
    };
    PayloadPlace place;
    place.SignedEnd = file.size();
    const uint32_t pe = windows::PeHeaderPosition(file.data(), file.size());
    uint32_t certificates = 0;
    const windows::CertificateTable table =
        pe ? windows::FindCertificateTable(file.data() + pe, file.size() - pe, file.size(), certificates)
           : windows::CertificateTable::Absent;
    if (table == windows::CertificateTable::Unsound) {
        place.Fault = native::PayloadFault::UnsoundCertificates;
        return place;
    }
    if (table == windows::CertificateTable::InFile) {
        if (trailerEndsAt(file.size())) {
            place.Fault = native::PayloadFault::OutsideSignature;
            return place;
        }
        place.SignedEnd = windows::WithoutSigningPadding(file.data(), certificates);
        const size_t unpadded = windows::WithoutZeros(file.data(), certificates);
        // A trailer found only by dropping more zeros than the signing limit is reported as a
        // fault, not as a missing document.
        if (!trailerEndsAt(place.SignedEnd) && certificates - unpadded > windows::SigningPaddingLimit &&
            trailerEndsAt(unpadded)) {
            place.Fault = native::PayloadFault::PaddedPastSignature;
            return place;
        }
    }
    place.TrailerEnd = trailerEndsAt(place.SignedEnd) ? place.SignedEnd : 0;
    return place;
}

}  // namespace selfshow
