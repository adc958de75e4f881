#pragma once
// Files built into the selfshow tool: the native viewer stub and the sample document.
#include <stddef.h>
#include <stdint.h>

namespace selfshow::terminal {

struct EmbeddedBytes {
    const uint8_t* Data;
    size_t Size;
};

EmbeddedBytes NativeStub();
EmbeddedBytes SampleDocument();

}  // namespace selfshow::terminal
