/*
 * Runs a program on a pseudo-terminal and compares the screen it draws with a model of the
 * expected cells. Output read from the master goes both into a raw byte record, for searching, and
 * into a libvterm screen, for looking at cells. Both advance only while a settling or waiting
 * method is reading, so a caller sends keys, settles, and only then inspects. The comparison
 * checks glyph, colours and blinking against colour tables kept here, and reports differences as
 * text, empty when there are none.
 */
#include "tests/TerminalPty.h"

#include "backends/screen/PcColours.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/CodePage.h"

namespace selfshow::testing {

namespace {

// A window title as libvterm hands it over: whole before 0.2, from 0.2 on in
// fragments, the first of which starts it.
#if VTERM_VERSION_MAJOR > 0 || VTERM_VERSION_MINOR >= 2
void TakeTitle(std::vector<std::string>& titles, const VTermStringFragment& part) {
    // The empty check covers a fragment that arrives with no start before it, since back() needs
    // an element.
    if (part.initial || titles.empty()) titles.emplace_back();
    if (part.str) titles.back().append(part.str, part.len);
}
#else
void TakeTitle(std::vector<std::string>& titles, const char* title) { titles.push_back(title ? title : ""); }
#endif

}  // namespace

PtyTerminal::PtyTerminal(const std::vector<std::string>& argv, const TerminalLook& look, int rows, int columns) {
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // The parent keeps its own slave descriptor open until destruction, so the terminal's modes
    // can still be read after the child has ended.
    if (openpty(&Master, &Slave, nullptr, nullptr, &size) != 0) return;
    tcgetattr(Slave, &Start);  // before the fork: the program may change the modes at once
    Controlling = look.ControllingTerminal;
    Vt = vterm_new(rows, columns);
    vterm_set_utf8(Vt, 1);
    Screen = vterm_obtain_screen(Vt);
    vterm_screen_enable_altscreen(Screen, 1);  // as terminals do: a full-screen program's screen of its own
    // libvterm keeps the pointer to this table rather than a copy, hence static. The lambda
    // captures nothing, so it converts to a C function pointer and finds its object through the
    // user argument.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            auto& self = *static_cast<PtyTerminal*>(user);
            if (prop == VTERM_PROP_TITLE) {
                TakeTitle(self.Titles, value->string);
            }
            return 1;
        };
        return c;
    }();
    vterm_screen_set_callbacks(Screen, &callbacks, this);
    vterm_screen_reset(Screen, 1);
    Child = fork();
    if (Child == 0) {
        // Only a session leader can take a controlling terminal, so setsid comes before TIOCSCTTY.
        setsid();
        if (look.ControllingTerminal) ioctl(Slave, TIOCSCTTY, 0);
        dup2(Slave, 0);
        dup2(Slave, 1);
        dup2(Slave, 2);
        // A master left open in the child would keep the line alive after HangUp closes the
        // parent's.
        close(Master);
        close(Slave);
        // The environment is built from nothing, so the TERM, COLORTERM or LANG of whoever runs
        // the tests cannot change the result.
        std::vector<std::string> env = {"PATH=/usr/bin:/bin", "TERM=" + look.Term, "LANG=" + look.Lang};
        if (!look.ColourTerm.empty()) env.push_back("COLORTERM=" + look.ColourTerm);
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        args.push_back(nullptr);
        envp.push_back(nullptr);
        execve(args[0], args.data(), envp.data());
        // _exit skips the exit handlers and stdio buffers copied from the test process; 127 is the
        // shell's status for a command that could not be run.
        _exit(127);
    }
}

PtyTerminal::~PtyTerminal() {
    // Once Ended is set the child has been reaped and its number may belong to another process, so
    // it is neither killed nor waited for again.
    if (Child > 0 && !Ended) {
        kill(Child, SIGKILL);
        waitpid(Child, &Status, 0);
    }
    if (Vt) vterm_free(Vt);
    if (Master >= 0) close(Master);
    if (Slave >= 0) close(Slave);
}

// True only when bytes arrived; a timeout, an error and the end of the line all give false.
bool PtyTerminal::ReadSome(int timeoutMs) {
    struct pollfd fd {Master, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return false;
    char buffer[65536];
    const ssize_t n = read(Master, buffer, sizeof buffer);
    if (n <= 0) return false;
    Bytes.append(buffer, static_cast<size_t>(n));
    vterm_input_write(Vt, buffer, static_cast<size_t>(n));
    return true;
}

// Returns once quietMs pass without output; the deadline stops a program that never falls silent.
void PtyTerminal::Settle(int quietMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && ReadSome(quietMs)) {
    }
}

// Counts occurrences in everything received since the start, so text seen earlier counts too; a
// larger count waits for a repeat.
bool PtyTerminal::SettleUntil(const std::string& text, size_t count) {
    auto seen = [&] {
        size_t n = 0;
        for (size_t at = Bytes.find(text); at != std::string::npos; at = Bytes.find(text, at + 1)) ++n;
        return n >= count;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!seen() && std::chrono::steady_clock::now() < deadline) ReadSome(50);
    Settle(100);
    return seen();
}

bool PtyTerminal::SettleUntilTrue(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) ReadSome(50);
    // The condition may hold halfway through a repaint, so the rest is let in and the answer taken
    // afresh.
    Settle(100);
    return done();
}

void PtyTerminal::Send(const std::string& bytes) {
    if (write(Master, bytes.data(), bytes.size()) < 0) return;
}

bool PtyTerminal::Running() {
    if (Ended) return false;
    // A successful waitpid reaps the child and fills Status, which can happen only once; Ended
    // remembers it.
    if (waitpid(Child, &Status, WNOHANG) == Child) Ended = true;
    return !Ended;
}

// Keeps reading while it waits, because a child blocked on a full terminal buffer could not exit.
// The result is the raw wait status, to be taken apart with WIFEXITED and its kin.
int PtyTerminal::Wait() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Running() && std::chrono::steady_clock::now() < deadline) ReadSome(20);
    if (Running()) {
        kill(Child, SIGKILL);
        waitpid(Child, &Status, 0);
        Ended = true;
        Killed = true;
    }
    // Output written just before the exit may still be waiting in the terminal.
    Settle(50);
    return Status;
}

void PtyTerminal::Resize(int rows, int columns) {
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    vterm_set_size(Vt, rows, columns);
    ioctl(Master, TIOCSWINSZ, &size);  // the kernel signals SIGWINCH to the terminal's foreground
    // Without a controlling terminal there is no foreground group for the kernel to signal.
    if (!Controlling) kill(Child, SIGWINCH);
}

void PtyTerminal::HangUp() {
    if (Master < 0) return;
    close(Master);
    // The destructor then does not close it twice, and poll ignores a negative descriptor, so
    // ReadSome merely times out.
    Master = -1;
}

struct termios PtyTerminal::SlaveTermios() const {
    struct termios t {};
    tcgetattr(Slave, &t);
    return t;
}

VTermScreenCell PtyTerminal::CellAt(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(Screen, VTermPos{row, column}, &cell);
    return cell;
}

std::string PtyTerminal::Glyph(int row, int column) const {
    // A cell never written holds 0 and reads as a space.
    const uint32_t ch = CellAt(row, column).chars[0];
    char out[4];
    const int n = EncodeUtf8(static_cast<char16_t>(ch ? ch : ' '), out);
    return std::string(out, static_cast<size_t>(n));
}

std::string PtyTerminal::RowText(int row) const {
    std::string text;
    for (int c = 0; c < 80; ++c) text += Glyph(row, c);
    return text;
}

VTermPos PtyTerminal::Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(Vt), &pos);
    return pos;
}

namespace {

// The oracle, written out here rather than taken from the painter's tables:
// the PC's sixteen colours, the xterm 256-colour entry nearest each, and the
// ANSI colour numbers (red before blue) of PC colours 0-7.
constexpr uint32_t PcRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr uint8_t Xterm256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
constexpr uint8_t Ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool SameColour(const VTermColor& shown, uint8_t pc, Palette palette) {
    switch (palette) {
    case Palette::Indexed256: return VTERM_COLOR_IS_INDEXED(&shown) && shown.indexed.idx == Xterm256[pc];
    case Palette::TrueColour: {
        const uint32_t rgb = PcRgb[pc];
        return VTERM_COLOR_IS_RGB(&shown) && shown.rgb.red == (rgb >> 16 & 0xFF) &&
               shown.rgb.green == (rgb >> 8 & 0xFF) && shown.rgb.blue == (rgb & 0xFF);
    }
    // The low three bits pick the hue and bit 3 adds 8 for the bright half: PC colour 9 gives
    // Ansi[1] + 8 = 12.
    case Palette::Ansi16: return VTERM_COLOR_IS_INDEXED(&shown) && shown.indexed.idx == Ansi[pc & 7] + (pc & 8);
    }
    return false;
}

}  // namespace

// Terminal row r is held against model row r + firstRow. The first five differences are spelled
// out; seven give five lines and then "7 cells differ".
std::string CompareWithModel(const PtyTerminal& terminal, const ModelPc& pc, Palette palette, int rows,
                             int firstRow, const CodePage& page) {
    std::string differences;
    int count = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 80; ++c) {
            const uint8_t ch = pc.CharAt(r + firstRow, c), attr = pc.AttrAt(r + firstRow, c);
            char expected[4];
            const int n = EncodeUtf8(page.Glyph(ch), expected);
            const VTermScreenCell cell = terminal.CellAt(r, c);
            const bool same = terminal.Glyph(r, c) == std::string(expected, static_cast<size_t>(n)) &&
                              SameColour(cell.fg, attr & 0x0F, palette) &&
                              SameColour(cell.bg, ShownBackground(attr, pc.Blinking), palette) &&
                              bool(cell.attrs.blink) == ShownBlinking(attr, pc.Blinking);
            if (same) continue;
            if (++count <= 5) {
                char where[96];
                std::snprintf(where, sizeof where, "cell %d,%d: model %02X/%02X, terminal '%s' blink %d\n", r, c, ch,
                              attr, terminal.Glyph(r, c).c_str(), int(cell.attrs.blink));
                differences += where;
            }
        }
    }
    if (count > 5) differences += std::to_string(count) + " cells differ\n";
    return differences;
}

std::string SettleUntilModel(PtyTerminal& terminal, const ModelPc& pc, Palette palette, int rows, int firstRow,
                             const CodePage& page) {
    terminal.SettleUntilTrue([&] { return CompareWithModel(terminal, pc, palette, rows, firstRow, page).empty(); });
    // Compared once more to obtain the text of the differences, which a failing test prints.
    return CompareWithModel(terminal, pc, palette, rows, firstRow, page);
}

std::string ModelTitle(const ModelPc& pc) {
    std::string row;
    for (int c = 0; c < 80; ++c) {
        char utf8[4];
        const uint8_t ch = pc.CharAt(0, c);
        row.append(utf8, static_cast<size_t>(EncodeUtf8(Cp437.Glyph(ch ? ch : ' '), utf8)));
    }
    // Inner spaces stay and a blank row gives an empty title. Searching bytes is sound because a
    // space never occurs inside a longer UTF-8 sequence.
    const size_t first = row.find_first_not_of(' '), last = row.find_last_not_of(' ');
    return first == std::string::npos ? "" : row.substr(first, last - first + 1);
}

}  // namespace selfshow::testing
