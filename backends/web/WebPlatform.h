#pragma once
// The platform interface inside a web page. The viewer runs in WebAssembly;
// the screen is a cell screen in its memory, which the page paints, and the
// keyboard, the clock, files and the end of the program are the page's
// (imported functions, see Page.js). A page cannot block, so the page lets
// the three waiting services unwind the viewer and resume it later.
#include "backends/screen/CellScreen.h"
#include "backends/screen/CrtStatus.h"
#include "platform/Platform.h"

namespace selfshow::web {

class WebPlatform final : public Platform {
public:
    CellScreen Screen;

    uint8_t GetVideoMode() override { return TextMode; }
    void SetCursor(uint8_t row, uint8_t column) override { Screen.SetCursor(row, column); }
    CursorPosition ReadCursor() override { return Screen.Cursor(); }
    void WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count) override { Screen.WriteCharAttr(ch, attr, count); }
    void Teletype(uint8_t ch) override { (void)Screen.Teletype(ch); }
    void ScrollUp(uint8_t lines, Window window, uint8_t fill) override { Screen.MoveRows(window, lines, fill); }
    void ScrollDown(uint8_t lines, Window window, uint8_t fill) override { Screen.MoveRows(window, -int{lines}, fill); }
    Key ReadKeyboard() override;
    bool TestKeyboard(Key& waiting) override;
    uint32_t ReadTickCount() override;
    void DisplayString(const uint8_t* text) override;
    bool CreateFile(const uint8_t* name, uint16_t& handle) override;
    bool OpenFile(const uint8_t* name, uint16_t& handle) override;
    bool WriteFile(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) override;
    bool CloseFile(uint16_t handle) override;
    void ResizeMemory(uint16_t) override {}
    // A page runs no program: where the program's output would be, it says
    // so and names the command the document asked for.
    void LoadAndExecute(const uint8_t* path, const ExecParameterBlock& block) override;
    [[noreturn]] void EndProgram(uint8_t exitCode) override;
    // One variable: COMSPEC names an interpreter, so that a command comes to
    // LoadAndExecute and the reader learns why it does not run.
    uint8_t EnvironmentByte(uint16_t offset) override;
    uint8_t ReadPort(uint16_t port) override;
    void StoreVideoWord(uint16_t segment, uint16_t offset, uint16_t word) override;
    void DisableInterrupts() override {}
    void EnableInterrupts() override {}

private:
    static constexpr uint8_t TextMode = 3;
    CrtStatus Crt{};
};

}  // namespace selfshow::web
