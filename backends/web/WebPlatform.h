#pragma once
// The platform interface inside a web page. The viewer runs in WebAssembly;
// the screen is a cell screen in its memory, which the page paints, and the
// keyboard, the clock, files and the end of the program are the page's
// (imported functions, see Page.js). A page cannot block, so the page lets
// the three waiting services unwind the viewer and resume it later.
#include "backends/screen/ScreenPc.h"
#include "platform/VideoCall.h"

namespace selfshow::web {

// The page paints the cells whenever it likes, bit 7 as Blinking says: the
// video half needs none of ScreenPc's hooks but the mode.
class WebPlatform final : public ScreenPc<WebPlatform> {
public:
    constexpr WebPlatform() { TakenOver = true; }

    CellScreen Screen{};

    Key ReadKeyboard() override;
    bool TestKeyboard(Key& waiting) override;
    uint32_t ReadTickCount() override;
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

private:
    friend class ScreenPc<WebPlatform>;  // calls the hooks
    uint8_t ShownMode() const { return VideoMode::Colour80; }
};

}  // namespace selfshow::web
