#pragma once
// What the Windows back end's sources share behind WindowsPc.h: windows.h
// itself, the console input mode the viewer runs in, and names and commands
// in the document's code page as Win32 text. Only the back end's own sources include it.
#include <windows.h>
#undef CreateFile  // our Platform method, not the Win32 macro

#include <stddef.h>
#include <stdint.h>

#include "platform/CodePage.h"

namespace selfshow::windows {

// The console's input as the viewer wants it: every key as an event (Ctrl-C
// too), no echo, no line editing, and the window's size changes.
constexpr DWORD ViewerInputMode = ENABLE_WINDOW_INPUT;

// A character of a name or a command, in the document's code page, for
// Win32: ASCII as itself, the upper half as the glyph it shows.
inline wchar_t WideFromCodePage(const CodePage& page, uint8_t b) { return b < 0x80 ? b : page.Glyph(b); }

}  // namespace selfshow::windows
