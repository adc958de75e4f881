/*
 * Looks up a recorded code page number for the loaded document, or says in the error why there is
 * none.
 */
#include "tool/files/CodePageRecord.h"

#include "platform/CodePage.h"

namespace selfshow {

bool TakeRecordedCodePage(uint16_t number, LoadedDocument& loaded, std::string& error) {
    if (FindCodePage(number, loaded.Page)) return true;
    error = "its code page field holds " + std::to_string(number) + ", which is none of the code pages " +
            CodePageList();
    return false;
}

bool TakePayloadCodePage(native::PayloadFault fault, uint16_t codePage, LoadedDocument& loaded,
                         std::string& error) {
    // An unknown code page goes through the lookup as well, so that the message gives its number.
    if (fault == native::PayloadFault::None || fault == native::PayloadFault::UnknownCodePage)
        return TakeRecordedCodePage(codePage, loaded, error);
    error = native::DescribePayloadFault(fault);
    return false;
}

}  // namespace selfshow
