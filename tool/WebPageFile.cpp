// Reading the document back out of a page the tool wrote: the payload in
// its document block, checked as the native executable's is, and the
// language the page names.
#include <memory>
#include <string_view>

#include "backends/native/Payload.h"
#include "tool/Json.h"
#include "tool/WebPage.h"

namespace selfshow {

namespace {

// The tag of the page's <html lang="...">; empty for none or "und", where
// the page did not know it either.
std::string PageLanguage(const std::string& page) {
    constexpr char Start[] = "<html lang=\"";
    const size_t at = page.find(Start);
    if (at == std::string::npos) return "";
    const size_t from = at + sizeof Start - 1, end = page.find('"', from);
    const std::string tag = end == std::string::npos ? "" : page.substr(from, end - from);
    return tag != "und" && IsLanguageTag(tag) ? tag : "";
}

}  // namespace

bool LooksLikeWebPage(const std::vector<uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // sizeof counts the terminating zero of the literal, so the comparison covers 15 characters.
    // Input shorter than that just yields a shorter piece that does not match.
    return text.substr(0, sizeof PageStart - 1) == PageStart && text.find(DocumentBlock) != std::string_view::npos;
}

bool ImageFromWebPage(const std::vector<uint8_t>& page, LoadedDocument& loaded, std::string& error) {
    const std::string text(page.begin(), page.end());
    const size_t start = text.find(DocumentBlock);
    const size_t end = start == std::string::npos ? start : text.find(BlockEnd, start);
    std::vector<uint8_t> payload;
    if (end == std::string::npos ||
        !FromBase64(text.substr(start + sizeof DocumentBlock - 1, end - start - (sizeof DocumentBlock - 1)), payload)) {
        error = "not a document page: its document block is missing or not Base64";
        return false;
    }
    loaded.Segment = std::make_unique<uint8_t[]>(SegmentSize);
    uint16_t codePage = 0;
    const terminal::PayloadFault fault = terminal::UnpackStandalonePayload(
        payload.data(), payload.size(), loaded.Segment.get(), loaded.Doc, loaded.Settings, codePage);
    if (fault == terminal::PayloadFault::None) KeepUnpackedImage(loaded);
    if (TakePayloadCodePage(fault, codePage, loaded, error)) {
        loaded.Language = PageLanguage(text);
        return true;
    }
    error = "the page's document: " + error;
    return false;
}

}  // namespace selfshow
