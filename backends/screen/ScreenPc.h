#pragma once
// The video half of the platform interface, the same on every back end:
// the video service's requests and DOS text output change a CellScreen,
// stores into the text video memory the display shows change it too, and
// the CRT status register has no beam to wait for. A back end (Pc) derives
// from ScreenPc<Pc>, keeps the cells (CellScreen Screen) where its own layout
// wants them, and brings its display in through the hooks below, each of
// which it may hide with its own: all but ShownMode have a default that does
// nothing. The base reaches both through the back end's type, with no
// virtual call, so that the viewer stubs stay as small as they were.
// Freestanding, so that every viewer stub links it.
#include <stddef.h>
#include <stdint.h>

#include "backends/screen/CellScreen.h"
#include "backends/screen/CrtStatus.h"
#include "platform/VideoCall.h"

namespace selfshow {

template <class Pc>
class ScreenPc : public Platform {
public:
    uint8_t GetVideoMode() override {
        Self().Requested();
        return Self().ShownMode();
    }
    void SetCursor(uint8_t row, uint8_t column) override {
        Self().Requested();
        Cells().SetCursor(row, column);
    }
    CursorPosition ReadCursor() override {
        Self().Requested();
        return Cells().Cursor();
    }
    void WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count) override {
        Self().Requested();
        Changing();
        Cells().WriteCharAttr(ch, attr, count);
    }
    void Teletype(uint8_t ch) override {
        Self().Requested();
        Changing();
        Typed(ch);
    }
    void ScrollUp(uint8_t lines, Window window, uint8_t fill) override {
        Self().Requested();
        Changing();
        Cells().MoveRows(window, lines, fill);
        if (lines) Self().RowsMoved(window, lines, fill);
    }
    void ScrollDown(uint8_t lines, Window window, uint8_t fill) override {
        Self().Requested();
        Changing();
        Cells().MoveRows(window, -int{lines}, fill);
        if (lines) Self().RowsMoved(window, -int{lines}, fill);
    }
    // The text goes to the cells once the back end has taken its display
    // over; before that, and while a command's output is shown, it also goes
    // to the display as it is (PassOn).
    void DisplayString(const uint8_t* text) override {
        Self().Requested();
        const uint8_t* end = text;
        while (*end != '$') ++end;
        if (!TakenOver || Passthrough) Self().PassOn(text, static_cast<size_t>(end - text));
        if (!TakenOver) return;
        for (const uint8_t* p = text; p < end; ++p) Typed(*p);
    }
    uint8_t ReadPort(uint16_t) override {
        Self().Requested();
        return Crt.Read();
    }
    void StoreVideoWord(uint16_t segment, uint16_t offset, uint16_t word) override {
        Self().Requested();
        if (segment != ShownSegment(Self().ShownMode())) return;  // memory no display shows
        Changing();
        Cells().StoreWord(offset, word);
    }
    void SetBlinking(bool on) override {
        Self().Requested();
        Blinking = on;
        Self().BlinkingSet(on);
    }
    void DisableInterrupts() override {}
    void EnableInterrupts() override {}

    // Whether bit 7 of an attribute blinks (as a PC starts) or gives the
    // bright background, as the viewer last asked (SetBlinking).
    bool Blinking = true;

protected:
    ~ScreenPc() = default;

    // The hooks. The video mode the display is in, which decides the video
    // memory it shows: uint8_t ShownMode() const, which every back end gives.
    // Every request of the video half, before it is served.
    void Requested() {}
    // A change of the cells ends a command's output (Passthrough): the
    // display is to show the cells again.
    void CellsBack() {}
    // A BEL in text output while the display shows the cells.
    void Bell() {}
    // The cells of a window moved by lines rows (> 0 up, < 0 down), the rows
    // that came free filled in fill, while the display shows the cells: a
    // scroll request of a line count other than 0, or text output that
    // scrolled the whole screen.
    void RowsMoved(Window, int, uint8_t) {}
    // DOS text output the display is to show as it is, not through the cells.
    void PassOn(const uint8_t*, size_t) {}
    // The viewer asked for bit 7 to blink or to give the bright background:
    // the display is to show it so from now on.
    void BlinkingSet(bool) {}

    // The display is the back end's, showing the cells (set where the back
    // end takes it over; from the start on one that need not).
    bool TakenOver = false;
    // The display shows a command's output, not the cells, until they change.
    bool Passthrough = false;

private:
    Pc& Self() { return static_cast<Pc&>(*this); }
    CellScreen& Cells() { return Self().Screen; }
    void Changing() {
        if (!Passthrough) return;
        Passthrough = false;
        Self().CellsBack();
    }
    // One character of teletype or DOS output into the cells.
    void Typed(uint8_t ch) {
        if (ch == '\a' && !Passthrough) Self().Bell();
        if (Cells().Teletype(ch) && !Passthrough) Self().RowsMoved(WholeScreen, 1, Cells().Cells[ScreenCells - 1].Attr);
    }

    CrtStatus Crt{};
};

}  // namespace selfshow
