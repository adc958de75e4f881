#pragma once
// Running a built Windows file under wine for the tests: a helper program on
// a pseudo-terminal (80 x 25 unless a case says otherwise) starts it on its
// console, types the keys as console key events and writes the cells it
// leaves and the console's title, which are compared with the model's, as
// is what the pseudo-terminal shows.
#include <filesystem>
#include <string>
#include <vector>

#include "backends/model/KeyScript.h"
#include "backends/model/ModelPc.h"
#include "platform/CodePage.h"

namespace selfshow {

// The title the console helper gives its console before it starts the viewer.
inline const std::string HelperTitle = "console helper";

struct WineScreen {
    bool Read = false;
    unsigned long ExitCode = 0;
    int CursorRow = -1, CursorColumn = -1;
    std::string Title;                   // the console's, after the viewer ended (UTF-8)
    int Rows = 0;                        // the console window's
    std::vector<unsigned> Chars, Attrs;  // Rows x 80, from the window's top left
    // What the pseudo-terminal shows then: each cell's glyph (UTF-8; 80 a
    // row, blanks beyond a narrower one), its rows, and the window titles it
    // was given, in order.
    std::vector<std::string> PtyGlyphs;
    int PtyRows = 0;
    std::vector<std::string> PtyTitles;
    double Seconds = 0;
};

// How a case runs: the pseudo-terminal's size, the window the helper makes
// first (COLUMNSxROWS, or none), and what it does after the keys (CTRL-C: a
// Ctrl-C event).
struct WineRun {
    int Rows = ScreenRows, Columns = ScreenColumns;
    std::string Window;
    std::string Then;
    // The document's code page: a key's character from 80h up is typed as its Unicode character there.
    CodePage Page = Cp437;
};

// A fresh folder for one case: the viewer runs there, so its files land there.
struct CaseFolder {
    std::filesystem::path Dir;
    explicit CaseFolder(const std::string& name);
    ~CaseFolder();
};

// The command line that runs arguments under wine in the folder, in the tests' prefix.
std::vector<std::string> WineCommand(const std::filesystem::path& dir, const std::vector<std::string>& arguments);

// Runs VIEW.EXE in the folder under wine with the keys, as the run says; the
// screen it left.
WineScreen RunUnderWine(const std::filesystem::path& dir, const std::vector<ScriptKey>& keys, const WineRun& run = {});

// The screen the viewer left against the model's, each cell as the
// character of its byte in the code page: on the console and on the
// pseudo-terminal, the model's rows from firstRow on (1 on 24 rows, the
// title row in the console's title), the cursor and the exit code. The
// console's title is the helper's own again, and the pseudo-terminal was
// given the model's title row last before that where the title row was
// away, and no title of the viewer's otherwise. After a command's output
// wine's console loses track of what the terminal shows now and then (the
// terminal's rows scrolled by those lines, though the console's cells are
// right): there the console alone.
void ExpectSameScreen(const WineScreen& wine, const ModelPc& model, const CodePage& page = Cp437,
                      uint8_t firstRow = 0);

// Runs a file under wine without a console; its exit status, with stderr in err.
int RunWithoutConsole(const std::filesystem::path& dir, const std::string& file, std::string& err);

// Debian's wine64 runs no 32-bit program: the i686 viewer needs wine32 (wine32:i386).
bool Wine32Installed();

}  // namespace selfshow
