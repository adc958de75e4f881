#pragma once
// Names and values quoted in messages reach a terminal: a file name or an
// argument may hold bytes the terminal would act on (ESC sequences, CR,
// backspace). Text passes as it is where it is printable UTF-8; every C0 or
// C1 control, DEL and every byte that is not part of valid UTF-8 is written
// as \xHH. No runtime needed: the native stub uses it for its own name.
#include <stddef.h>
#include <stdint.h>

namespace selfshow::native {

// The most bytes one input byte can become.
constexpr size_t PrintableExpansion = 4;

// Writes the printable form of in[0..length) to out and returns its length;
// stops early, at a whole character or escape, when capacity runs out.
size_t WritePrintable(const uint8_t* in, size_t length, char* out, size_t capacity);

}  // namespace selfshow::native
