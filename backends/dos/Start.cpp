// The DOS viewer's start: the document and its settings stand in our own
// image, where the builder stored them; the segment that holds them is the
// one the viewer runs in, so its positions are plain offsets from 0.
#include "backends/dos/DosPlatform.h"
#include "backends/dos/Interrupts.h"
#include "backends/dos/ImageLayout.h"
#include "viewer/Viewer.h"

using selfshow::dos::DocumentFields;

extern "C" {

// Filled in by the builder at the positions the layout record names.
[[gnu::section(".settings"), gnu::used]] selfshow::StoredSettings ImageSettings;
[[gnu::section(".fields"), gnu::used]] DocumentFields ImageFields;

extern const uint8_t TextStart[];  // set by the linker script: the end of the viewer

[[noreturn]] void DosStart();

}  // extern "C"

namespace {

// The viewer's state, kept in the image right behind the two messages.
[[gnu::section(".state")]] selfshow::Viewer TheViewer;

}  // namespace

void DosStart() {
    selfshow::dos::DosPlatform pc;
    const selfshow::DocumentImage doc{
        nullptr,  // our segment, from position 0
        static_cast<uint16_t>(reinterpret_cast<uintptr_t>(TextStart)),
        ImageFields.DocumentLength,
        ImageFields.LineCount,
        ImageFields.LineTablePosition,
    };
    selfshow::InitViewer(TheViewer, pc, doc, ImageSettings);
    selfshow::RunViewer(TheViewer);
    selfshow::dos::EndProgram(0);  // RunViewer ends through EndProgram; never reached
}
