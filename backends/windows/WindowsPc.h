#pragma once
// The PC services on a Windows console: the cells through the console's cell
// API from the shared cell screen (only the rectangle that changed; on a
// console of 24 rows rows 1 to 24, the title row in the console's title), keys
// from console input events, the tick count from the performance counter,
// files and printer devices through the Win32 file API, commands through
// %COMSPEC% /C. windows.h stays out of this header: the core sees it, and
// windows.h turns CreateFile into a macro.
#include <stddef.h>
#include <stdint.h>

#include "platform/CodePage.h"
#include "platform/VideoCall.h"
#include "backends/screen/DisplaySize.h"
#include "backends/screen/EnvironmentBlock.h"
#include "backends/screen/ScreenPc.h"
#include "backends/screen/TickClock.h"

namespace selfshow::windows {

class WindowsPc final : public ScreenPc<WindowsPc> {
public:
    // Takes the console of standard input and output; false when there is none.
    bool Begin();
    // The document's code page: the characters its bytes are shown as, and
    // its file names and commands are given to Windows as. Set before Begin.
    void ShowInCodePage(const CodePage& page) { Page = page; }

    // The first takes the console over, and waits while it is too small.
    uint8_t GetVideoMode() override;
    Key ReadKeyboard() override;
    bool TestKeyboard(Key& waiting) override;
    uint32_t ReadTickCount() override;
    bool CreateFile(const uint8_t* name, uint16_t& handle) override;
    bool OpenFile(const uint8_t* name, uint16_t& handle) override;
    bool WriteFile(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) override;
    bool CloseFile(uint16_t handle) override;
    void ResizeMemory(uint16_t) override {}
    void LoadAndExecute(const uint8_t* path, const ExecParameterBlock& block) override;
    [[noreturn]] void EndProgram(uint8_t exitCode) override;
    uint8_t EnvironmentByte(uint16_t offset) override { return Environment.Byte(offset); }

private:
    friend class ScreenPc<WindowsPc>;  // calls the hooks
    static constexpr size_t FileSlots = 16;
    static constexpr uint16_t FirstFileHandle = 5;  // DOS's own five come first
    static constexpr size_t QueuedKeys = 16;

    // The video half's hooks: the console shows the cells at the next Repaint.
    uint8_t ShownMode() const { return VideoMode::Colour80; }
    void CellsBack();
    void Bell();
    // BlinkingSet is left to do nothing: the console has no blinking, and bit 7
    // of its attributes is always the bright background, whatever a document asks.
    // Before the console is taken over, and while a command's output shows:
    // each byte as the code page's glyph, the controls as they are.
    void PassOn(const uint8_t* text, size_t length);

    void TakeOver();
    void GrowWindow();
    bool ConsoleLargeEnough();
    void FitToWindow();
    void ClearWindow();
    void WaitWhileTooSmall();
    void ShowSizeMessage();
    [[noreturn]] void Leave(uint8_t exitCode);
    void Repaint();
    void ShowTitle();
    // The console's title as the viewer found it, saved before the viewer
    // sets it and given back when the title row is on the console again and
    // on every way out; each once.
    static void SaveTitle();
    static void RestoreTitle();
    void TakeEvent(bool wait);
    void DropOldestKey();
    bool TakeWaitingEvents();
    uint64_t ElapsedMicroseconds() const;
    bool OpenPath(const uint8_t* name, bool create, uint16_t& handle);
    void WriteText(const char16_t* text, size_t length);
    void BuildEnvironment();

    CodePage Page = Cp437;
    void* Input = nullptr;
    void* Output = nullptr;
    uint32_t SavedInputMode = 0;
    bool TooSmall = false;
    uint8_t FirstRow = 0;                     // the PC's first row the console shows (FirstShownRow)
    int16_t OriginColumn = 0, OriginRow = 0;  // the console cell of the PC's row FirstRow, column 0
    SentTitle Title{};                        // the title row as last sent in the console's title
    CellScreen Screen{};
    Cell Shown[ScreenCells] = {};
    bool ShownValid = false;
    uint16_t ShownCursor = 0xFFFF;
    Key Queue[QueuedKeys] = {};
    size_t QueueLength = 0;
    int64_t StartCount = 0, CountsPerSecond = 1;
    TickClock Ticks{};
    void* Files[FileSlots] = {};
    EnvironmentBlock<EnvironmentRoom> Environment{};
};

}  // namespace selfshow::windows
