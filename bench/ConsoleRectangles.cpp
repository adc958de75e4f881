// The cells the Windows viewer writes for each key: the rectangle
// ChangedRectangle gives between the screen before the key and after it (the
// viewer paints once per key, when it waits for the next one). The screens
// come from the model PC on bench/document.txt, one run per key script
// prefix. Prints a table for BENCHMARKS.md.
#include <cstdio>
#include <string>
#include <vector>

#include "backends/model/KeyScript.h"
#include "backends/windows/ChangedCells.h"
#include "bench/BenchDocument.h"

namespace {

using namespace selfshow;

constexpr const char* Keys[] = {"Down", "Up", "PgDn", "PgUp", "Right", "Left", "End", "Home",
                                "\"f\"", "\"Q\"", "Enter", "F9", "Esc"};
constexpr size_t CharInfoBytes = 4;  // a UTF-16 character and an attribute word

struct Screen {
    Cell Cells[ScreenCells];
};

Screen AfterKeys(size_t count) {
    std::string script;
    for (size_t i = 0; i < count; ++i) script += std::string(Keys[i]) + " ";
    ModelPc pc;
    std::string error;
    if (!ParseKeyScript(script, pc.Keys, error)) bench::Fail(error);
    auto view = std::make_unique<Viewer>();
    InitViewer(*view, pc, bench::Document().Doc, bench::Document().Settings);
    pc.Run(*view);
    Screen screen{};
    for (int row = 0; row < ScreenRows; ++row)
        for (int column = 0; column < ScreenColumns; ++column)
            screen.Cells[row * ScreenColumns + column] = Cell{pc.CharAt(row, column), pc.AttrAt(row, column)};
    return screen;
}

void PrintRow(const char* what, const windows::CellRectangle& r) {
    const unsigned height = r.Empty ? 0 : r.Bottom - r.Top + 1, width = r.Empty ? 0 : r.Right - r.Left + 1;
    std::printf("| %s | %u × %u | %u | %zu |\n", what, height, width, height * width,
                height * width * CharInfoBytes);
}

}  // namespace

int main() {
    std::printf("| Key | Rectangle | Cells | Bytes of CHAR_INFO |\n|---|---|---|---|\n");
    Screen before = AfterKeys(0);
    PrintRow("first screen", windows::ChangedRectangle(before.Cells, before.Cells, false));
    for (size_t i = 0; i < sizeof Keys / sizeof *Keys; ++i) {
        const Screen after = AfterKeys(i + 1);
        PrintRow(Keys[i], windows::ChangedRectangle(after.Cells, before.Cells, true));
        before = after;
    }
    return 0;
}
