// Messages that quote hostile names, and the tool's rule that no command ends
// in an uncaught exception.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "tool/common/Messages.h"

namespace selfshow {
namespace {

TEST(Printable, EscapesWhatATerminalWouldActOn) {
    struct Case {
        const char* In;
        const char* Out;
    };
    const Case cases[] = {
        {"notes.txt", "notes.txt"},
        {"caf\xc3\xa9 \xe2\x96\x91 \xf0\x9f\x93\x84", "caf\xc3\xa9 \xe2\x96\x91 \xf0\x9f\x93\x84"},  // UTF-8 stays
        {"a\x1b]0;title\x07z", "a\\x1b]0;title\\x07z"},                                              // OSC
        {"x\ry\bz\x7f", "x\\x0dy\\x08z\\x7f"},
        {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},           // C1 CSI written as UTF-8
        {"\x9b" "2J", "\\x9b2J"},                    // C1 CSI as one byte
        {"\xc0\x80 \xed\xa0\x80 \xff", "\\xc0\\x80 \\xed\\xa0\\x80 \\xff"},  // overlong, surrogate, no UTF-8
        {"\xe2\x96", "\\xe2\\x96"},                  // cut short
    };
    for (const Case& c : cases) EXPECT_EQ(Printable(c.In), c.Out) << c.In;
    EXPECT_EQ(Printable(std::string("a\0b", 3)), "a\\x00b");
    EXPECT_EQ(Quoted("\x1b"), "'\\x1b'");
}

TEST(RunGuarded, AnExceptionBecomesAMessageAndAStatus) {
    EXPECT_EQ(RunGuarded([] { return 3; }), 3);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGuarded([]() -> int { throw std::runtime_error("bad\x1b[2J"); }), 70);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "selfshow: internal error: bad\\x1b[2J\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGuarded([]() -> int { throw std::bad_alloc(); }), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "selfshow: out of memory\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGuarded([]() -> int { throw 7; }), 70);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "selfshow: internal error\n");
}

}  // namespace
}  // namespace selfshow
