#pragma once
// Running a built Windows file under wine for the tests: a helper program on
// a pseudo-terminal starts it on its console, types the keys as console key
// events and writes the cells it leaves, which are compared with the model's.
#include <filesystem>
#include <string>
#include <vector>

#include "backends/model/KeyScript.h"
#include "backends/model/ModelPc.h"
#include "platform/CodePage.h"

namespace selfshow {

struct WineScreen {
    bool Read = false;
    unsigned long ExitCode = 0;
    int CursorRow = -1, CursorColumn = -1;
    std::vector<unsigned> Chars, Attrs;  // 2000 each
    double Seconds = 0;
};

// A fresh folder for one case: the viewer runs there, so its files land there.
struct CaseFolder {
    std::filesystem::path Dir;
    explicit CaseFolder(const std::string& name);
    ~CaseFolder();
};

// The command line that runs arguments under wine in the folder, in the tests' prefix.
std::vector<std::string> WineCommand(const std::filesystem::path& dir, const std::vector<std::string>& arguments);

// Runs VIEW.EXE in the folder under wine with the keys, on a pseudo-terminal
// of the size given; the screen it left.
WineScreen RunUnderWine(const std::filesystem::path& dir, const std::vector<ScriptKey>& keys, int rows = ScreenRows,
                        int columns = ScreenColumns);

// Every cell (as the character of its byte in the code page), the cursor and
// the exit code as the model has them.
void ExpectSameScreen(const WineScreen& wine, const ModelPc& model, const CodePage& page = Cp437);

// Runs a file under wine without a console; its exit status, with stderr in err.
int RunWithoutConsole(const std::filesystem::path& dir, const std::string& file, std::string& err);

// Debian's wine64 runs no 32-bit program: the i686 viewer needs wine32 (wine32:i386).
bool Wine32Installed();

}  // namespace selfshow
