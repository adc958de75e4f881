#include "backends/dos/DosPlatform.h"

#include "backends/dos/Interrupts.h"

namespace selfshow::dos {

namespace {

// DOS's EXEC parameter block (int 21h AX=4B00h, ES:BX): far pointers as
// offset then segment, all into our own segment.
struct ExecBlock {
    uint16_t EnvironmentSegment;
    uint16_t TailOffset, TailSegment;
    uint16_t FirstFcbOffset, FirstFcbSegment;
    uint16_t SecondFcbOffset, SecondFcbSegment;
};

// Kept with the other data for running a command, in front of the text.
[[gnu::section(".rundata")]] ExecBlock Exec;

bool IsTextMode(uint8_t mode) { return mode == 2 || mode == 3 || mode == 7; }

}  // namespace

uint8_t DosPlatform::GetVideoMode() {
    Mode = dos::GetVideoMode();
    return Mode;
}

void DosPlatform::SetCursor(uint8_t row, uint8_t column) { SetCursorPosition(row, column); }
CursorPosition DosPlatform::ReadCursor() { return ReadCursorPosition(); }
void DosPlatform::WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count) { WriteCharAndAttribute(ch, attr, count); }
void DosPlatform::Teletype(uint8_t ch) { TeletypeOutput(ch); }
void DosPlatform::ScrollUp(uint8_t lines, Window window, uint8_t fill) {
    ScrollWindow(ScrollUpFunction, lines, window, fill);
}
void DosPlatform::ScrollDown(uint8_t lines, Window window, uint8_t fill) {
    ScrollWindow(ScrollDownFunction, lines, window, fill);
}

Key DosPlatform::ReadKeyboard() { return ReadKey(); }
bool DosPlatform::TestKeyboard(Key& waiting) { return TestKey(waiting); }
uint32_t DosPlatform::ReadTickCount() { return dos::ReadTickCount(); }

void DosPlatform::DisplayString(const uint8_t* text) { dos::DisplayString(text); }
bool DosPlatform::CreateFile(const uint8_t* name, uint16_t& handle) { return dos::CreateFile(name, handle); }
bool DosPlatform::OpenFile(const uint8_t* name, uint16_t& handle) {
    return dos::OpenFile(name, ReadWriteAccess, handle);
}
bool DosPlatform::WriteFile(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) {
    return dos::WriteFile(handle, data, count, written);
}
bool DosPlatform::CloseFile(uint16_t handle) { return dos::CloseFile(handle); }
void DosPlatform::ResizeMemory(uint16_t paragraphs) { ResizeBlock(paragraphs); }

void DosPlatform::LoadAndExecute(const uint8_t* path, const ExecParameterBlock& block) {
    const uint16_t own = OwnSegment();
    Exec = ExecBlock{block.EnvironmentSegment, Offset(block.CommandTail), own, block.FirstFcbOffset, own,
                     block.SecondFcbOffset, own};
    dos::LoadAndExecute(path, &Exec);
}

// Refused at start-up (no 80-column text mode), the viewer ends the way a
// memory-image program does, by int 20h; otherwise by int 21h AH=4Ch.
void DosPlatform::EndProgram(uint8_t exitCode) {
    if (exitCode == 0 && !IsTextMode(Mode)) TerminateProgram();
    dos::EndProgram(exitCode);
}

uint8_t DosPlatform::EnvironmentByte(uint16_t offset) {
    const uint16_t environment = FarWord(OwnSegment(), EnvironmentSegmentWord);
    return FarByte(environment, offset);
}

uint8_t DosPlatform::ReadPort(uint16_t port) { return InPort(port); }
void DosPlatform::StoreVideoWord(uint16_t segment, uint16_t offset, uint16_t word) {
    StoreFarWord(segment, offset, word);
}
void DosPlatform::DisableInterrupts() { dos::DisableInterrupts(); }
void DosPlatform::EnableInterrupts() { dos::EnableInterrupts(); }

}  // namespace selfshow::dos
