#pragma once
// The short document the tests of a recorded code page build: letters of
// the code page that 437 lacks in colour, box lines and blocks, then lines
// of plain ASCII. Only 866 and 737 have one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/TestFiles.h"
#include "tests/ViewerHarness.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow::testing {

inline constexpr uint16_t RecordedPages[] = {866, 737};

inline std::string RecordedSample(uint16_t number, int plainLines = 1) {
    const char* letters = number == 866 ? "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80! "
                                          "\xD0\x81\xD1\x91 \xE2\x84\x96"                   // Привет, мир! Ёё №
                          : number == 737 ? "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 "
                                            "\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5 \xCE\x91\xCE\xA9"  // Καλημέρα κόσμε ΑΩ
                                          : "";
    return std::string("~1E") + letters + "~1F\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 "
           "\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93\xE2\x96\x88\n" + NumberedLines(plainLines);
}

// The sample read as --codepage number reads it, as the builders take it.
inline LoadedDocument RecordedDocument(uint16_t number, int plainLines = 1) {
    BuildSettings settings;
    std::string error;
    EXPECT_TRUE(TakeDocumentOption("--codepage", std::to_string(number), settings, error)) << error;
    LoadedDocument document;
    EXPECT_TRUE(ImageFromSource(Bytes(RecordedSample(number, plainLines)), settings, document, error)) << error;
    return document;
}

}  // namespace selfshow::testing
