#pragma once
// The in-memory PC: screen cells, cursor, keyboard queue, tick clock, files,
// environment and recorded program runs. Every test and `selfshow simulate`
// run the viewer on it.
#include <csetjmp>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/screen/EnvironmentBlock.h"
#include "backends/screen/ScreenPc.h"
#include "platform/VideoCall.h"

namespace selfshow {

struct Viewer;

struct ScriptKey {
    uint32_t Delay;  // ticks that pass, after the previous key was taken, before this one is due
    Key Pressed;
};

// Budget: the script holds no more keys and the ticks ran past MaxTicks.
// GaveUp: more screen requests came without the keyboard or the clock than
// any one pass can make (see CountWork): a hang, which the viewer's own
// cycle bound should never let happen.
enum class RunEnd : uint8_t { Exit, Idle, Budget, GaveUp };

struct ModelFile {
    std::string Name;
    std::vector<uint8_t> Bytes;
};

struct ProgramRun {
    std::string Program;        // bytes of the path
    std::string Tail;           // the command tail without its length byte and CR
    uint16_t Paragraphs;        // the memory block size requested before the run
    bool Blinking = true;       // whether bit 7 blinked while it ran
};

class ModelPc final : public ScreenPc<ModelPc> {
public:
    ModelPc();
    ModelPc(const ModelPc&) = delete;
    ModelPc& operator=(const ModelPc&) = delete;

    // Set up before the run.
    uint8_t VideoMode = VideoMode::Colour80;
    std::vector<ScriptKey> Keys;
    uint32_t MaxTicks = 10000;
    // Screen requests without keyboard or clock within one drawing pass: the
    // viewer's own cycle bound ends every run of passes, so only a pass that
    // never ends is a hang. Raised by the document's size (see CountWork).
    uint32_t WorkLimit = 1000000;
    std::vector<std::string> DeniedNames;
    std::vector<ModelFile> Files;

    void SetEnvironment(const std::vector<std::string>& entries);

    // Runs the viewer until it ends, waits for a key the script does not
    // hold, or exceeds the budget.
    RunEnd Run(Viewer& viewer);

    // Observed state.
    CellScreen Screen{};
    uint8_t CharAt(int row, int column) const { return Screen.Cells[row * ScreenColumns + column].Char; }
    uint8_t AttrAt(int row, int column) const { return Screen.Cells[row * ScreenColumns + column].Attr; }
    std::string RowText(int row) const;  // the 80 character bytes of a row
    CursorPosition Cursor() const { return Screen.Cursor(); }
    uint32_t BlinkingSwitches = 0;  // the requests to switch what bit 7 does (Blinking)
    uint32_t Ticks = 0;
    uint64_t TicksSinceKey = 0;  // since the last key was taken, or the run began; never wraps
    std::vector<uint8_t> Stdout;
    std::vector<ProgramRun> Runs;
    uint16_t LastResize = 0;
    RunEnd End = RunEnd::Idle;
    int ExitCode = -1;
    size_t KeysTaken() const { return NextKey; }
    const ModelFile* FindFile(const std::string& name) const;

    // Platform services beside the video half (ScreenPc).
    Key ReadKeyboard() override;
    bool TestKeyboard(Key& waiting) override;
    uint32_t ReadTickCount() override;
    // The text goes to the cells, and is kept in Stdout.
    void DisplayString(const uint8_t* text) override;
    bool CreateFile(const uint8_t* name, uint16_t& handle) override;
    bool OpenFile(const uint8_t* name, uint16_t& handle) override;
    bool WriteFile(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) override;
    bool CloseFile(uint16_t handle) override;
    void ResizeMemory(uint16_t paragraphs) override;
    void LoadAndExecute(const uint8_t* path, const ExecParameterBlock& block) override;
    [[noreturn]] void EndProgram(uint8_t exitCode) override;
    uint8_t EnvironmentByte(uint16_t offset) override;
    void DisableInterrupts() override { InterruptsEnabled = false; }
    void EnableInterrupts() override { InterruptsEnabled = true; }

    bool InterruptsEnabled = true;

private:
    friend class ScreenPc<ModelPc>;  // calls the hooks
    struct OpenHandle {
        size_t File;
        size_t Position;
        bool Open;
    };

    uint8_t ShownMode() const { return VideoMode; }
    // Every video request counts towards the work limit.
    void Requested() { CountWork(); }
    void BlinkingSet(bool) { ++BlinkingSwitches; }

    [[noreturn]] void Finish(RunEnd end);
    void CountWork();
    void CheckTickBudget();
    bool KeyDue() const;
    long FindFileIndex(const std::string& name) const;
    bool Denied(const std::string& name) const;
    uint16_t NewHandle(size_t file);

    EnvironmentBlock<EnvironmentRoom> Environment{};
    size_t NextKey = 0;
    uint32_t LastTaken = 0;
    uint32_t Work = 0;
    uint64_t PassWorkLimit = 0;        // WorkLimit and the document's share
    const Viewer* Running = nullptr;   // the viewer Run drives
    uint16_t PassMark = 0;             // its pass count when Work was last reset
    std::vector<OpenHandle> Handles;
    std::jmp_buf Escape;
};

}  // namespace selfshow
