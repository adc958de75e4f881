#pragma once
// The PC services on a POSIX terminal: the screen painted with ECMA-48 /
// xterm sequences, keys decoded from what the terminal sends, the tick
// count from the monotonic clock, real files, the print spooler and
// /bin/sh. Uses only the C library, so the native stub links it against musl.
#include <setjmp.h>
#include <stddef.h>
#include <stdint.h>

#include "backends/screen/DisplaySize.h"
#include "backends/screen/EnvironmentBlock.h"
#include "backends/screen/ScreenPc.h"
#include "backends/screen/TickClock.h"
#include "backends/terminal/Painter.h"
#include "backends/terminal/Traits.h"
#include "backends/terminal/WholeFile.h"
#include "platform/Platform.h"

namespace selfshow::terminal {

struct TerminalOptions {
    // Ask the reader before running a command the document names, once per
    // command text (viewing someone else's document).
    bool AskBeforeCommands = false;
    // Leave the document on the terminal's screen at the end, instead of
    // showing it on the alternate screen and giving the screen back as it was.
    bool KeepScreen = false;
    // The file being viewed (ViewedKnown), which the T key never writes over.
    bool ViewedKnown = false;
    FileIdentity Viewed{};
    // The document's code page: the characters its bytes are shown as.
    CodePage Page = Cp437;
};

// The exit status when the reader ends the viewer with Ctrl-C, as a shell
// reports a program ended by SIGINT.
constexpr uint8_t InterruptedStatus = 130;
constexpr uint8_t CtrlC = 0x03;

class TerminalPc final : public ScreenPc<TerminalPc> {
public:
    // Takes the terminal on fds 0 and 1, with the traits its environment
    // gives. Call once, before the viewer starts.
    void Begin(const TerminalOptions& options, const TerminalTraits& traits);
    // Where EndProgram continues: set with setjmp by the caller.
    jmp_buf Finished;
    int ExitCode = 0;
    // Notes for the reader that could not be shown on the viewer's screen
    // (a printer that could not be reached); written to stderr at the end.
    const char* Notes() const { return NoteText; }

    // The first takes the terminal over, and waits while it is too small.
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
    friend class ScreenPc<TerminalPc>;  // calls the hooks
    static constexpr size_t RememberedCommands = 16;
    static constexpr size_t CommandSize = 128;
    static constexpr size_t PrinterSlots = 4;

    struct CommandAnswer {
        uint8_t Length;
        uint8_t Text[CommandSize];
        bool Allowed;
    };
    struct PrinterJob {
        int Fd;
        int Pid;
    };

    // The video half's hooks: the painter follows the cells.
    uint8_t ShownMode() const;
    void CellsBack();
    void Bell();
    void RowsMoved(Window window, int lines, uint8_t fill);
    void BlinkingSet(bool on) { Paint.SetBlinking(on); }
    // Before the terminal is taken over, and while a command's output shows:
    // with stand-ins beyond ASCII.
    void PassOn(const uint8_t* text, size_t length);

    void TakeOver();
    void StartClock();
    void Repaint();
    // The terminal cleared and every cell painted again, as after a resize.
    void RepaintAll();
    void WaitWhileTooSmall();
    void WaitUntilLargeEnough();
    void FitPainterToSize();
    void ShowSizeNotice(unsigned columns, unsigned rows);
    bool LeaveKeyWaiting(uint8_t& status);
    // Ends the viewer at once: the terminal given back, notes to stderr.
    [[noreturn]] void Leave(uint8_t status);
    bool FillInput(int timeoutMs, bool readKeys);
    bool DecodeWaiting(Key& key);
    // A key sequence has begun and stopped: whether more bytes came in the
    // time the rest of a sequence may take.
    bool MoreCame();
    uint64_t ElapsedMicroseconds() const;
    void DiscardTypeahead();
    Key AskAbout(const uint8_t* command, uint8_t length, const char* heading, const char* question);
    bool AskToRun(const uint8_t* command, uint8_t length);
    void RefuseCommand(const uint8_t* command, uint8_t length);
    void RunShell(const uint8_t* command, uint8_t length);
    bool OpenPrinter(const char* name, uint16_t& handle);
    // Why the T key wrote nothing, on the status line: "NAME: why"; false.
    bool RefuseFile(const char* path, const char* why, const char* more = "");
    void AddNote(const char* a, const char* b = "", const char* c = "");
    void BuildEnvironment();

    TerminalOptions Options{};
    TerminalTraits Traits{};
    CellScreen Screen{};
    Painter Paint{};
    uint8_t Input[256] = {};
    size_t InputLength = 0;
    bool HavePeeked = false;
    Key Peeked{};
    TickClock Ticks{};
    uint64_t StartMicroseconds = 0;
    EnvironmentBlock<EnvironmentRoom> Environment{};
    CommandAnswer Answers[RememberedCommands] = {};
    size_t AnswerCount = 0;
    PrinterJob Printers[PrinterSlots] = {};
    // The name of the file being written as the PC gave it (as much as the status line shows).
    char WrittenName[ScreenColumns + 1] = {};
    WholeFile Written{};  // the file the T key writes, under its temporary name
    char NoteText[512] = {};
    char SizeNote[80] = {};  // why the reader could not read, for the shell
};

}  // namespace selfshow::terminal
