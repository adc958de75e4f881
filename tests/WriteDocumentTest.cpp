// Writing the document out with T: the prompt, the create-then-open paths,
// the cut behind the text when only open works, and the failures the reader
// is told about.
#include <gtest/gtest.h>

#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

const std::string Text = "first ~4Ecolour\n~/H{title} second\nthird\n";
const std::string Stored = "first ~4Ecolour\r\n~/H{title} second\r\nthird\r\n";

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string FileText(const Run& run, const std::string& name) {
    const ModelFile* file = run.Pc.FindFile(name);
    return file ? std::string(file->Bytes.begin(), file->Bytes.end()) : "(no file)";
}

TEST(WriteDocument, PromptStandsOnRowsTwoToFiveWithTheFieldBehindIt) {
    auto run = Simulate(Text, "\"t\"");
    EXPECT_EQ(run->End, RunEnd::Idle) << "waiting in the field";
    EXPECT_EQ(run->Trimmed(1), "");
    EXPECT_EQ(run->Trimmed(2), "  If you want to write to a file enter the file name.");
    EXPECT_EQ(run->Trimmed(3), "  If you want to print the file enter LPT1 or LPT2");
    EXPECT_EQ(run->Trimmed(4), "");
    EXPECT_EQ(run->Row(5).substr(0, 9), "  ENTER: ");
    // The prompt keeps the attribute the clear gave: the colour line 0 left.
    EXPECT_EQ(run->Pc.AttrAt(5, 0), 0x4E);
    EXPECT_EQ(run->Pc.AttrAt(5, 9), 0x71);
    EXPECT_EQ(run->Pc.AttrAt(5, 72), 0x71);
    EXPECT_EQ(run->Pc.AttrAt(5, 73), 0x4E);
    EXPECT_EQ(run->Pc.Cursor().Row, 5);
    EXPECT_EQ(run->Pc.Cursor().Column, 9);
    EXPECT_EQ(run->Row(24).substr(0, 8), "Esc=Quit") << "the status line stays";
}

struct PathCase {
    const char* Name;
    const char* Keys;
    std::vector<ModelFile> Existing;
    std::vector<std::string> Denied;
    std::string After;  // contents of OUT.TXT afterwards
    bool Message;       // the reader is told that nothing was written
};

TEST(WriteDocument, CreateThenOpen) {
    const std::string longer(200, 'z');
    const PathCase cases[] = {
        {"new file", "\"t\" \"out.txt\" Enter", {}, {}, Stored, false},
        {"existing file is emptied", "\"t\" \"out.txt\" Enter", {{"OUT.TXT", Bytes(longer)}}, {}, Stored, false},
        // Only open works: written from the start and cut behind the text.
        {"open of a longer file", "\"t\" \"out.txt\" Enter", {{"OUT.TXT", Bytes(longer)}}, {"out.txt"}, Stored, false},
        {"open of a shorter file", "\"t\" \"out.txt\" Enter", {{"OUT.TXT", Bytes("zz")}}, {"out.txt"}, Stored, false},
        {"neither works", "\"t\" \"out.txt\" Enter", {}, {"out.txt"}, "(no file)", true},
        {"empty name", "\"t\" Enter", {}, {}, "(no file)", true},
        {"Esc writes nothing", "\"t\" \"out.txt\" Esc", {}, {}, "(no file)", false},
        {"Enter again uses the last name", "\"t\" \"out.txt\" Enter \"t\" Enter", {}, {}, Stored, false},
    };
    for (const PathCase& c : cases) {
        RunOptions options;
        options.Setup = [&](ModelPc& pc) {
            pc.Files = c.Existing;
            pc.DeniedNames = c.Denied;
        };
        auto run = Simulate(Text, c.Keys, options);
        EXPECT_EQ(FileText(*run, "out.txt"), c.After) << c.Name;
        if (c.Message) {
            EXPECT_EQ(run->End, RunEnd::Idle) << c.Name;
            EXPECT_EQ(run->Trimmed(7), "  The file could not be created or opened. Press any key.") << c.Name;
            EXPECT_EQ(run->Trimmed(2), "  If you want to write to a file enter the file name.") << "on the prompt's rows";
        } else {
            EXPECT_EQ(run->Trimmed(1), "first colour") << c.Name << ": redrawn";
            EXPECT_EQ(run->Trimmed(7), "") << c.Name;
        }
        EXPECT_EQ(run->State().TopLine, 0) << c.Name;
    }
}

TEST(WriteDocument, KeyAfterTheMessageRedraws) {
    RunOptions options;
    options.Setup = [](ModelPc& pc) { pc.DeniedNames = {"out.txt"}; };
    auto run = Simulate(Text, "\"t\" \"out.txt\" Enter PgDn", options);
    EXPECT_EQ(run->Pc.KeysTaken(), 10u) << "the key is taken by the message";
    EXPECT_EQ(run->Trimmed(1), "first colour");
    EXPECT_EQ(run->Trimmed(7), "");
}

// The model PC, with writes and closes that fail on request.
class FaultyPc final : public Platform {
public:
    explicit FaultyPc(ModelPc& pc) : Pc(pc) {}

    bool FailWrite = false;
    uint16_t WriteShortBy = 0;
    bool FailClose = false;

    uint8_t GetVideoMode() override { return Pc.GetVideoMode(); }
    void SetCursor(uint8_t row, uint8_t column) override { Pc.SetCursor(row, column); }
    CursorPosition ReadCursor() override { return Pc.ReadCursor(); }
    void WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count) override { Pc.WriteCharAttr(ch, attr, count); }
    void Teletype(uint8_t ch) override { Pc.Teletype(ch); }
    void ScrollUp(uint8_t lines, Window window, uint8_t fill) override { Pc.ScrollUp(lines, window, fill); }
    void ScrollDown(uint8_t lines, Window window, uint8_t fill) override { Pc.ScrollDown(lines, window, fill); }
    Key ReadKeyboard() override { return Pc.ReadKeyboard(); }
    bool TestKeyboard(Key& waiting) override { return Pc.TestKeyboard(waiting); }
    uint32_t ReadTickCount() override { return Pc.ReadTickCount(); }
    void DisplayString(const uint8_t* text) override { Pc.DisplayString(text); }
    bool CreateFile(const uint8_t* name, uint16_t& handle) override { return Pc.CreateFile(name, handle); }
    bool OpenFile(const uint8_t* name, uint16_t& handle) override { return Pc.OpenFile(name, handle); }
    bool WriteFile(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) override {
        if (FailWrite) {
            written = 0;
            return false;
        }
        const uint16_t shorter = count > WriteShortBy ? static_cast<uint16_t>(count - WriteShortBy) : count;
        return Pc.WriteFile(handle, data, shorter, written);
    }
    bool CloseFile(uint16_t handle) override { return Pc.CloseFile(handle) && !FailClose; }
    void ResizeMemory(uint16_t paragraphs) override { Pc.ResizeMemory(paragraphs); }
    void LoadAndExecute(const uint8_t* path, const ExecParameterBlock& block) override {
        Pc.LoadAndExecute(path, block);
    }
    [[noreturn]] void EndProgram(uint8_t exitCode) override { Pc.EndProgram(exitCode); }
    uint8_t EnvironmentByte(uint16_t offset) override { return Pc.EnvironmentByte(offset); }
    uint8_t ReadPort(uint16_t port) override { return Pc.ReadPort(port); }
    void StoreVideoWord(uint16_t segment, uint16_t offset, uint16_t word) override {
        Pc.StoreVideoWord(segment, offset, word);
    }
    void DisableInterrupts() override { Pc.DisableInterrupts(); }
    void EnableInterrupts() override { Pc.EnableInterrupts(); }

private:
    ModelPc& Pc;
};

struct FaultCase {
    const char* Name;
    bool FailWrite;
    uint16_t ShortBy;
    bool FailClose;
    bool OnlyOpen;      // a longer OUT.TXT exists and its create fails
    std::string After;  // OUT.TXT afterwards
};

TEST(WriteDocument, FailedOrShortWriteAndFailedCloseAreReported) {
    const FaultCase cases[] = {
        {"failed write", true, 0, false, false, ""},
        {"short write", false, 1, false, false, Stored.substr(0, Stored.size() - 1)},
        {"failed close", false, 0, true, false, Stored},
        // No stale tail of the old file behind what was written.
        {"short write after open", false, 1, false, true, Stored.substr(0, Stored.size() - 1)},
    };
    for (const FaultCase& c : cases) {
        auto run = std::make_unique<testing::Run>();  // not gtest's Test::Run
        std::string error;
        ASSERT_TRUE(ImageFromSource(Bytes(Text), BuildSettings{}, run->Document, error)) << error;
        ASSERT_TRUE(ParseKeyScript("\"t\" \"out.txt\" Enter", run->Pc.Keys, error)) << error;
        if (c.OnlyOpen) {
            run->Pc.Files = {{"OUT.TXT", Bytes(std::string(200, 'z'))}};
            run->Pc.DeniedNames = {"out.txt"};
        }
        FaultyPc faulty(run->Pc);
        faulty.FailWrite = c.FailWrite;
        faulty.WriteShortBy = c.ShortBy;
        faulty.FailClose = c.FailClose;
        InitViewer(run->View, faulty, run->Document.Doc, run->Document.Settings);
        EXPECT_EQ(run->Pc.Run(run->View), RunEnd::Idle) << c.Name;
        EXPECT_EQ(run->Trimmed(7), "  The file was not written completely. Press any key.") << c.Name;
        EXPECT_EQ(FileText(*run, "out.txt"), c.After) << c.Name;
    }
}

}  // namespace
}  // namespace selfshow::testing
