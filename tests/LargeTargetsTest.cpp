// Documents past one segment in the native file, on a pseudo-terminal: each
// size that crosses a boundary at Home, End, a line-number jump and a search
// across 64 KB, cell for cell against the model.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/LargeDocuments.h"
#include "tests/TerminalPty.h"
#include "tests/TestFiles.h"
#include "tool/files/NativeExecutable.h"

namespace selfshow::testing {
namespace {

class LargeNativeFile : public ::testing::TestWithParam<LargeSize> {};

TEST_P(LargeNativeFile, ShowsWhatTheModelShowsAtEachStep) {
    const LargeSize& size = GetParam();
    const LargeDocument& big = NumberedDocument(size.Lines, size.Boundary);
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(BuildNativeExecutable(big.Loaded, HostNativeCpu(), file, error)) << error;
    const ScratchFolder folder;
    const std::string path = folder.Path("large");
    WriteBytes(path, file);
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);

    PtyTerminal terminal({path});
    EXPECT_EQ(SettleUntilModel(terminal, RunOn(big.Loaded, "")->Pc, Palette::Indexed256), "") << "first screen";
    std::string keys;
    for (const BoundaryStep& step : BoundarySteps(size)) {
        keys += " " + step.Keys;
        terminal.Send(step.TerminalBytes);
        EXPECT_EQ(SettleUntilModel(terminal, RunOn(big.Loaded, keys)->Pc, Palette::Indexed256), "") << step.Name;
    }
    terminal.Send("\x1b");
    terminal.Wait();
    EXPECT_TRUE(terminal.EndedByItself());
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeNativeFile, ::testing::Values(PastTheSegment, PastTheLineNumbers, TheMostLines),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace selfshow::testing
