// What the terminal sends for a key, and the PC key pair the decoder makes of it.
#include <gtest/gtest.h>

#include <string>

#include "backends/terminal/KeyDecoder.h"

namespace selfshow::terminal {
namespace {

// Feeds DecodeKey the bytes a terminal sends and checks the PC scan code and character it makes of
// them. The table holds whole sequences, each compared for its pair and for the number of bytes
// used; the single tests mostly go through Decode, which lets them say whether more input may
// still come. Nothing is kept between calls: the caller cuts off the Used bytes and passes the
// rest again, as the test with two keys and a q does. The last tests change how bytes above 7Fh
// are read, first without UTF-8, then with a given code page.
struct KeyCase {
    const char* Bytes;
    uint8_t Scan, Char;
    // Entries without a flavour are read as Xterm. It matters where terminals disagree: ESC [ 2 5
    // ~ is 56h under Xterm and 54h under Linux.
    KeyFlavour Flavour = KeyFlavour::Xterm;
};

// Pairs as the simulate key table gives them.
const KeyCase KeyCases[] = {
    {"\x1b[A", 0x48, 0},   {"\x1b[B", 0x50, 0},    {"\x1b[D", 0x4B, 0},    {"\x1b[C", 0x4D, 0},   // xterm arrows
    {"\x1bOA", 0x48, 0},   {"\x1bOD", 0x4B, 0},                                                    // application mode
    {"\x1b[H", 0x47, 0},   {"\x1b[F", 0x4F, 0},    {"\x1bOH", 0x47, 0},    {"\x1bOF", 0x4F, 0},   // xterm Home, End
    {"\x1b[1~", 0x47, 0},  {"\x1b[4~", 0x4F, 0},   {"\x1b[7~", 0x47, 0},   {"\x1b[8~", 0x4F, 0},  // VT220, rxvt
    {"\x1b[5~", 0x49, 0},  {"\x1b[6~", 0x51, 0},   {"\x1b[2~", 0x52, 0},   {"\x1b[3~", 0x53, 0},
    {"\x1bOP", 0x3B, 0},   {"\x1bOS", 0x3E, 0},    {"\x1b[11~", 0x3B, 0},  {"\x1b[15~", 0x3F, 0},
    {"\x1b[17~", 0x40, 0}, {"\x1b[21~", 0x44, 0},  {"\x1b[23~", 0x85, 0},  {"\x1b[24~", 0x86, 0},
    {"\x1b[[A", 0x3B, 0},  {"\x1b[[E", 0x3F, 0},                                                  // Linux console F1, F5
    {"\x1b[1;2P", 0x54, 0}, {"\x1b[1;5P", 0x5E, 0}, {"\x1b[1;3P", 0x68, 0},                       // Shift/Ctrl/Alt-F1
    {"\x1b[21;2~", 0x5D, 0}, {"\x1b[21;5~", 0x67, 0}, {"\x1b[21;3~", 0x71, 0},                    // ... F10
    {"\x1b[24;2~", 0x88, 0}, {"\x1b[23;5~", 0x89, 0},                                              // Shift-F12, Ctrl-F11
    {"\x1b[25~", 0x56, 0},  {"\x1b[34~", 0x5D, 0},                                                 // VT220 F13, F20
    {"\x1b[25~", 0x54, 0, KeyFlavour::Linux}, {"\x1b[34~", 0x5B, 0, KeyFlavour::Linux},           // Linux Shift-F1, -F8
    {"\x1b[11^", 0x5E, 0},  {"\x1b[11$", 0x54, 0},                                                 // rxvt Ctrl-F1, Shift-F1
    {"\x1b[1;2A", 0x48, 0}, {"\x1b[1;5A", 0x8D, 0}, {"\x1b[a", 0x48, 0},                          // modified arrows
    {"\x1bOw", 0x47, '7'},  {"\x1bOp", 0x52, '0'},  {"\x1bOn", 0x53, '.'},                          // keypad, NumLock on
    {"\x1b[Z", 0x0F, 0},                                                                             // Shift-Tab
    {"\x1b" "a", 0x1E, 0},  {"\x1bT", 0x14, 0},     {"\x1b" "s", 0x1F, 0},  {"\x1b" "1", 0x78, 0}, // Alt-keys
    {"\x01", 0x1E, 0x01},  {"\x13", 0x1F, 0x13},   {"\x14", 0x14, 0x14},   {"\x1a", 0x2C, 0x1A},  // Ctrl-letters
    {"\x0a", 0x24, 0x0A},                                                                          // Ctrl-J
    {"\r", 0x1C, 0x0D},    {"\t", 0x0F, 0x09},     {"\x7f", 0x0E, 0x08},   {"\x08", 0x0E, 0x08},  // Enter Tab BS
    {" ", 0x39, 0x20},     {"s", 0x1F, 's'},       {"S", 0x1F, 'S'},       {"1", 0x02, '1'},
    {"!", 0x02, '!'},      {"~", 0x29, '~'},       {"/", 0x35, '/'},       {"|", 0x2B, '|'},
    {"\xe2\x96\x91", 0, 0xB0}, {"\xc3\xa9", 0, 0x82}, {"\xe2\x86\x91", 0, 0x18},                   // UTF-8 to CP437
};

class DecodesKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DecodesKey, ToItsPcPair) {
    const KeyCase& c = GetParam();
    const std::string bytes = c.Bytes;
    // Complete is false, so an entry must be recognised from its own bytes, without the hint that
    // nothing follows.
    const Decoded d = DecodeKey(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false, c.Flavour, true);
    ASSERT_EQ(d.Status, DecodeStatus::Key);
    EXPECT_EQ(d.Used, bytes.size());
    EXPECT_EQ(d.Pressed.Scan, c.Scan);
    EXPECT_EQ(d.Pressed.Char, c.Char);
}

// With no name function gtest numbers the cases, so a failure gives the index in KeyCases, and an
// entry put in the middle shifts the later numbers.
INSTANTIATE_TEST_SUITE_P(Sequences, DecodesKey, ::testing::ValuesIn(KeyCases));

Decoded Decode(const std::string& bytes, bool complete) {
    return DecodeKey(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), complete, KeyFlavour::Xterm, true);
}

TEST(KeyDecoder, LoneEscWaitsThenIsEsc) {
    // One ESC byte may be the start of an arrow or function key. Until the caller says the input
    // is complete, it cannot be told from the Esc key.
    EXPECT_EQ(Decode("\x1b", false).Status, DecodeStatus::NeedMore);
    const Decoded esc = Decode("\x1b", true);
    ASSERT_EQ(esc.Status, DecodeStatus::Key);
    EXPECT_EQ(esc.Pressed.Scan, 0x01);
    EXPECT_EQ(esc.Pressed.Char, 0x1B);
}

TEST(KeyDecoder, PartialSequencesWaitForTheirRest) {
    // The last entry is the first two bytes of the three-byte character that the table decodes to
    // B0h, so characters wait just as escape sequences do.
    for (const char* partial : {"\x1b[", "\x1b[2", "\x1b[21;", "\x1bO", "\x1b[[", "\xe2\x96"})
        EXPECT_EQ(Decode(partial, false).Status, DecodeStatus::NeedMore) << partial;
}

TEST(KeyDecoder, KeysFollowingEachOtherAreTakenOneByOne) {
    const std::string bytes = "\x1b[6~\x1b[Bq";
    const Decoded first = Decode(bytes, false);
    // ESC [ 6 ~ is four bytes. Cutting them off leaves ESC [ B q, of which the next call takes
    // three and leaves the q.
    EXPECT_EQ(first.Used, 4);
    EXPECT_EQ(first.Pressed.Scan, 0x51);
    const Decoded second = Decode(bytes.substr(4), false);
    EXPECT_EQ(second.Used, 3);
    EXPECT_EQ(second.Pressed.Scan, 0x50);
}

TEST(KeyDecoder, EscBeforeEscIsEscOnItsOwn) {
    const Decoded d = Decode("\x1b\x1b[A", false);
    ASSERT_EQ(d.Status, DecodeStatus::Key);
    // Only the first ESC is used up, although complete is false. The remaining ESC [ A is still
    // there to be read as the Up arrow.
    EXPECT_EQ(d.Used, 1);
    EXPECT_EQ(d.Pressed.Scan, 0x01);
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
    // 80h: a UTF-8 continuation byte with no lead byte before it.
    for (const char* unknown : {"\x1b[99~", "\x1b[200~", "\x1b[?1;2c", "\x1bOz", "\xe2\x82\xac", "\x80"}) {
        const Decoded d = Decode(unknown, false);
        EXPECT_EQ(d.Status, DecodeStatus::Dropped) << unknown;
        // The whole length must be used. If only the ESC of ESC [ 9 9 ~ were dropped, the rest
        // would come in as typed characters.
        EXPECT_EQ(d.Used, std::string(unknown).size()) << unknown;
    }
}

TEST(KeyDecoder, BytesBeyondAsciiPassAsTheyAreWithoutUtf8) {
    const uint8_t byte = 0xB0;
    // The last argument turns UTF-8 off. With it on, a lone B0h would be a continuation byte
    // without a lead, like the 80h dropped above.
    const Decoded d = DecodeKey(&byte, 1, false, KeyFlavour::Xterm, false);
    ASSERT_EQ(d.Status, DecodeStatus::Key);
    EXPECT_EQ(d.Pressed.Char, 0xB0);
}

// A letter typed in UTF-8 is the byte of the document's code page that
// shows it; a letter the code page lacks is no key.
TEST(KeyDecoder, Utf8LettersAreTheDocumentsCodePageBytes) {
    struct LetterCase {
        uint16_t Number;
        const char* Typed;
        // An int, so that -1 can stand beside the byte values 0 to 255.
        int Byte;  // -1: dropped
    } const cases[] = {
        {866, "ж", 0xA6}, {866, "Ё", 0xF0}, {737, "ς", 0xAA}, {737, "Ά", 0xEA}, {850, "É", 0x90},
        {857, "ğ", 0xA7}, {857, "ı", 0x8D}, {437, "é", 0x82}, {437, "ж", -1}, {850, "ж", -1},
    };
    for (const LetterCase& c : cases) {
        CodePage page{};
        ASSERT_TRUE(FindCodePage(c.Number, page));
        const std::string typed = c.Typed;
        // The letter ж is two bytes in UTF-8: page 866 turns them into A6h, page 437 has no such
        // letter. Used is 2 both times, so a dropped letter leaves no half behind.
        const Decoded d = DecodeKey(reinterpret_cast<const uint8_t*>(typed.data()), typed.size(), false, KeyFlavour::Xterm,
                                    true, page);
        EXPECT_EQ(d.Used, typed.size()) << c.Number << " " << c.Typed;
        if (c.Byte < 0) {
            EXPECT_EQ(d.Status, DecodeStatus::Dropped) << c.Number << " " << c.Typed;
            continue;
        }
        ASSERT_EQ(d.Status, DecodeStatus::Key) << c.Number << " " << c.Typed;
        EXPECT_EQ(d.Pressed.Char, c.Byte) << c.Number << " " << c.Typed;
        // Scan is 0 because a character found through the code page names no key on the PC
        // keyboard.
        EXPECT_EQ(d.Pressed.Scan, 0) << c.Number << " " << c.Typed;
    }
}

}  // namespace
}  // namespace selfshow::terminal
