// Writing the document out with T: the prompt, the create-then-open paths,
// the cut behind the text when only open works, and the failures the reader
// is told about.
#include <gtest/gtest.h>

#include "tests/ForwardingPlatform.h"
#include "tests/TestFiles.h"
#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

const std::string Text = "first ~4Ecolour\n~/H{title} second\nthird\n";
const std::string Stored = "first ~4Ecolour\r\n~/H{title} second\r\nthird\r\n";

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
class FaultyPc final : public ForwardingPlatform {
public:
    using ForwardingPlatform::ForwardingPlatform;

    bool FailWrite = false;  // the write of the text
    bool FailCut = false;    // the write of no bytes that cuts the file behind the text
    uint16_t WriteShortBy = 0;
    bool FailClose = false;

    bool WriteFile(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) override {
        if (count == 0 ? FailCut : FailWrite) {
            written = 0;
            return false;
        }
        const uint16_t shorter = count > WriteShortBy ? static_cast<uint16_t>(count - WriteShortBy) : count;
        return Inner.WriteFile(handle, data, shorter, written);
    }
    bool CloseFile(uint16_t handle) override { return Inner.CloseFile(handle) && !FailClose; }
};

struct FaultCase {
    const char* Name;
    bool FailWrite;
    bool FailCut;
    uint16_t ShortBy;
    bool FailClose;
    bool OnlyOpen;      // a longer OUT.TXT exists and its create fails
    std::string After;  // OUT.TXT afterwards
};

TEST(WriteDocument, FailedOrShortWriteAndFailedCloseAreReported) {
    const FaultCase cases[] = {
        {"failed write", true, false, 0, false, false, ""},
        {"short write", false, false, 1, false, false, Stored.substr(0, Stored.size() - 1)},
        {"failed close", false, false, 0, true, false, Stored},
        // No stale tail of the old file behind what was written.
        {"short write after open", false, false, 1, false, true, Stored.substr(0, Stored.size() - 1)},
        // The text is all there but the old tail stays behind it.
        {"failed cut after open", false, true, 0, false, true, Stored + std::string(200 - Stored.size(), 'z')},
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
        faulty.FailCut = c.FailCut;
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
