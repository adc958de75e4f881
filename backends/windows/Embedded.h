#pragma once
// The Windows viewer stubs built into the selfshow tool.
#include <stddef.h>
#include <stdint.h>

namespace selfshow::windows {

struct StubBytes {
    const uint8_t* Data;
    size_t Size;
};

StubBytes X86_64Stub();
StubBytes I686Stub();

}  // namespace selfshow::windows
