// The T key: writes the document text, exactly as stored, to a named file or
// printer device.
#include "actions/Actions.h"
#include "bars/Bars.h"
#include "input/Input.h"
#include "platform/Keys.h"

namespace selfshow {

namespace {



enum class WriteOutcome : uint8_t { Written, CannotOpen, NotWritten };

// A write takes at most a 16-bit count: a Classic text goes in one, the text
// of a Large document in pieces. Every byte written, or false.
bool WriteAll(Platform& pc, uint16_t handle, const uint8_t* text, uint32_t length) {
    constexpr uint32_t Piece = 0xFFF0;
    do {
        const uint16_t count = static_cast<uint16_t>(length < Piece ? length : Piece);
        uint16_t written = 0;
        if (!pc.WriteFile(handle, text, count, written) || written != count) return false;
        text += count;
        length -= count;
    } while (length != 0);
    return true;
}

// Create empties an existing file; when only open works, the old contents
// are overwritten from the start and cut behind what was written, so no
// stale tail of a longer file survives, not even after a short write.
WriteOutcome WriteText(Viewer& viewer, const uint8_t* name) {
    Platform& pc = *viewer.Pc;
    const DocumentImage& doc = viewer.Doc;
    uint16_t handle = 0;
    bool opened = false;
    if (!pc.CreateFile(name, handle)) {
        if (!pc.OpenFile(name, handle)) return WriteOutcome::CannotOpen;
        opened = true;
    }
    bool complete = WriteAll(pc, handle, &doc.Segment[doc.TextStart], doc.DocumentLength);
    uint16_t none = 0;
    if (opened && !pc.WriteFile(handle, &doc.Segment[doc.TextStart], 0, none)) complete = false;
    const bool closed = pc.CloseFile(handle);
    return complete && closed ? WriteOutcome::Written : WriteOutcome::NotWritten;
}

void Report(Viewer& viewer, const uint8_t* message) {
    viewer.Pc->SetCursor(MessageRow, 0);
    viewer.Pc->DisplayString(message);
    (void)viewer.Pc->ReadKeyboard();
}

}  // namespace

ReEntry WriteDocument(Viewer& viewer) {
    ViewerState& s = viewer.State;
    ClearTextArea(viewer);
    // The prompt goes through DOS output, which follows the video service's
    // cursor whatever DirectVideo says.
    viewer.Pc->SetCursor(WritePromptRow, 0);
    viewer.Pc->DisplayString(FileNamePrompt);
    if (EditField(viewer, FieldView(s.FileNameField)) != Char::Enter) return ReEntry::Redraw;
    switch (WriteText(viewer, s.FileNameField.Text)) {
    case WriteOutcome::Written: break;
    case WriteOutcome::CannotOpen: Report(viewer, CannotOpenMessage); break;
    case WriteOutcome::NotWritten: Report(viewer, NotWrittenMessage); break;
    }
    return ReEntry::Redraw;
}

}  // namespace selfshow
