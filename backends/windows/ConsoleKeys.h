#pragma once
// Key events of the Windows console as PC keys, through the PC keyboard's
// tables (platform/Keys.h). Plain C++ without windows.h, so the host's tests use it too; the
// numbers are those of the Win32 headers (virtual keys, control-key state).
#include <stdint.h>

#include "platform/CodePage.h"
#include "platform/Platform.h"

namespace selfshow::windows {

// The fields of a KEY_EVENT_RECORD that say which key was pressed.
struct ConsoleKeyEvent {
    uint16_t VirtualKey;
    char16_t Char;
    uint32_t ControlState;
};

// dwControlKeyState bits.
constexpr uint32_t RightAltPressed = 0x01, LeftAltPressed = 0x02, RightCtrlPressed = 0x04, LeftCtrlPressed = 0x08,
                   ShiftPressed = 0x10, EnhancedKey = 0x100;

// The PC key a key press gives, a character as the document's code page
// page has it; false for presses that give none (Shift, Ctrl or Alt alone,
// lock keys, characters the code page lacks).
bool PcKeyFromConsole(const ConsoleKeyEvent& event, Key& key, const CodePage& page = Cp437);

// A character typed as Alt and keypad digits: the console gives it with the
// release of Alt, as the keyboard BIOS gives it, with scan code 0; false when
// the code page lacks it.
bool PcKeyFromAltComposition(char16_t ch, Key& key, const CodePage& page = Cp437);

// The key press that gives a PC key, a character from 80h up typed as the
// Unicode character of its byte in the code page page; false when no press
// gives it. The console helper of the tests types keys with it.
bool ConsoleEventForKey(Key key, ConsoleKeyEvent& event, const CodePage& page = Cp437);

}  // namespace selfshow::windows
