#pragma once
// The platform interface on the PC itself: BIOS int 10h, 16h and 1Ah, DOS
// int 21h (and int 20h), text video memory and the CRT status port.
#include "platform/Platform.h"

namespace selfshow::dos {

class DosPlatform final : public Platform {
public:
    uint8_t GetVideoMode() override;
    void SetCursor(uint8_t row, uint8_t column) override;
    CursorPosition ReadCursor() override;
    void WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count) override;
    void Teletype(uint8_t ch) override;
    void ScrollUp(uint8_t lines, Window window, uint8_t fill) override;
    void ScrollDown(uint8_t lines, Window window, uint8_t fill) override;
    Key ReadKeyboard() override;
    bool TestKeyboard(Key& waiting) override;
    uint32_t ReadTickCount() override;
    void DisplayString(const uint8_t* text) override;
    bool CreateFile(const uint8_t* name, uint16_t& handle) override;
    bool OpenFile(const uint8_t* name, uint16_t& handle) override;
    bool WriteFile(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) override;
    bool CloseFile(uint16_t handle) override;
    void ResizeMemory(uint16_t paragraphs) override;
    void LoadAndExecute(const uint8_t* path, const ExecParameterBlock& block) override;
    [[noreturn]] void EndProgram(uint8_t exitCode) override;
    uint8_t EnvironmentByte(uint16_t offset) override;
    uint8_t ReadPort(uint16_t port) override;
    void StoreVideoWord(uint16_t segment, uint16_t offset, uint16_t word) override;
    void DisableInterrupts() override;
    void EnableInterrupts() override;

private:
    uint8_t Mode = 0;  // the video mode start-up found
};

}  // namespace selfshow::dos
