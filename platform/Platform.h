#pragma once
// The narrow interface between the viewer core and the machine it runs on.
// Each service stands for one PC operation (video BIOS int 10h, keyboard BIOS
// int 16h, time of day int 1Ah, DOS int 21h, video memory and the CRT status
// port); the model, terminal and DOS back ends implement it.
#include <stddef.h>
#include <stdint.h>

namespace selfshow {

constexpr uint8_t ScreenRows = 25;
constexpr uint8_t ScreenColumns = 80;

// A key as the keyboard BIOS delivers it.
struct Key {
    uint8_t Scan;
    uint8_t Char;
};

struct CursorPosition {
    uint8_t Row;
    uint8_t Column;
};

// A rectangle of the screen, corners inclusive.
struct Window {
    uint8_t Top, Left, Bottom, Right;
};
constexpr Window WholeScreen{0, 0, ScreenRows - 1, ScreenColumns - 1};

// DOS load-and-execute parameter block (int 21h, 4B00h), with the far
// pointers reduced to what the back ends need: every pointer leads into the
// viewer's own segment.
struct ExecParameterBlock {
    uint16_t EnvironmentSegment;  // 0: the child gets a copy of our environment
    const uint8_t* CommandTail;   // length byte, text, CR
    uint16_t FirstFcbOffset;      // 5Ch of our program segment prefix
    uint16_t SecondFcbOffset;     // 6Ch
};

class Platform {
public:
    // Video service, display page 0 only.
    virtual uint8_t GetVideoMode() = 0;                                   // 0Fh
    virtual void SetCursor(uint8_t row, uint8_t column) = 0;              // 02h
    virtual CursorPosition ReadCursor() = 0;                              // 03h
    virtual void WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count) = 0;  // 09h
    virtual void Teletype(uint8_t ch) = 0;                                // 0Eh
    // 06h / 07h; a line count of 0 clears the window.
    virtual void ScrollUp(uint8_t lines, Window window, uint8_t fill) = 0;
    virtual void ScrollDown(uint8_t lines, Window window, uint8_t fill) = 0;
    // 10h AX=1003h: whether bit 7 of an attribute makes its text blink (on,
    // as a PC starts) or gives its background the bright colours 8-15. Where
    // the adapter cannot switch, the screen shows what it always shows.
    virtual void SetBlinking(bool on) = 0;

    // Keyboard service.
    virtual Key ReadKeyboard() = 0;                 // 00h: waits and removes
    virtual bool TestKeyboard(Key& waiting) = 0;    // 01h: never waits, never removes

    // Tick count since midnight: TimerHz / TimerDivisor, about 18.2 a second.
    virtual uint32_t ReadTickCount() = 0;

    // DOS services. Names are NUL-terminated; DisplayString text ends in '$'.
    virtual void DisplayString(const uint8_t* text) = 0;                       // 09h
    virtual bool CreateFile(const uint8_t* name, uint16_t& handle) = 0;        // 3Ch
    virtual bool OpenFile(const uint8_t* name, uint16_t& handle) = 0;          // 3Dh, mode 2
    // 40h: returns false on failure; written holds the bytes written. A write
    // of zero bytes cuts the file at the current position, as on DOS.
    virtual bool WriteFile(uint16_t handle, const uint8_t* data, uint16_t count,
                           uint16_t& written) = 0;
    virtual bool CloseFile(uint16_t handle) = 0;                               // 3Eh
    virtual void ResizeMemory(uint16_t paragraphs) = 0;                        // 4Ah
    virtual void LoadAndExecute(const uint8_t* path, const ExecParameterBlock& block) = 0;  // 4B00h
    [[noreturn]] virtual void EndProgram(uint8_t exitCode) = 0;                // 4Ch

    // The environment block of the program segment prefix (word 2Ch): the
    // byte at an offset from its start.
    virtual uint8_t EnvironmentByte(uint16_t offset) = 0;

    // Text video memory and the CRT status port.
    virtual uint8_t ReadPort(uint16_t port) = 0;
    virtual void StoreVideoWord(uint16_t segment, uint16_t offset, uint16_t word) = 0;
    virtual void DisableInterrupts() = 0;
    virtual void EnableInterrupts() = 0;

protected:
    ~Platform() = default;
};

}  // namespace selfshow
