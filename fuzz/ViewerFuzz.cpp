// The whole viewer on the model PC, driven by a random document and a random
// key script under a work budget. Every platform request is checked as it
// arrives: it stays on the screen, the cursor stays on the screen, and
// TopLine, ColumnOffset and DrawRow stay where the viewer's rules can put
// them. Bytes of the segment outside the text and its line table are
// poisoned, so reading them is an AddressSanitizer report.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/model/KeyScript.h"
#include "backends/model/ModelPc.h"
#include "platform/Keys.h"
#include "tests/ForwardingPlatform.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"
#include "viewer/Viewer.h"

namespace {

using namespace selfshow;

constexpr uint32_t ScreenCells = 80 * 25;
constexpr uint16_t MaxRightOffset = 1020;
constexpr size_t MostKeys = 64;
constexpr uint32_t FuzzMaxTicks = 500;

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "viewer: %s\n", what);
    std::abort();
}

// The keys the viewer tests, so that random bytes reach its handlers often.
constexpr Key NamedKeys[] = {
    {0x01, 0x1B}, {0x1C, 0x0D}, {0x0E, 0x08}, {0x39, 0x20}, {0x0F, 0x09},  // Esc Enter Backspace Space Tab
    {0x48, 0}, {0x50, 0}, {0x4B, 0}, {0x4D, 0},                            // Up Down Left Right
    {0x47, 0}, {0x4F, 0}, {0x49, 0}, {0x51, 0}, {0x52, 0}, {0x53, 0},     // Home End PgUp PgDn Ins Del
    {0x3B, 0}, {0x3C, 0}, {0x3D, 0}, {0x3E, 0}, {0x3F, 0},                // F1-F5
    {0x40, 0}, {0x41, 0}, {0x42, 0}, {0x43, 0}, {0x44, 0},                // F6-F10
    {0x14, 't'}, {0x21, 'f'}, {0x2E, 'c'}, {0x31, 'n'}, {0x16, 'u'},      // T F C N U
    {0x1F, 's'}, {0x1F, 0x13}, {0x1F, 0},                                  // S Ctrl-S Alt-S
};

// Two bytes a key: the first picks named key, typed character, raw pair or
// a delay before the next key; the second is its argument.
std::vector<ScriptKey> KeysFrom(const uint8_t* data, size_t size) {
    std::vector<ScriptKey> keys;
    uint32_t delay = 0;
    for (size_t i = 0; i + 1 < size && keys.size() < MostKeys; i += 2) {
        const uint8_t op = data[i], arg = data[i + 1];
        Key key{};
        switch (op % 4) {
        case 0: key = NamedKeys[arg % (sizeof NamedKeys / sizeof NamedKeys[0])]; break;
        case 1: key = Key{UsScanCode(arg), arg}; break;
        case 2: key = Key{arg, static_cast<uint8_t>(op >> 2)}; break;
        case 3: delay += arg; continue;
        }
        keys.push_back(ScriptKey{delay, key});
        delay = 0;
    }
    return keys;
}

// A lone CR is refused by the reader; it becomes a space so that most
// inputs make a document.
std::vector<uint8_t> SourceFrom(const uint8_t* data, size_t size) {
    std::vector<uint8_t> text(data, data + size);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == CR && (i + 1 == text.size() || text[i + 1] != LF)) text[i] = ' ';
    return text;
}

uint16_t LongestLine(const DocumentImage& doc) {
    uint16_t longest = 0;
    for (uint16_t line = 0; line + 1 < doc.LineCount; ++line)
        longest = std::max<uint16_t>(longest, static_cast<uint16_t>(doc.LineStart(line + 1) - doc.LineStart(line)));
    return longest;
}

bool LastLineHoldsAStringJump(const DocumentImage& doc) {
    if (doc.RealLines() == 0) return false;
    const uint16_t last = static_cast<uint16_t>(doc.RealLines() - 1);
    for (uint16_t at = doc.LineStart(last); at + 2u < doc.LineStart(last + 1); ++at)
        if (doc.Byte(at) == '~' && doc.Byte(at + 1) == '/' && doc.Byte(at + 2) == '{') return true;
    return false;
}

// Hands every request to the model after checking it and the viewer's state.
class CheckedPc final : public testing::ForwardingPlatform {
public:
    CheckedPc(ModelPc& model, const Viewer& viewer, const DocumentImage& doc)
        : ForwardingPlatform(model), Model(model), View(viewer), WidestOffset(std::max(MaxRightOffset, LongestLine(doc))),
          LastLineJumps(LastLineHoldsAStringJump(doc)) {}

    void SetCursor(uint8_t row, uint8_t column) override {
        Checked();
        // Column 80 addresses the first cell of the next row, as on the PC.
        Require(row < ScreenRows && column <= ScreenColumns && uint32_t{row} * 80 + column < ScreenCells,
                "cursor set off the screen");
        Model.SetCursor(row, column);
    }
    void WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count) override {
        Checked();
        const CursorPosition at = Model.Cursor();
        Require(uint32_t{at.Row} * 80 + at.Column + count <= ScreenCells, "a write runs off the screen");
        Model.WriteCharAttr(ch, attr, count);
    }
    void ScrollUp(uint8_t lines, Window window, uint8_t fill) override {
        CheckWindow(window);
        Model.ScrollUp(lines, window, fill);
    }
    void ScrollDown(uint8_t lines, Window window, uint8_t fill) override {
        CheckWindow(window);
        Model.ScrollDown(lines, window, fill);
    }
    void StoreVideoWord(uint16_t segment, uint16_t offset, uint16_t word) override {
        Checked();
        Require(segment == View.State.Video.VideoSegment, "a store outside the shown video memory");
        Require(offset % 2 == 0 && offset + 1u < 2 * ScreenCells, "a store off the screen");
        Model.StoreVideoWord(segment, offset, word);
    }

    // Also called once the run has ended.
    void Checked() const {
        const ViewerState& s = View.State;
        // The string jump moves on one line unclamped: on the last line it
        // leaves TopLine one past it, and nothing else does.
        const int32_t lastLine = std::max<int32_t>(0, static_cast<int32_t>(View.Doc.RealLines()) - 1);
        const int32_t lastTop = LastLineJumps ? lastLine + 1 : lastLine;
        Require(s.TopLine >= 0 && s.TopLine <= lastTop, "TopLine outside the document");
        Require(static_cast<uint16_t>(s.ColumnOffset) <= WidestOffset, "ColumnOffset beyond Right's limit and every line");
        Require(s.DrawRow <= 24, "DrawRow below the text area");
        Require(Model.Cursor().Row < ScreenRows, "the cursor left the screen");
    }

private:
    void Arriving() override { Checked(); }
    void CheckWindow(Window window) const {
        Checked();
        Require(window.Top <= window.Bottom && window.Bottom < ScreenRows, "a window off the screen");
        Require(window.Left <= window.Right && window.Right < ScreenColumns, "a window off the screen");
    }

    ModelPc& Model;
    const Viewer& View;
    uint16_t WidestOffset;
    bool LastLineJumps;
};

// Only the text and its line table may be read while the viewer runs.
struct PoisonOutsideImage {
    explicit PoisonOutsideImage(const DocumentImage& doc) : Doc(doc) {
        const uint32_t end = uint32_t{doc.TextStart} + doc.DocumentLength + 2u * doc.LineCount;
        ASAN_POISON_MEMORY_REGION(doc.Segment, doc.TextStart);
        ASAN_POISON_MEMORY_REGION(doc.Segment + end, SegmentSize - end);
    }
    ~PoisonOutsideImage() { ASAN_UNPOISON_MEMORY_REGION(Doc.Segment, SegmentSize); }
    const DocumentImage& Doc;
};

constexpr uint8_t VideoModes[4] = {3, 7, 2, 3};

}  // namespace

// Byte 0: the video mode and the stored colour; bytes 1-2: the length of the
// document text that follows; the rest: the keys.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const size_t textLength = std::min<size_t>(data[1] | data[2] << 8, size - 3);
    const uint8_t* text = data + 3;
    LoadedDocument loaded;
    std::string error;
    BuildSettings settings;
    settings.Colour = static_cast<uint8_t>(data[0] >> 2 | 0x10);
    if (!ImageFromSource(SourceFrom(text, textLength), settings, loaded, error)) return 0;

    ModelPc model;
    model.VideoMode = VideoModes[data[0] % 4];
    model.Keys = KeysFrom(text + textLength, size - 3 - textLength);
    model.MaxTicks = FuzzMaxTicks;
    model.Files.push_back(ModelFile{"OLD.TXT", {'o', 'l', 'd'}});
    model.DeniedNames.push_back("LOCKED");

    Viewer viewer{};
    CheckedPc pc(model, viewer, loaded.Doc);
    InitViewer(viewer, pc, loaded.Doc, loaded.Settings);
    {
        PoisonOutsideImage poison(loaded.Doc);
        // The viewer bounds its own keyless cycles: the model must never
        // have to give up on it.
        Require(model.Run(viewer) != RunEnd::GaveUp, "the model gave up: a cycle ran past the viewer's bound");
    }
    pc.Checked();
    return 0;
}
