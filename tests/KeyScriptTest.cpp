// The key script of `selfshow simulate` and the model's rules for when keys are due.
#include <gtest/gtest.h>

#include "backends/model/KeyScript.h"
#include "tests/ViewerHarness.h"

namespace selfshow {
namespace {

struct TokenCase {
    const char* Token;
    uint8_t Scan, Char;
};

TEST(KeyScript, EveryKindOfToken) {
    const TokenCase cases[] = {
        {"Esc", 0x01, 0x1B},      {"Enter", 0x1C, 0x0D},     {"Tab", 0x0F, 0x09},     {"Backspace", 0x0E, 0x08},
        {"Space", 0x39, 0x20},    {"Up", 0x48, 0},           {"Down", 0x50, 0},       {"Left", 0x4B, 0},
        {"Right", 0x4D, 0},       {"Home", 0x47, 0},         {"End", 0x4F, 0},        {"PgUp", 0x49, 0},
        {"PgDn", 0x51, 0},        {"Ins", 0x52, 0},          {"Del", 0x53, 0},        {"F1", 0x3B, 0},
        {"F10", 0x44, 0},         {"F11", 0x85, 0},          {"F12", 0x86, 0},        {"Shift-F1", 0x54, 0},
        {"Shift-F10", 0x5D, 0},   {"Ctrl-F1", 0x5E, 0},      {"Ctrl-F10", 0x67, 0},   {"Alt-F1", 0x68, 0},
        {"Alt-F10", 0x71, 0},     {"Ctrl-A", 0x1E, 0x01},    {"Ctrl-S", 0x1F, 0x13},  {"Ctrl-Z", 0x2C, 0x1A},
        {"Ctrl-M", 0x32, 0x0D},   {"Alt-T", 0x14, 0},        {"Ctrl-[", 0x1A, 0x1B},  {"Ctrl-Backspace", 0x0E, 0x7F},
        {"KP0", 0x52, '0'},       {"KP1", 0x4F, '1'},        {"KP5", 0x4C, '5'},      {"KP7", 0x47, '7'},
        {"KP9", 0x49, '9'},       {"KP.", 0x53, '.'},        {"k:1F:53", 0x1F, 0x53}, {"k:ff:00", 0xFF, 0x00},
        {"\"t\"", 0x14, 't'},     {"\"T\"", 0x14, 'T'},      {"\"1\"", 0x02, '1'},    {"\"!\"", 0x02, '!'},
        {"\" \"", 0x39, ' '},     {"\"\\\"\"", 0x28, '"'},   {"\"\\\\\"", 0x2B, '\\'}, {"\"~\"", 0x29, '~'},
        {"\"/\"", 0x35, '/'},     {"\"{\"", 0x1A, '{'},      {"\"a\"", 0x1E, 'a'},    {"\"m\"", 0x32, 'm'},
    };
    for (const TokenCase& c : cases) {
        std::vector<ScriptKey> keys;
        std::string error;
        ASSERT_TRUE(ParseKeyScript(c.Token, keys, error)) << c.Token << ": " << error;
        ASSERT_EQ(keys.size(), 1u) << c.Token;
        EXPECT_EQ(keys[0].Pressed.Scan, c.Scan) << c.Token;
        EXPECT_EQ(keys[0].Pressed.Char, c.Char) << c.Token;
        EXPECT_EQ(keys[0].Delay, 0u) << c.Token;
    }
}

TEST(KeyScript, TextDelaysAndWhiteSpace) {
    std::vector<ScriptKey> keys;
    std::string error;
    ASSERT_TRUE(ParseKeyScript("  +5 \"a b\"\n+2 +3 Esc +9 ", keys, error)) << error;
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].Delay, 5u);
    EXPECT_EQ(keys[1].Pressed.Char, ' ');
    EXPECT_EQ(keys[2].Delay, 0u);
    EXPECT_EQ(keys[3].Delay, 5u) << "delays add up; a trailing one has no key";
    EXPECT_EQ(keys[3].Pressed.Scan, 0x01);

    // The clock is 32 bits: delays up to 2^32 - 1 are taken, larger ones refused.
    ASSERT_TRUE(ParseKeyScript("+4294967295 Esc", keys, error)) << error;
    EXPECT_EQ(keys[0].Delay, 4294967295u);
    EXPECT_FALSE(ParseKeyScript("+4294967296 Esc", keys, error));
    EXPECT_FALSE(ParseKeyScript("+4294967295 +1 Esc", keys, error));
}

TEST(KeyScript, ErrorsNameTheToken) {
    const char* bad[] = {"Escape", "F0", "F13", "Ctrl-1", "k:1F", "k:1G:00", "+x", "\"open", "\"\\n\"", "\"\x01\"",
                         "Shift-A", "Alt-F11", "f1"};
    for (const char* script : bad) {
        std::vector<ScriptKey> keys;
        std::string error;
        EXPECT_FALSE(ParseKeyScript(script, keys, error)) << script;
        EXPECT_FALSE(error.empty()) << script;
    }
}

// Keys fall due by the model's clock: each after the previous one was taken plus its delay.
TEST(ModelTime, KeysFallDueAfterTheirDelay) {
    ModelPc pc;
    std::string error;
    ASSERT_TRUE(ParseKeyScript("+3 Esc +10 Up", pc.Keys, error));
    Key key{};
    EXPECT_FALSE(pc.TestKeyboard(key));  // tick 0 -> 1
    EXPECT_EQ(pc.ReadTickCount(), 1u);   // 1 -> 2
    EXPECT_FALSE(pc.TestKeyboard(key));  // 2 -> 3
    ASSERT_TRUE(pc.TestKeyboard(key));   // due at 3, not taken
    EXPECT_EQ(key.Scan, 0x01);
    EXPECT_EQ(pc.Ticks, 3u);
    EXPECT_EQ(pc.ReadKeyboard().Scan, 0x01);
    EXPECT_EQ(pc.ReadKeyboard().Scan, 0x48) << "read-key waits: the clock jumps";
    EXPECT_EQ(pc.Ticks, 13u);
}

// With no keys left, polling ends the run once the clock is past the moment
// the last key was taken plus the budget; a clock near its 32-bit wrap stands
// in for a budget near 2^32, which must not end the run early either.
TEST(ModelTime, BudgetCountsFromTheLastKeyTaken) {
    struct BudgetCase {
        uint32_t Start;  // the clock when the run begins
        uint32_t MaxTicks;
    };
    const BudgetCase cases[] = {{0, 50}, {0, 1}, {0xFFFFFFF0u, 100}};
    for (const BudgetCase& c : cases) {
        testing::RunOptions options;
        options.MaxTicks = c.MaxTicks;
        options.Setup = [&](ModelPc& pc) { pc.Ticks = c.Start; };
        // Ctrl-S starts timed scrolling, which polls without end.
        auto run = testing::Simulate(testing::NumberedLines(100), "+7 Ctrl-S", options);
        const uint32_t taken = c.Start == 0 ? 7 : c.Start;
        EXPECT_EQ(run->End, RunEnd::Budget) << c.Start;
        EXPECT_EQ(static_cast<uint32_t>(run->Pc.Ticks - taken), c.MaxTicks + 1) << c.Start;
    }
}

// The largest budget the command line takes, 2^32 - 1 ticks, still ends the
// run: the ticks since the last key do not wrap with the 32-bit clock. The
// document scrolls by itself (~/S), so no key is needed; the count starts
// near the end of the budget.
TEST(ModelTime, TheLargestBudgetEnds) {
    testing::RunOptions options;
    options.MaxTicks = 0xFFFFFFFFu;
    options.Setup = [](ModelPc& pc) {
        pc.Ticks = 0xFFFFFFF0u;
        pc.TicksSinceKey = 0xFFFFFFF0u;
    };
    auto run = testing::Simulate(testing::Document(100, {{1, "~/S"}}), "", options);
    EXPECT_EQ(run->End, RunEnd::Budget);
    EXPECT_EQ(run->Pc.TicksSinceKey, uint64_t{0xFFFFFFFFu} + 1);
}

}  // namespace
}  // namespace selfshow
