// The Windows executables as files: the PE layout a Windows loader demands
// (wine accepts more, so these rules are checked here and not only by
// running), the document found behind the stub and in front of a
// certificate table, the one file for DOS and Windows, and the console keys.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstring>

#include "backends/model/KeyScript.h"
#include "backends/windows/ChangedCells.h"
#include "backends/windows/ConsoleKeys.h"
#include "backends/windows/Embedded.h"
#include "backends/windows/PeImage.h"
#include "tests/SignedFile.h"
#include "tests/TestFiles.h"
#include "tests/ViewerHarness.h"
#include "tool/files/DocumentInput.h"
#include "tool/files/DosExecutable.h"
#include "tool/files/ImageFile.h"
#include "tool/files/WindowsExecutable.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {
namespace {

// The stubs carry the viewer for both document layouts and allocate the
// image at run time; the i686 one is 36.5 KB, with the display flags' forms.
constexpr size_t LargestStub = 37 * 1024;

LoadedDocument Source(const std::string& text, const char* title = "A title") {
    BuildSettings settings;
    std::string error;
    EXPECT_TRUE(ParseTitle(title, settings, error)) << error;
    EXPECT_TRUE(ParseColourOption("1E", settings, error)) << error;
    LoadedDocument document;
    EXPECT_TRUE(ImageFromSource(std::vector<uint8_t>(text.begin(), text.end()), settings, document, error)) << error;
    return document;
}

// Holds a colour code, a label and a two-byte UTF-8 character. It must not contain "Another text",
// which the command test looks for as the mark of the other document.
const std::string Text = "~4EFirst line\n~#1a label\nthird line with caf\xC3\xA9\n";

// Has the same signature as DosWindowsFile, so that both fit the Make pointer of SignedKind. A
// failed build is recorded and the file returned as far as it got.
std::vector<uint8_t> WindowsFile(WindowsCpu cpu, const LoadedDocument& document) {
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_TRUE(BuildWindowsExecutable(document, cpu, file, error)) << error;
    return file;
}

std::vector<uint8_t> DosFile(const LoadedDocument& document) {
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_TRUE(BuildDosExecutable(document, {}, file, error)) << error;
    return file;
}

// Starts from the finished bytes of the DOS file, not from the document, so the two builds can be
// compared byte for byte.
std::vector<uint8_t> DosWindowsFile(WindowsCpu cpu, const LoadedDocument& document) {
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_TRUE(BuildDosWindowsExecutable(DosFile(document), cpu, file, error)) << error;
    return file;
}

// Reads the file back and compares text and settings with the source. The ASSERTs leave this
// helper only; the calling test goes on.
void ExpectSameDocument(const std::vector<uint8_t>& file, const LoadedDocument& source) {
    ASSERT_TRUE(LooksLikeImage(file));
    LoadedDocument read;
    std::string error;
    ASSERT_TRUE(ImageFromFile(file, read, error)) << error;
    const DocumentImage& a = read.Doc;
    const DocumentImage& b = source.Doc;
    // The lengths must agree before memcmp runs, as one length is used for both texts. Each text
    // is found through its own TextStart, so the two may start at different places in their
    // segments.
    ASSERT_EQ(a.DocumentLength, b.DocumentLength);
    EXPECT_EQ(std::memcmp(a.Segment + a.TextStart, b.Segment + b.TextStart, a.DocumentLength), 0);
    EXPECT_EQ(read.Settings.TextAttribute, source.Settings.TextAttribute);
    EXPECT_EQ(std::memcmp(read.Settings.HeaderLine, source.Settings.HeaderLine, HeaderLineSize), 0);
    EXPECT_EQ(std::memcmp(read.Settings.StatusLine, source.Settings.StatusLine, StatusLineSize), 0);
}

// One row for each processor a Windows file can be built for. Stub is a function, called when a
// test needs the bytes, and Machine is the value the PE header must name.
struct CpuCase {
    const char* Name;
    WindowsCpu Cpu;
    windows::EmbeddedBytes (*Stub)();
    uint16_t Machine;
};
const CpuCase Cpus[] = {
    {"x86-64", WindowsCpu::X86_64, windows::X86_64Stub, 0x8664},
    {"i686", WindowsCpu::I686, windows::I686Stub, 0x014C},
};

TEST(WindowsExecutable, StubsAreSmallConsoleProgramsOfTheirMachine) {
    for (const CpuCase& c : Cpus) {
        SCOPED_TRACE(c.Name);
        const windows::EmbeddedBytes stub = c.Stub();
        EXPECT_LE(stub.Size, LargestStub);
        const std::vector<uint8_t> bytes(stub.Data, stub.Data + stub.Size);
        EXPECT_EQ(PeLayoutFault(bytes), "");
        // Position 0 stands for no PE header found, so the test stops there before it reads fields
        // relative to it.
        const uint32_t pe = windows::PeHeaderPosition(bytes.data(), bytes.size());
        ASSERT_NE(pe, 0u);
        // The four bytes of the PE signature come first; Machine is the first field of the file
        // header behind them.
        EXPECT_EQ(windows::Read16(bytes.data() + pe + 4), c.Machine);
        // 24 is the 4-byte signature plus the 20-byte file header, which leads to the optional
        // header. Subsystem lies 68 bytes into that in the 32-bit and the 64-bit format alike, so
        // one offset serves both stubs.
        EXPECT_EQ(windows::Read16(bytes.data() + pe + 24 + 68), 3);  // Subsystem: Windows console
    }
}

TEST(WindowsExecutable, EveryBuiltFileKeepsThePeLayoutAndCarriesTheDocument) {
    const LoadedDocument document = Source(Text);
    for (const CpuCase& c : Cpus) {
        SCOPED_TRACE(c.Name);
        const std::vector<uint8_t> windowsFile = WindowsFile(c.Cpu, document);
        const std::vector<uint8_t> both = DosWindowsFile(c.Cpu, document);
        const std::vector<uint8_t> signedFile = testing::Signed(windowsFile);
        // The same two checks run on the plain, the combined and the signed file: adding a
        // document, a DOS part or a certificate table must neither break the layout nor change
        // what is read.
        for (const std::vector<uint8_t>* file : {&windowsFile, &both, &signedFile}) {
            EXPECT_EQ(PeLayoutFault(*file), "");
            ExpectSameDocument(*file, document);
        }
    }
}

TEST(WindowsExecutable, TheDosPartOfTheOneFileIsTheDosFileButForItsPeOffset) {
    const LoadedDocument document = Source(Text);
    const std::vector<uint8_t> dos = DosFile(document);
    const std::vector<uint8_t> both = DosWindowsFile(WindowsCpu::I686, document);
    ASSERT_GT(both.size(), dos.size());
    // Cuts the combined file to the length of the DOS file, so that what remains can be compared
    // with it as a whole.
    std::vector<uint8_t> front(both.begin(), both.begin() + static_cast<long>(dos.size()));
    const uint32_t pe = testing::Word32(front, windows::LfanewPosition);
    // The PE header must start at or behind the end of the DOS file, or it would overwrite DOS
    // bytes, and on a multiple of 8 as the PE format asks.
    EXPECT_GE(pe, dos.size());
    EXPECT_EQ(pe % 8, 0u);
    // The offset of the PE header is the one field allowed to differ. With it set to 0 the
    // comparison also demands that the DOS file itself holds 0 there.
    testing::SetWord32(front, windows::LfanewPosition, 0);
    EXPECT_EQ(front, dos);
    // The PE half holds no second copy of the text: it reads the DOS image.
    EXPECT_LT(both.size(), dos.size() + windows::I686Stub().Size + 4096);
}

// Each fault a loader refuses, made in a good file, must be found.
TEST(WindowsExecutable, LayoutCheckFindsWhatALoaderRefuses) {
    const std::vector<uint8_t> good = WindowsFile(WindowsCpu::X86_64, Source(Text));
    const uint32_t pe = windows::PeHeaderPosition(good.data(), good.size());
    // The section table follows the optional header, whose size is stored at pe + 20: 4 bytes of
    // signature and 16 into the file header.
    const size_t optional = pe + 24, sections = optional + windows::Read16(good.data() + pe + 20);
    // Expected is a part of the message the layout check must give. The lambdas capture nothing,
    // as they are kept as plain function pointers, so the two header offsets are passed in.
    struct Breakage {
        const char* Expected;
        void (*Break)(std::vector<uint8_t>& file, size_t optional, size_t sections);
    };
    // From a section header, 12 is its virtual address and 16 its size in the file; from the
    // optional header, 36 is the file alignment, 56 SizeOfImage and 60 SizeOfHeaders. Doubling the
    // first section's address leaves a gap behind the headers, and 300 is no power of two.
    const Breakage breakages[] = {
        {"not right behind", [](std::vector<uint8_t>& f, size_t, size_t s) { testing::SetWord32(f, s + 12, testing::Word32(f, s + 12) * 2); }},
        {"file alignment", [](std::vector<uint8_t>& f, size_t o, size_t) { testing::SetWord32(f, o + 36, 300); }},
        {"SizeOfHeaders", [](std::vector<uint8_t>& f, size_t o, size_t) { testing::SetWord32(f, o + 60, 0x100); }},
        {"SizeOfImage", [](std::vector<uint8_t>& f, size_t o, size_t) { testing::SetWord32(f, o + 56, testing::Word32(f, o + 56) + 0x1000); }},
        {"outside the file", [](std::vector<uint8_t>& f, size_t, size_t s) { testing::SetWord32(f, s + 16, 0x100000); }},
        {"checksum", [](std::vector<uint8_t>& f, size_t, size_t) { f.back() ^= 1; }},
    };
    for (const Breakage& b : breakages) {
        // Each breakage gets a fresh copy, so that the faults do not add up and hide one another.
        std::vector<uint8_t> file = good;
        b.Break(file, optional, sections);
        // The checksum is made right again after a change to the headers, so that the layout fault
        // is the only one left to find. The checksum case skips this, since it would undo the very
        // fault it makes.
        if (std::string(b.Expected) != "checksum") testing::SetChecksum(file);
        EXPECT_NE(PeLayoutFault(file).find(b.Expected), std::string::npos)
            << b.Expected << ": " << PeLayoutFault(file);
    }
}

TEST(WindowsExecutable, ADamagedDocumentIsRefusedWithTheReason) {
    std::vector<uint8_t> file = WindowsFile(WindowsCpu::X86_64, Source(Text));
    // Flipping all eight bits makes the byte differ whatever its value was.
    file[file.size() - 40] ^= 0xFF;  // a byte of the text
    LoadedDocument read;
    std::string error;
    // The damaged file is still recognised as one with a document; it is the reading that refuses
    // it. That lets the reader hear the reason instead of having the file taken for something
    // else.
    EXPECT_TRUE(LooksLikeImage(file));
    EXPECT_FALSE(ImageFromFile(file, read, error));
    EXPECT_NE(error.find("checksum does not match"), std::string::npos) << error;
    // A stub with no document behind it must not be read as one either.
    const std::vector<uint8_t> stub(windows::X86_64Stub().Data, windows::X86_64Stub().Data + windows::X86_64Stub().Size);
    EXPECT_FALSE(ImageFromFile(stub, read, error));
}

// A signature covers every byte in front of its certificate table and none in
// it or behind it: in a signed file the document is read only where it ends
// at the table, and a file with one anywhere else is refused with the reason.
void ExpectRefused(const std::vector<uint8_t>& file, const char* reason, const char* what) {
    LoadedDocument read;
    std::string error;
    EXPECT_TRUE(LooksLikeImage(file)) << what;
    EXPECT_FALSE(ImageFromFile(file, read, error)) << what;
    EXPECT_NE(error.find(reason), std::string::npos) << what << ": " << error;
}

// Part of the reader's message, matched by the tests here and in the output of the tool's
// commands, so a new wording there needs the same change here.
constexpr const char* OutsideSignature = "in or behind its signature's certificate table";
// Differs from Text in length and content, and its words "Another text" show in a command's output
// whether this document was displayed.
const std::string OtherText = testing::NumberedLines(30) + "Another text ~/X{echo run by the graft}\n";

// Each command of the tool that reads a document refuses the file at path,
// saying why, and shows nothing of the other text.
void ExpectEveryReaderRefuses(const testing::ScratchFolder& folder, const std::string& path, const std::string& why) {
    const std::string screenshot = "screenshot -o '" + folder.Path("out.png") + "'";
    for (const std::string command : {"view", "extract", "check", "simulate", screenshot.c_str()}) {
        SCOPED_TRACE(command);
        int status = 0;
        const std::string out = testing::CommandOutput(
            std::string(SELFSHOW_BINARY) + " " + command + " '" + path + "' </dev/null 2>&1", status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << out;
        EXPECT_NE(out.find(why), std::string::npos) << out;
        EXPECT_EQ(out.find("Another text"), std::string::npos) << out;
    }
}

struct SignedKind {
    const char* Name;
    std::vector<uint8_t> (*Make)(WindowsCpu cpu, const LoadedDocument& document);
};
// Signing puts a table at the end of either kind of file, so the rule about where the document
// ends must hold for both.
const SignedKind SignedKinds[] = {{"windows", WindowsFile}, {"dos+windows", DosWindowsFile}};

TEST(WindowsExecutable, SigningWithOsslsigncodeCoversTheDocumentAndAGraftIsRefused) {
    testing::ScratchFolder folder;
    const testing::TestSigner signer(folder.Dir());
    // Without a working signer nothing below can be judged, so the test ends here with the
    // signer's own message.
    ASSERT_EQ(signer.Error(), "");
    const LoadedDocument document = Source(Text);
    const std::vector<uint8_t> graft = testing::AppendedPayload(WindowsFile(WindowsCpu::X86_64, Source(OtherText)));
    // An empty graft would change nothing, and the checks for a refusal would then have nothing to
    // refuse.
    ASSERT_FALSE(graft.empty());
    for (const CpuCase& c : Cpus)
        for (const SignedKind& kind : SignedKinds) {
            SCOPED_TRACE(std::string(c.Name) + " " + kind.Name);
            std::vector<uint8_t> signedFile;
            std::string error, report;
            ASSERT_TRUE(signer.Sign(kind.Make(c.Cpu, document), signedFile, error)) << error;
            EXPECT_EQ(PeLayoutFault(signedFile), "");
            ExpectSameDocument(signedFile, document);
            const std::vector<uint8_t> grafted = testing::GraftIntoCertificateTable(signedFile, graft);
            // The grafted file must still verify and keep its layout. Otherwise the refusal below
            // could come from a broken file and would not show that the reader checks the position
            // of the document itself.
            EXPECT_TRUE(signer.Verifies(grafted, report)) << "the graft must leave the signature good:\n" << report;
            EXPECT_EQ(PeLayoutFault(grafted), "");
            ExpectRefused(grafted, OutsideSignature, "grafted");
        }
}

// Each place a document may sit in a signed file, in a file signed with a
// made-up table (the reader reads no certificate).
TEST(WindowsExecutable, ASignedFileIsReadOnlyInFrontOfItsCertificateTable) {
    const LoadedDocument document = Source(Text);
    const std::vector<uint8_t> other = testing::AppendedPayload(WindowsFile(WindowsCpu::X86_64, Source(OtherText)));
    // Change takes the signed file by value, so each case edits its own copy and returns it.
    struct Case {
        const char* Name;
        const char* Reason;  // nullptr: the genuine document is read
        std::vector<uint8_t> (*Change)(std::vector<uint8_t> signedFile, const std::vector<uint8_t>& other);
    };
    const Case cases[] = {
        {"untouched", nullptr, [](std::vector<uint8_t> f, const std::vector<uint8_t>&) { return f; }},
        {"grafted into the table", OutsideSignature,
         [](std::vector<uint8_t> f, const std::vector<uint8_t>& o) { return testing::GraftIntoCertificateTable(f, o); }},
        {"appended behind the table", OutsideSignature,
         [](std::vector<uint8_t> f, const std::vector<uint8_t>& o) {
             // The second document lands behind the table. The checksum is then set for the longer
             // file, which leaves the document's position as the difference that counts.
             f.insert(f.end(), o.begin(), o.end());
             testing::SetChecksum(f);
             return f;
         }},
        {"table outside the file", "certificate table outside the file",
         [](std::vector<uint8_t> f, const std::vector<uint8_t>&) {
             // The directory entry holds the table's position in its first four bytes and its size
             // in the next four. Eight more bytes of size make the table reach past the end of the
             // file.
             const size_t entry = testing::SecurityEntry(f);
             testing::SetWord32(f, entry + 4, testing::Word32(f, entry + 4) + 8);
             testing::SetChecksum(f);
             return f;
         }},
    };
    for (const SignedKind& kind : SignedKinds)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.Name) + ": " + c.Name);
            // The change comes after signing, so the table is already in place when the other
            // document is added.
            const std::vector<uint8_t> file = c.Change(testing::Signed(kind.Make(WindowsCpu::X86_64, document)), other);
            if (c.Reason) ExpectRefused(file, c.Reason, c.Name);
            else ExpectSameDocument(file, document);
        }
}

// Signing pads with 7 zero bytes at most: a document further in front of the
// table is refused, and the message says that, not that the file is none.
TEST(WindowsExecutable, MoreZeroBytesThanSigningPadsWithAreTold) {
    for (const size_t zeros : {size_t{8}, size_t{100}}) {
        std::vector<uint8_t> file = WindowsFile(WindowsCpu::X86_64, Source(Text));
        file.insert(file.end(), zeros, 0);
        ExpectRefused(testing::Signed(file), "more zero bytes lie between its document and its signature's certificate table",
                      "zeros in front of the table");
    }
}

// Every command that reads a document reads it through the same rule.
TEST(WindowsExecutable, EveryReaderOfTheToolRefusesAGraftedSignedFile) {
    testing::ScratchFolder folder;
    const std::vector<uint8_t> signedFile = testing::Signed(WindowsFile(WindowsCpu::X86_64, Source(Text)));
    const std::string path = folder.Path("grafted.exe");
    testing::WriteBytes(path, testing::GraftIntoCertificateTable(
                                  signedFile, testing::AppendedPayload(WindowsFile(WindowsCpu::X86_64, Source(OtherText)))));
    ExpectEveryReaderRefuses(folder, path, OutsideSignature);
}

// A dos+windows file carries its document once, in the DOS image. A payload
// behind the Windows viewer too is refused by every reader of the tool
// unless it is the same document, since DOS would show the image's.
TEST(WindowsExecutable, ADosWindowsFileWithTwoDocumentsIsRefused) {
    testing::ScratchFolder folder;
    const LoadedDocument document = Source(Text);
    const std::vector<uint8_t> file = DosWindowsFile(WindowsCpu::I686, document);
    std::vector<uint8_t> same = file, two = file;
    const std::vector<uint8_t> itsOwn = testing::AppendedPayload(WindowsFile(WindowsCpu::X86_64, document));
    const std::vector<uint8_t> another = testing::AppendedPayload(WindowsFile(WindowsCpu::X86_64, Source(OtherText)));
    same.insert(same.end(), itsOwn.begin(), itsOwn.end());
    two.insert(two.end(), another.begin(), another.end());
    ExpectSameDocument(same, document);
    ExpectRefused(two, "its DOS image and the document behind its Windows viewer differ", "two documents");
    const std::string path = folder.Path("TWO.EXE");
    testing::WriteBytes(path, two);
    ExpectEveryReaderRefuses(folder, path, "DOS would show one and Windows another");
}

// Every key a script can name reaches the viewer as itself through the console.
TEST(WindowsConsoleKeys, EveryScriptKeyComesThroughTheConsoleAsItself) {
    std::string script = "Esc Enter Tab Backspace Space Up Down Left Right Home End PgUp PgDn Ins Del F11 F12 "
                         "Ctrl-[ Ctrl-Backspace KP0 KP1 KP2 KP3 KP4 KP5 KP6 KP7 KP8 KP9 KP. k:00:82 k:00:DB k:0F:00 "
                         "\"aZ09 !@#$%^&*()_+-=[]{};':\\\",./<>?\\\\|`~\"";
    // F1 to F10 each plain and with three modifiers, 40 keys in all; F11 and F12 appear only
    // plain, in the list above.
    for (int n = 1; n <= 10; ++n)
        for (const char* prefix : {"", "Shift-", "Ctrl-", "Alt-"}) script += std::string(" ") + prefix + "F" + std::to_string(n);
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        script += std::string(" Ctrl-") + letter + " Alt-" + letter;
    std::vector<ScriptKey> keys;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(script, keys, error)) << error;
    for (const ScriptKey& k : keys) {
        // Each key goes to a console event and back. Both steps are ASSERTs, so a key that was
        // never filled in is not compared.
        windows::ConsoleKeyEvent event{};
        Key back{};
        ASSERT_TRUE(windows::ConsoleEventForKey(k.Pressed, event)) << int(k.Pressed.Scan) << "/" << int(k.Pressed.Char);
        ASSERT_TRUE(windows::PcKeyFromConsole(event, back)) << int(k.Pressed.Scan) << "/" << int(k.Pressed.Char);
        EXPECT_EQ(back.Scan, k.Pressed.Scan) << "char " << int(k.Pressed.Char);
        EXPECT_EQ(back.Char, k.Pressed.Char) << "scan " << int(k.Pressed.Scan);
    }
}

TEST(WindowsConsoleKeys, AltAndKeypadDigitsGiveTheirCharacterWithScanCodeZero) {
    Key key{};
    // The character arrives as UTF-16 and leaves in code page 437, where U+00E9 is 0x82. The euro
    // sign has no place in that code page and 0 is no character, so both are turned down below.
    ASSERT_TRUE(windows::PcKeyFromAltComposition(u'\u00E9', key));
    EXPECT_EQ(key.Scan, 0);
    EXPECT_EQ(key.Char, 0x82);
    ASSERT_TRUE(windows::PcKeyFromAltComposition(u'A', key));
    EXPECT_EQ(key.Char, 'A');
    EXPECT_FALSE(windows::PcKeyFromAltComposition(u'\u20AC', key));
    EXPECT_FALSE(windows::PcKeyFromAltComposition(0, key));
}

// What a real console sends that no script names: modifier keys alone give
// nothing, AltGr types its character, a key outside code page 437 gives nothing.
TEST(WindowsConsoleKeys, PressesWithoutAPcKey) {
    // Expected counts only where Gives is true; in the other cases the key is not looked at.
    struct Case {
        windows::ConsoleKeyEvent Event;
        bool Gives;
        Key Expected;
    };
    // The first four are Shift, Ctrl, Alt and Caps Lock alone. AltGr arrives as right Alt with
    // left Ctrl: the Q key typing @ must give scan code 0x03, that of the 2 key which carries @ on
    // a US keyboard, not the code of Q. Ctrl with the left arrow has no character and is known by
    // scan code 0x73.
    const Case cases[] = {
        {{0x10, 0, windows::ShiftPressed}, false, {}},
        {{0x11, 0, windows::LeftCtrlPressed}, false, {}},
        {{0x12, 0, windows::LeftAltPressed}, false, {}},
        {{0x14, 0, 0}, false, {}},
        {{0x51, u'@', windows::RightAltPressed | windows::LeftCtrlPressed}, true, {0x03, '@'}},
        {{0x00, u'\u20AC', 0}, false, {}},
        {{0x25, 0, windows::LeftCtrlPressed | windows::EnhancedKey}, true, {0x73, 0}},
        {{0x61, u'1', windows::LeftAltPressed}, false, {}},  // Alt and keypad 1: part of a composed character
    };
    for (const Case& c : cases) {
        Key key{};
        EXPECT_EQ(windows::PcKeyFromConsole(c.Event, key), c.Gives) << c.Event.VirtualKey;
        if (c.Gives) {
            EXPECT_EQ(key.Scan, c.Expected.Scan);
            EXPECT_EQ(key.Char, c.Expected.Char);
        }
    }
}

// The console gets the smallest rectangle around what changed, nothing when nothing did.
TEST(WindowsConsoleCells, TheRectangleHoldsEveryChangedCellAndNoMore) {
    // Cell counts through the screen row by row, 80 to a row: 5 * 80 + 7 is row 5, column 7.
    struct Change {
        uint16_t Cell;
        bool Attribute;  // the attribute changes, else the character
    };
    // Valid false means that what the console shows is not known, so all rows from FirstRow down
    // must be sent even when no cell differs.
    struct Case {
        const char* Name;
        std::vector<Change> Changes;
        bool Valid;
        windows::CellRectangle Expected;
        uint8_t FirstRow = 0;  // 1: a console of 24 rows, the title row in its title
    };
    // Expected lists Empty, Top, Left, Bottom and Right, with the last row and column included.
    // For the two corners, row 1 column 70 and row 3 column 2 give rows 1 to 3 and columns 2 to
    // 70: the left edge comes from the lower change and the right edge from the upper one.
    const Case cases[] = {
        {"nothing", {}, true, {true, 0, 0, 0, 0}},
        {"one character", {{5 * 80 + 7, false}}, true, {false, 5, 7, 5, 7}},
        {"one attribute", {{24 * 80 + 79, true}}, true, {false, 24, 79, 24, 79}},
        {"two corners", {{1 * 80 + 70, false}, {3 * 80 + 2, true}}, true, {false, 1, 2, 3, 70}},
        {"nothing known", {}, false, {false, 0, 0, 24, 79}},
        {"title row alone, not shown", {{0 * 80 + 9, false}}, true, {true, 0, 0, 0, 0}, 1},
        {"title row and below", {{0 * 80 + 3, false}, {2 * 80 + 40, true}}, true, {false, 2, 40, 2, 40}, 1},
        {"nothing known, below the title row", {}, false, {false, 1, 0, 24, 79}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CellScreen shown{};
        shown.Reset();
        CellScreen now = shown;
        // Flipping one bit makes the cell differ whatever Reset put there, in the attribute or the
        // character but not both, so each is shown to count by itself.
        for (const Change& change : c.Changes)
            (change.Attribute ? now.Cells[change.Cell].Attr : now.Cells[change.Cell].Char) ^= 0x40;
        const windows::CellRectangle r = windows::ChangedRectangle(now.Cells, shown.Cells, c.Valid, c.FirstRow);
        EXPECT_EQ(r.Empty, c.Expected.Empty);
        // An empty rectangle has no edges worth comparing.
        if (r.Empty) continue;
        EXPECT_EQ(r.Top, c.Expected.Top);
        EXPECT_EQ(r.Left, c.Expected.Left);
        EXPECT_EQ(r.Bottom, c.Expected.Bottom);
        EXPECT_EQ(r.Right, c.Expected.Right);
    }
}

}  // namespace
}  // namespace selfshow
