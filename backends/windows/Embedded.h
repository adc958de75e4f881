#pragma once
// The Windows viewer stubs built into the selfshow tool.
#include "backends/native/Embedded.h"

namespace selfshow::windows {

using native::EmbeddedBytes;

EmbeddedBytes X86_64Stub();
EmbeddedBytes I686Stub();

}  // namespace selfshow::windows
