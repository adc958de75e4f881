// The page's entry points into the viewer, and the slot of a pure virtual
// function (the block moves a freestanding compiler calls are in
// backends/runtime). The page asks for a payload buffer of its document's
// length, copies the payload there and calls load_document with the length,
// then run_viewer; the cells, the cursor, the title bar's text and the
// asyncify save area are read through the addresses exported here.
#include "backends/web/WebPlatform.h"
#include "backends/native/Payload.h"
#include "viewer/Viewer.h"

namespace {

selfshow::web::WebPlatform ThePc;
selfshow::Viewer TheViewer;
selfshow::DocumentImage TheDocument;
selfshow::StoredSettings TheSettings;
uint16_t TheCodePage = selfshow::DefaultCodePage;
uint8_t Segment[selfshow::SegmentSize];
// Grown for the payload at its start: a Large image is read where it lies.
uint8_t* PayloadBuffer = nullptr;
uint32_t PayloadRoom = 0;

constexpr uint32_t WasmPage = 65536;

// Asyncify's save area: its own two-word header (the next free byte and the
// end), then the saved frames of the unwound calls.
struct AsyncifyArea {
    uint32_t Next, End;
    uint8_t Frames[4096];
} SaveArea;

}  // namespace

extern "C" {

// Room for length bytes of payload and trailer, grown once in the memory's
// pages; null when the memory cannot grow so far. The page's views of the
// memory are to be made again after the call.
[[clang::export_name("payload_buffer")]] uint8_t* PayloadBufferAddress(uint32_t length) {
    if (length <= PayloadRoom) return PayloadBuffer;
    if (length > selfshow::native::LargestPayload + selfshow::native::TrailerSize) return nullptr;
    const uint32_t pages = length / WasmPage + 1;
    const int32_t first = __builtin_wasm_memory_grow(0, pages);
    if (first < 0) return nullptr;
    PayloadBuffer = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(first) * WasmPage);
    PayloadRoom = pages * WasmPage;
    return PayloadBuffer;
}
[[clang::export_name("screen_cells")]] const uint8_t* ScreenCellsAddress() { return &ThePc.Screen.Cells[0].Char; }
// The title bar's 80 bytes as the viewer last set them: the tab's title,
// whatever the screen shows meanwhile (a command's message, a prompt).
[[clang::export_name("title_line")]] const uint8_t* TitleLineAddress() { return TheViewer.State.HeaderLine; }
[[clang::export_name("screen_cursor")]] uint32_t ScreenCursor() { return ThePc.Screen.CursorCell; }
[[clang::export_name("screen_blinking")]] uint32_t ScreenBlinking() { return ThePc.Blinking; }

// Prepares the save area before every unwind: it is empty again each time.
[[clang::export_name("save_area")]] AsyncifyArea* SaveAreaAddress() {
    SaveArea.Next = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(SaveArea.Frames));
    SaveArea.End = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(SaveArea.Frames + sizeof SaveArea.Frames));
    return &SaveArea;
}

// Unpacks the payload; 0 when it is sound, else the payload fault's number.
[[clang::export_name("load_document")]] uint32_t LoadDocument(uint32_t length) {
    using namespace selfshow::native;
    if (!PayloadBuffer || length > PayloadRoom) return static_cast<uint32_t>(PayloadFault::NoTrailer);
    // The page paints and types in its code page's tables, which the tool put in; the viewer needs its
    // number for what its fields take and how search folds.
    uint16_t codePage = 0;
    PayloadFault fault = UnpackStandalonePayload(PayloadBuffer, length, Segment, TheDocument, TheSettings, codePage);
    TheCodePage = codePage;
    if (fault == PayloadFault::None && selfshow::ValidateImage(TheDocument).Fault != selfshow::ImageFault::None)
        fault = PayloadFault::BadLayout;
    return static_cast<uint32_t>(fault);
}

// Runs the viewer from its start; it ends through end_program.
[[clang::export_name("run_viewer")]] void RunViewerExport() {
    ThePc.Screen.Reset();
    selfshow::InitViewer(TheViewer, ThePc, TheDocument, TheSettings, TheCodePage);
    selfshow::RunViewer(TheViewer);
}

void __cxa_pure_virtual() { __builtin_trap(); }

}  // extern "C"
