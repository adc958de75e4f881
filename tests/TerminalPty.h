#pragma once
// Runs a program on a pseudo-terminal of 80 x 25 and keeps what it shows in
// libvterm, an in-process terminal emulator, so tests can compare the
// terminal's cells with the model PC's.
#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <functional>
#include <string>
#include <vector>

#include "backends/model/ModelPc.h"
#include "platform/CodePage.h"

namespace selfshow::testing {

struct TerminalLook {
    std::string Term = "xterm-256color";
    std::string ColourTerm;
    std::string Lang = "C.UTF-8";
    // As a shell's job: the pty is the program's controlling terminal, so a
    // hang-up signals it. Without, a hang-up shows only as the end of input.
    bool ControllingTerminal = true;
};

class PtyTerminal {
public:
    PtyTerminal(const std::vector<std::string>& argv, const TerminalLook& look = {}, int rows = 25, int columns = 80);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    void Send(const std::string& bytes);
    // Reads output until none has come for quietMs (or the program ended).
    void Settle(int quietMs = 150);
    // Reads output until text has appeared count times in all of it (at most 10 s).
    bool SettleUntil(const std::string& text, size_t count = 1);
    // Reads output until done() holds (at most 10 s), then until quiet; whether it held.
    bool SettleUntilTrue(const std::function<bool()>& done);
    // Waits for the program to end (at most 10 s, then kills it); its wait status.
    int Wait();
    // Whether the last Wait saw the program end by itself.
    bool EndedByItself() const { return Ended && !Killed; }
    void Resize(int rows, int columns);
    // Closes the terminal's side, as a terminal window being closed does.
    void HangUp();
    bool Running();

    pid_t Pid() const { return Child; }
    struct termios SlaveTermios() const;
    // The terminal's modes as they were before the program started.
    const struct termios& StartTermios() const { return Start; }
    const std::string& Output() const { return Bytes; }
    size_t BytesSince(size_t mark) const { return Bytes.size() - mark; }

    // The character shown in a cell, as UTF-8 (a space for an empty cell).
    std::string Glyph(int row, int column) const;
    std::string RowText(int row) const;
    VTermScreenCell CellAt(int row, int column) const;
    VTermPos Cursor() const;
    // The window title as the program last set it (OSC 2), how many times
    // it was set, and every title it was set to, in order.
    const std::string& Title() const { return Titles.empty() ? NoTitle : Titles.back(); }
    int TitlesSet() const { return static_cast<int>(Titles.size()); }
    const std::vector<std::string>& TitleHistory() const { return Titles; }

private:
    bool ReadSome(int timeoutMs);

    int Master = -1;
    int Slave = -1;
    struct termios Start {};
    pid_t Child = -1;
    int Status = 0;
    bool Ended = false;
    bool Killed = false;
    bool Controlling = true;
    VTerm* Vt = nullptr;
    VTermScreen* Screen = nullptr;
    std::string Bytes;
    std::vector<std::string> Titles;
    const std::string NoTitle;
};

enum class Palette { Indexed256, TrueColour, Ansi16 };

// Every cell's character (its byte's in the code page) and colours on the
// terminal against the model's screen, the terminal's row 0 against the
// model's firstRow; the first few differences as text, empty when they agree.
std::string CompareWithModel(const PtyTerminal& terminal, const ModelPc& pc, Palette palette, int rows = 25,
                             int firstRow = 0, const CodePage& page = Cp437);
// Reads output until the terminal shows the model's screen (at most 10 s, so
// that a loaded machine only makes it slower), then compares as above.
std::string SettleUntilModel(PtyTerminal& terminal, const ModelPc& pc, Palette palette, int rows = 25,
                             int firstRow = 0, const CodePage& page = Cp437);
// The model's title row as a window title shows it: UTF-8, without the blanks around it.
std::string ModelTitle(const ModelPc& pc);

}  // namespace selfshow::testing
