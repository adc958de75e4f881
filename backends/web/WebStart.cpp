// The page's entry points into the viewer, and the slot of a pure virtual
// function (the block moves a freestanding compiler calls are in
// backends/runtime). The page copies the document's payload into
// PayloadBuffer and calls selfshow_start with its length; the screen and
// the asyncify save area are read through the addresses exported here.
#include "backends/web/WebPlatform.h"
#include "backends/native/Payload.h"
#include "viewer/Viewer.h"

namespace {

selfshow::web::WebPlatform ThePc;
selfshow::Viewer TheViewer;
selfshow::DocumentImage TheDocument;
selfshow::StoredSettings TheSettings;
uint8_t Segment[selfshow::SegmentSize];
uint8_t PayloadBuffer[selfshow::terminal::LargestPayload + selfshow::terminal::TrailerSize];

// Asyncify's save area: its own two-word header (the next free byte and the
// end), then the saved frames of the unwound calls.
struct AsyncifyArea {
    uint32_t Next, End;
    uint8_t Frames[4096];
} SaveArea;

}  // namespace

extern "C" {

[[clang::export_name("payload_buffer")]] uint8_t* PayloadBufferAddress() { return PayloadBuffer; }
[[clang::export_name("payload_capacity")]] uint32_t PayloadCapacity() { return sizeof PayloadBuffer; }
[[clang::export_name("screen_cells")]] const uint8_t* ScreenCellsAddress() { return &ThePc.Screen.Cells[0].Char; }
// The title bar's 80 bytes as the viewer last set them: the tab's title,
// whatever the screen shows meanwhile (a command's message, a prompt).
[[clang::export_name("title_line")]] const uint8_t* TitleLineAddress() { return TheViewer.State.HeaderLine; }
[[clang::export_name("screen_cursor")]] uint32_t ScreenCursor() { return ThePc.Screen.CursorCell; }

// Prepares the save area before every unwind: it is empty again each time.
[[clang::export_name("save_area")]] AsyncifyArea* SaveAreaAddress() {
    SaveArea.Next = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(SaveArea.Frames));
    SaveArea.End = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(SaveArea.Frames + sizeof SaveArea.Frames));
    return &SaveArea;
}

// Unpacks the payload; 0 when it is sound, else the payload fault's number.
[[clang::export_name("load_document")]] uint32_t LoadDocument(uint32_t length) {
    using namespace selfshow::terminal;
    if (length > sizeof PayloadBuffer) return static_cast<uint32_t>(PayloadFault::NoTrailer);
    // The page paints and types in its code page's tables, which the tool put in; the viewer needs none.
    uint16_t codePage = 0;
    PayloadFault fault = UnpackStandalonePayload(PayloadBuffer, length, Segment, TheDocument, TheSettings, codePage);
    if (fault == PayloadFault::None && selfshow::ValidateImage(TheDocument).Fault != selfshow::ImageFault::None)
        fault = PayloadFault::BadLayout;
    return static_cast<uint32_t>(fault);
}

// Runs the viewer from its start; it ends through end_program.
[[clang::export_name("run_viewer")]] void RunViewerExport() {
    ThePc.Screen.Reset();
    selfshow::InitViewer(TheViewer, ThePc, TheDocument, TheSettings);
    selfshow::RunViewer(TheViewer);
}

void __cxa_pure_virtual() { __builtin_trap(); }

}  // extern "C"
