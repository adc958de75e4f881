// The ANSI art converter against any bytes (see fuzz/ConverterFuzz.h).
#include "fuzz/ConverterFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    selfshow::fuzzing::CheckConversion(data, size, selfshow::SourceFormat::Ansi);
    return 0;
}
