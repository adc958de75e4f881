// Documents past one segment in the Windows file under wine: each size that
// crosses a boundary at Home, End, a line-number jump and a search across
// 64 KB, cell for cell against the model (one run a step, the keys of the
// steps before it typed first, Esc at the end).
#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "tests/LargeDocuments.h"
#include "tests/TestFiles.h"
#include "tests/wine/WineRun.h"
#include "tool/files/WindowsExecutable.h"

namespace selfshow {
namespace {

using testing::BoundaryStep;
using testing::LargeSize;

// The console's cells, cursor and exit code against the model's. What wine's
// console mirrors onto its pseudo-terminal is not compared here: after a
// jump across thousands of lines wine's mirror of a row lags behind the
// console now and then, whatever the viewer wrote.
void ExpectSameConsole(const WineScreen& wine, const ModelPc& model) {
    ASSERT_TRUE(wine.Read) << "no screen from the console helper";
    ASSERT_EQ(wine.Rows, ScreenRows);
    int differing = 0;
    for (int row = 0; row < ScreenRows; ++row)
        for (int column = 0; column < ScreenColumns; ++column) {
            const size_t at = size_t(row) * ScreenColumns + column;
            const unsigned glyph = Cp437.Glyph(model.CharAt(row, column));
            if ((wine.Chars[at] != glyph || wine.Attrs[at] != model.AttrAt(row, column)) && ++differing <= 5)
                ADD_FAILURE() << "cell " << row << "," << column << ": wine U+" << std::hex << wine.Chars[at]
                              << ", model U+" << glyph;
        }
    EXPECT_EQ(differing, 0) << "cells differ";
    EXPECT_EQ(wine.CursorRow, model.Cursor().Row);
    EXPECT_EQ(wine.CursorColumn, model.Cursor().Column);
    EXPECT_EQ(wine.ExitCode, unsigned(model.ExitCode));
}

class LargeWindowsFile : public ::testing::TestWithParam<LargeSize> {};

TEST_P(LargeWindowsFile, ShowsWhatTheModelShowsAtEachStep) {
    const LargeSize& size = GetParam();
    const testing::LargeDocument& big = testing::NumberedDocument(size.Lines, size.Boundary);
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(BuildWindowsExecutable(big.Loaded, WindowsCpu::X86_64, file, error)) << error;
    CaseFolder folder(std::string("large-") + size.Name);
    testing::WriteBytes((folder.Dir / "VIEW.EXE").string(), file);
    std::string keys;
    for (const BoundaryStep& step : testing::BoundarySteps(size)) {
        SCOPED_TRACE(step.Name);
        keys += " " + step.Keys;
        const auto model = testing::RunOn(big.Loaded, keys + " Esc");
        ASSERT_EQ(model->End, RunEnd::Exit);
        ExpectSameConsole(RunUnderWine(folder.Dir, model->Pc.Keys), model->Pc);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeWindowsFile,
                         ::testing::Values(testing::PastTheSegment, testing::PastTheLineNumbers),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace selfshow
