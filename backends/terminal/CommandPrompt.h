#pragma once
// A command as the consent prompt shows it: exactly the bytes the shell will
// get, however long. A document can put any byte into a command; written raw,
// ESC sequences, backspaces and carriage returns would let it show one
// command and run another, or act on the terminal before the reader answers.
#include <stddef.h>
#include <stdint.h>

namespace selfshow::terminal {

constexpr size_t PromptIndent = 4;
constexpr size_t PromptWidth = 76;  // columns of command text a row, after the indent

// The most bytes CommandForPrompt writes for a command of length bytes.
constexpr size_t PromptBytesFor(size_t length) { return length * 13 + (length + 1) * (2 + PromptIndent) + 1; }

// Writes the command indented and wrapped at PromptWidth columns, never
// inside one byte's form. Printable ASCII stands as itself; a control byte
// (00h-1Fh, 7Fh) is shown as ^X and a byte from 80h on as \xHH, both in
// reverse video so that they differ from the same letters typed. Rows end in
// CR LF. Returns the bytes written; capacity should be PromptBytesFor(length).
size_t CommandForPrompt(const uint8_t* command, size_t length, char* out, size_t capacity);

// Whether the command can reach the shell whole: a NUL would end it early.
bool ReachesShellWhole(const uint8_t* command, size_t length);

}  // namespace selfshow::terminal
