#include "tool/sources/Encoding.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include "tool/common/Hex.h"
#include "tool/sources/Glyphs.h"

namespace selfshow {

namespace {

// One UTF-8 sequence at i; false when malformed.
bool NextCodePoint(const std::vector<uint8_t>& s, size_t& i, char32_t& cp) {
    const uint8_t b = s[i];
    int extra = 0;
    if (b < 0x80) {
        cp = b;
    } else if ((b & 0xE0) == 0xC0) {
        cp = b & 0x1F;
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        cp = b & 0x0F;
        extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        cp = b & 0x07;
        extra = 3;
    } else {
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (s[i + k] & 0xC0) != 0x80) return false;
        cp = cp << 6 | (s[i + k] & 0x3F);
    }
    static constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < Smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
    return true;
}

}  // namespace

bool IsUtf8BeyondAscii(const std::vector<uint8_t>& s) {
    bool beyond = false;
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        if (!NextCodePoint(s, i, cp)) return false;
        beyond = beyond || cp >= 0x80;
    }
    return beyond;
}

bool LooksLikeUtf8(const std::vector<uint8_t>& bytes) {
    bool beyond = false;
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        if (!NextCodePoint(bytes, i, cp)) return false;
        if (cp < 0x80) continue;
        beyond = true;
        if (cp >= 0x800 || (cp >= 0xA0 && cp < 0x100)) continue;
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(static_cast<UChar32>(cp), &status);
        const bool letter = u_isalpha(static_cast<UChar32>(cp)) &&
                            (script == USCRIPT_LATIN || script == USCRIPT_GREEK || script == USCRIPT_CYRILLIC);
        if (!letter) return false;
    }
    return beyond;
}

bool NextUtf8(const std::vector<uint8_t>& bytes, size_t& i, char32_t& codePoint) {
    return NextCodePoint(bytes, i, codePoint);
}

namespace {

// What authors usually write instead of characters the PC cannot show.
struct Replacement {
    char32_t CodePoint;
    const char* Plain;  // empty: the character is better left out
    const char* Why;    // said with an empty Plain, or nullptr
};

constexpr Replacement Replacements[] = {
    {0x2014, "-", nullptr},   {0x2013, "-", nullptr},     {0x2212, "-", nullptr},    {0x2010, "-", nullptr},
    {0x2011, "-", nullptr},   {0x201C, "\"", nullptr},   {0x201D, "\"", nullptr},  {0x201E, "\"", nullptr},
    {0x2018, "'", nullptr},   {0x2019, "'", nullptr},     {0x201A, "'", nullptr},    {0x2026, "...", nullptr},
    {0x20AC, "EUR", nullptr}, {0x2122, "(TM)", nullptr},  {0x00A9, "(C)", nullptr},  {0x00AE, "(R)", nullptr},
    {0x2022, "*", nullptr},   {0x00D7, "x", nullptr},     {0x2192, "->", nullptr},   {0x2190, "<-", nullptr},
    {0x200B, "", "it is a zero-width space"}, {0xFEFF, "", nullptr},
};

const Replacement* ReplacementOf(char32_t cp) {
    for (const Replacement& r : Replacements)
        if (r.CodePoint == cp) return &r;
    return nullptr;
}

// A character whose byte in the code page is a CR or an LF (◙ and ♪ at 0Ah
// and 0Dh, the PC's glyphs for them) cannot be stored: the byte would end
// the line there. It has no form, as a character the code page lacks.
bool IsLineEndGlyph(char32_t cp, uint8_t byte) { return cp != byte && (byte == '\r' || byte == '\n'); }

// The code page's bytes for a code point, or false.
bool InPage(const CodePage& page, char32_t cp, std::vector<uint8_t>& out) {
    uint8_t byte = 0;
    if (!page.ByteOf(cp, byte) || IsLineEndGlyph(cp, byte)) return false;
    out.push_back(byte);
    return true;
}

bool IsPictograph(char32_t cp) {
    const auto c = static_cast<UChar32>(cp);
    return u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC) || u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION) ||
           u_hasBinaryProperty(c, UCHAR_REGIONAL_INDICATOR);
}

// Whether a character has no form anywhere: a control, a private-use or
// unassigned one, a lone surrogate.
bool IsFormless(char32_t cp) {
    const int8_t type = u_charType(static_cast<UChar32>(cp));
    return type == U_CONTROL_CHAR || type == U_PRIVATE_USE_CHAR || type == U_UNASSIGNED || type == U_SURROGATE;
}

bool IsMark(UChar32 c) {
    const int8_t type = u_charType(c);
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

UScriptCode ScriptOf(char32_t cp) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(cp), &status);
    return U_SUCCESS(status) ? script : USCRIPT_COMMON;
}

// Whether the code page writes a script, not only a few of its letters as
// signs (code page 437's Greek ones are mathematics'): it has a whole
// alphabet's worth of them. Latin and the signs common to all count always.
bool WritesScript(const CodePage& page, UScriptCode script) {
    if (script == USCRIPT_LATIN || script == USCRIPT_COMMON || script == USCRIPT_INHERITED) return true;
    // Asked for each letter of a word: counted once for each code page and script.
    static std::map<std::pair<uint16_t, int>, bool> counted;
    const auto key = std::make_pair(page.Number, static_cast<int>(script));
    if (const auto found = counted.find(key); found != counted.end()) return found->second;
    constexpr int Alphabet = 24;
    int letters = 0;
    for (int b = 0x80; b < 0x100; ++b) {
        const char16_t glyph = page.UpperHalf[b - 0x80];
        letters += glyph && u_isalpha(glyph) && ScriptOf(glyph) == script;
    }
    return counted[key] = letters >= Alphabet;
}

// A letter the code page has, but of a script it does not write.
bool IsStrayLetter(const CodePage& page, char32_t cp) {
    return u_isalpha(static_cast<UChar32>(cp)) && !WritesScript(page, ScriptOf(cp));
}

// A decomposition of the character with its marks left out, in the code
// page's bytes: the base letter of an accented letter (canonical), the plain
// letters of a ligature or a full-width letter (compatibility). False unless
// the code page has every character left.
bool Decomposed(const CodePage& page, char32_t cp, bool compatibility, std::vector<uint8_t>& out, bool& hadMarks) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer =
        compatibility ? icu::Normalizer2::getNFKDInstance(status) : icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString parts;
    if (U_FAILURE(status) || !normalizer->getDecomposition(static_cast<UChar32>(cp), parts)) return false;
    std::vector<uint8_t> bytes;
    hadMarks = false;
    for (int32_t i = 0; i < parts.length(); i = parts.moveIndex32(i, 1)) {
        const UChar32 c = parts.char32At(i);
        if (IsMark(c)) {
            hadMarks = true;
            continue;
        }
        if (!InPage(page, static_cast<char32_t>(c), bytes)) return false;
    }
    if (bytes.empty()) return false;
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

// A transliterator made once: making one reads ICU's rules, which takes long.
icu::Transliterator* TransliteratorOf(const char* id) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Transliterator* made = icu::Transliterator::createInstance(id, UTRANS_FORWARD, status);
    if (U_FAILURE(status)) {
        delete made;
        return nullptr;
    }
    return made;
}

icu::Transliterator* ToLatin() {
    static const std::unique_ptr<icu::Transliterator> latin(TransliteratorOf("Any-Latin"));
    return latin.get();
}

icu::Transliterator* ToAscii() {
    static const std::unique_ptr<icu::Transliterator> ascii(TransliteratorOf("Latin-ASCII"));
    return ascii.get();
}

// Latin text in the code page's bytes: each character as it is, without its
// accent, or in ASCII; false when a character has none of these, which is
// then left out.
bool LatinInPage(const CodePage& page, const icu::UnicodeString& latin, std::vector<uint8_t>& out) {
    bool whole = true;
    for (int32_t i = 0; i < latin.length(); i = latin.moveIndex32(i, 1)) {
        const UChar32 c = latin.char32At(i);
        const auto cp = static_cast<char32_t>(c);
        bool marks = false;
        if (IsMark(c) || InPage(page, cp, out) || Decomposed(page, cp, false, out, marks) ||
            Decomposed(page, cp, true, out, marks))
            continue;
        icu::UnicodeString ascii(c);
        if (icu::Transliterator* toAscii = ToAscii()) toAscii->transliterate(ascii);
        std::vector<uint8_t> bytes;
        bool all = ascii != icu::UnicodeString(c);
        for (int32_t k = 0; all && k < ascii.length(); k = ascii.moveIndex32(k, 1))
            all = InPage(page, static_cast<char32_t>(ascii.char32At(k)), bytes);
        if (all) out.insert(out.end(), bytes.begin(), bytes.end());
        whole = whole && all;
    }
    return whole;
}

// A run of characters of other scripts, transliterated together (a
// transliteration reads a word: Korean syllables join, Chinese ones are
// spaced); false when it gives nothing the code page has.
bool Transliterate(const CodePage& page, const std::vector<char32_t>& run, std::vector<uint8_t>& out) {
    icu::Transliterator* toLatin = ToLatin();
    if (!toLatin) return false;
    icu::UnicodeString text;
    for (char32_t cp : run) text.append(static_cast<UChar32>(cp));
    toLatin->transliterate(text);  // Latin letters stay, for LatinInPage to spell in ASCII (ı, ł, ø, ß)
    std::vector<uint8_t> bytes;
    if (!LatinInPage(page, text, bytes) && bytes.empty()) return false;
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

// A form is never a tilde: in a document a tilde starts a code, so a
// character the author wrote as text (a full-width tilde, a swung dash)
// would become a command. Such a form is written as "?".
void WithoutTildes(std::vector<uint8_t>& bytes, size_t from = 0) {
    for (size_t i = from; i < bytes.size(); ++i)
        if (bytes[i] == '~') bytes[i] = '?';
}

// The form of a character the code page lacks, as it is written on its own.
CharacterUse NearestFormOf(const CodePage& page, char32_t cp);

CharacterUse FormOf(const CodePage& page, char32_t cp) {
    // Asked for again with every text and every piece of Markdown, and a
    // transliteration takes ICU long: each made once, up to a bound.
    static std::unordered_map<uint64_t, CharacterUse> made;
    constexpr size_t MostRemembered = 1 << 16;
    const uint64_t key = uint64_t{page.Number} << 32 | cp;
    if (const auto found = made.find(key); found != made.end()) return found->second;
    CharacterUse use = NearestFormOf(page, cp);
    WithoutTildes(use.Written);
    if (made.size() < MostRemembered) made.emplace(key, use);
    return use;
}

CharacterUse NearestFormOf(const CodePage& page, char32_t cp) {
    CharacterUse use;
    use.CodePoint = cp;
    use.Kind = FormKind::Plain;
    if (const Replacement* r = ReplacementOf(cp)) {
        const std::string plain = r->Plain;
        for (char c : plain) use.Written.push_back(static_cast<uint8_t>(c));
        return use;
    }
    use.Kind = FormKind::Symbol;
    const std::u16string_view symbol = SymbolStandIn(cp);
    if (!symbol.empty()) {
        for (char16_t glyph : symbol) use.Written.push_back(DrawGlyph(page, glyph).Byte);
        return use;
    }
    use.Kind = FormKind::LeftOut;
    if (IsPictograph(cp)) return use;
    bool marks = false;
    use.Kind = FormKind::BaseLetter;
    if (WritesScript(page, ScriptOf(cp)) && Decomposed(page, cp, false, use.Written, marks) && marks) return use;
    use.Written.clear();
    use.Kind = FormKind::Plain;
    if (Decomposed(page, cp, true, use.Written, marks) && (!marks || WritesScript(page, ScriptOf(cp)))) {
        if (marks) use.Kind = FormKind::BaseLetter;
        return use;
    }
    use.Written.clear();
    use.Kind = FormKind::Transliterated;
    if (!IsFormless(cp) && Transliterate(page, {cp}, use.Written)) return use;
    use.Written.assign(1, '?');
    use.Kind = FormKind::Unknown;
    return use;
}

// A count in figures as a reader reads them: "2,954".
std::string Figures(size_t count) {
    std::string digits = std::to_string(count);
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

std::string InQuotes(const CodePage& page, const std::vector<uint8_t>& bytes) {
    return "'" + CodePageToUtf8(page, bytes.data(), bytes.size()) + "'";
}

std::string CountPhrase(uint32_t count) {
    return count == 2 ? ", here and once more" : count > 2 ? ", here and " + Figures(count - 1) + " times more" : "";
}

Finding FindingOf(const CharacterUse& use, const CodePage& page) {
    uint8_t byte = 0;
    const bool endsLine = page.ByteOf(use.CodePoint, byte) && IsLineEndGlyph(use.CodePoint, byte);
    const std::string lacks = "character " + DescribeCharacter(use.CodePoint) + " has no code page " +
                              std::to_string(page.Number) + " form" +
                              (endsLine ? " in a document (its byte, " + ByteName(byte) + ", ends a line)" : "") + ": ";
    Severity level = Severity::Info;
    std::string written;
    switch (use.Kind) {
    case FormKind::Plain:
    case FormKind::Symbol: written = use.Written.empty() ? "written as nothing" : "written as " + InQuotes(page, use.Written); break;
    case FormKind::BaseLetter:
        level = Severity::Warning;
        written = "written as " + InQuotes(page, use.Written) + ", without its accent";
        break;
    case FormKind::Transliterated:
        level = Severity::Warning;
        written = "written as " + InQuotes(page, use.Written) + ", its transliteration";
        break;
    case FormKind::LeftOut: written = "an emoji or pictograph, left out"; break;
    case FormKind::Unknown:
        level = Severity::Warning;
        written = "it has none near it either, so it is written as '?'";
        break;
    }
    return Finding{use.Line, use.Column, level, lacks + written + CountPhrase(use.Count)};
}

bool IsLetterUse(const CharacterUse& use) {
    return use.Kind == FormKind::BaseLetter || use.Kind == FormKind::Transliterated;
}

}  // namespace

// Characters that show nothing of their own and go silently with the
// character they dress: variation selectors, the joiner of emoji sequences,
// skin tones, tag characters and the keycap's enclosing square.
bool IsDressing(char32_t cp) {
    return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_VARIATION_SELECTOR) || cp == 0x200D || cp == 0x20E3 ||
           u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_EMOJI_MODIFIER) || (cp >= 0xE0020 && cp <= 0xE007F);
}

CharacterUse FormInPage(const CodePage& page, char32_t codePoint) { return FormOf(page, codePoint); }

std::string DescribeCharacter(char32_t cp) {
    const std::string hex = "U+" + HexDigits(cp, 4);
    if (cp < 0x80 || IsFormless(cp) || IsDressing(cp) || u_charType(static_cast<UChar32>(cp)) == U_FORMAT_CHAR)
        return hex;
    std::string glyph;
    icu::UnicodeString(static_cast<UChar32>(cp)).toUTF8String(glyph);
    return hex + " (" + glyph + ")";
}

std::string ByteName(uint8_t byte) { return HexDigits(byte, 2) + "h"; }

std::string Utf8Of(char16_t glyph) {
    char utf8[3];
    return std::string(utf8, static_cast<size_t>(EncodeUtf8(glyph, utf8)));
}

const char* PlainFormOf(char32_t cp) {
    const Replacement* r = ReplacementOf(cp);
    return r ? r->Plain : nullptr;
}

void CharacterTally::Add(const CharacterUse& use, uint32_t line, uint32_t column) {
    const auto at = std::lower_bound(Index.begin(), Index.end(), std::make_pair(use.CodePoint, size_t{0}));
    if (at != Index.end() && at->first == use.CodePoint) {
        List[at->second].Count += use.Count;
        return;
    }
    Index.insert(at, {use.CodePoint, List.size()});
    List.push_back(use);
    List.back().Line = line;
    List.back().Column = column;
}

const CharacterUse* CharacterTally::Find(char32_t codePoint) const {
    const auto at = std::lower_bound(Index.begin(), Index.end(), std::make_pair(codePoint, size_t{0}));
    return at != Index.end() && at->first == codePoint ? &List[at->second] : nullptr;
}

namespace {

struct PlacedCharacter {
    char32_t CodePoint;
    uint32_t Line, Column;
    bool NotUtf8;  // a byte that is not UTF-8, given as its value
};

std::vector<PlacedCharacter> ReadCharacters(const std::vector<uint8_t>& utf8, const CodePage& page,
                                            std::vector<TextFault>& faults) {
    std::vector<PlacedCharacter> characters;
    characters.reserve(utf8.size());
    uint32_t line = 1, column = 1;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        bool bad = !NextCodePoint(utf8, i, cp);
        if (bad) {
            const std::string number = std::to_string(page.Number);
            faults.push_back(TextFault{line, column,
                                       "byte " + ByteName(utf8[i]) + " is not UTF-8; a text in code page " + number +
                                           " is read with --encoding cp" + number});
            cp = utf8[i++];
        }
        characters.push_back(PlacedCharacter{cp, line, column, bad});
        if (cp == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return characters;
}

// Whether a character the code page lacks reads as part of a word of
// another script, which is transliterated as a whole.
bool Transliterates(const CharacterTally& tally, const PlacedCharacter& c) {
    const CharacterUse* use = tally.Find(c.CodePoint);
    return !c.NotUtf8 && use && use->Kind == FormKind::Transliterated;
}

}  // namespace

void DecodeUtf8(const std::vector<uint8_t>& utf8, const CodePage& page, DecodedText& out) {
    out = DecodedText{};
    const std::vector<PlacedCharacter> characters = ReadCharacters(utf8, page, out.Faults);
    out.Bytes.reserve(characters.size());
    std::vector<size_t> starts(characters.size());  // where each character's bytes begin
    for (size_t i = 0; i < characters.size(); ++i) {
        starts[i] = out.Bytes.size();
        const PlacedCharacter& c = characters[i];
        if (c.NotUtf8) {
            if (!InPage(page, c.CodePoint, out.Bytes)) out.Bytes.push_back('?');
            continue;
        }
        if (InPage(page, c.CodePoint, out.Bytes)) continue;
        // A mark after a letter: the two as one character where the code page has it, the letter alone otherwise.
        if (IsMark(static_cast<UChar32>(c.CodePoint)) && i > 0 && !characters[i - 1].NotUtf8) {
            UErrorCode status = U_ZERO_ERROR;
            const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
            const UChar32 both = U_SUCCESS(status) ? nfc->composePair(static_cast<UChar32>(characters[i - 1].CodePoint),
                                                                      static_cast<UChar32>(c.CodePoint))
                                                   : U_SENTINEL;
            uint8_t byte = 0;
            if (both >= 0 && !out.Bytes.empty() && page.ByteOf(characters[i - 1].CodePoint, byte) &&
                page.ByteOf(static_cast<char32_t>(both), byte))
                out.Bytes.back() = byte;
            continue;
        }
        if (IsDressing(c.CodePoint)) continue;
        if (!out.Tally.Find(c.CodePoint)) {
            CharacterUse use = FormOf(page, c.CodePoint);
            use.Count = 0;
            out.Tally.Add(use, c.Line, c.Column);
        }
        CharacterUse once;
        once.CodePoint = c.CodePoint;
        once.Count = 1;
        out.Tally.Add(once, c.Line, c.Column);
        const CharacterUse& use = *out.Tally.Find(c.CodePoint);
        if (use.Kind != FormKind::Transliterated) {
            out.Bytes.insert(out.Bytes.end(), use.Written.begin(), use.Written.end());
            continue;
        }
        // The word: this character and the ones after it that transliterate, or are marks on them,
        // and letters of its script around it that the code page has but does not write as a script.
        const UScriptCode script = ScriptOf(c.CodePoint);
        const auto strayOfWord = [&](const PlacedCharacter& d) {
            uint8_t byte = 0;
            return !d.NotUtf8 && page.ByteOf(d.CodePoint, byte) && IsStrayLetter(page, d.CodePoint) &&
                   ScriptOf(d.CodePoint) == script;
        };
        size_t from = i;
        while (from > 0 && strayOfWord(characters[from - 1])) --from;
        out.Bytes.resize(starts[from]);
        std::vector<char32_t> run;
        for (size_t k = from; k <= i; ++k) run.push_back(characters[k].CodePoint);
        size_t next = i + 1;
        for (; next < characters.size(); ++next) {
            const PlacedCharacter& d = characters[next];
            if (d.NotUtf8) break;
            uint8_t byte = 0;
            if (strayOfWord(d)) {
                run.push_back(d.CodePoint);
                continue;
            }
            if (page.ByteOf(d.CodePoint, byte)) break;
            if (!IsMark(static_cast<UChar32>(d.CodePoint))) {
                if (!out.Tally.Find(d.CodePoint)) {
                    CharacterUse first = FormOf(page, d.CodePoint);
                    first.Count = 0;
                    out.Tally.Add(first, d.Line, d.Column);
                }
                if (!Transliterates(out.Tally, d)) break;
                out.Tally.Add(CharacterUse{d.CodePoint, d.Line, d.Column, 1, FormKind::Transliterated, {}}, d.Line,
                              d.Column);
            }
            run.push_back(d.CodePoint);
        }
        const size_t word = out.Bytes.size();
        if (!Transliterate(page, run, out.Bytes)) out.Bytes.push_back('?');
        WithoutTildes(out.Bytes, word);
        i = next - 1;
    }
}

std::vector<Finding> CharacterFindings(const CharacterTally& tally, const CodePage& page) {
    std::vector<Finding> findings;
    const CharacterUse* firstLetter = nullptr;
    size_t letters = 0;
    for (const CharacterUse& use : tally.Uses()) {
        findings.push_back(FindingOf(use, page));
        if (!IsLetterUse(use)) continue;
        letters += use.Count;
        if (!firstLetter) firstLetter = &use;
    }
    if (!firstLetter) return findings;
    for (const uint16_t number : CodePageNumbers) {
        CodePage other{};
        if (number == page.Number || !FindCodePage(number, other)) continue;
        const bool hasAll = std::all_of(tally.Uses().begin(), tally.Uses().end(), [&](const CharacterUse& use) {
            uint8_t byte = 0;
            return !IsLetterUse(use) || other.ByteOf(use.CodePoint, byte);
        });
        if (!hasAll) continue;
        const std::string named = std::to_string(number);
        findings.push_back(Finding{firstLetter->Line, firstLetter->Column, Severity::Info,
                                   "the letters without a code page " + std::to_string(page.Number) +
                                       " form are letters of code page " + named + ", which has all " +
                                       Figures(letters) + " of them: --codepage " + named});
        break;
    }
    return findings;
}

CodePage BestCodePageFor(const std::vector<uint8_t>& utf8, size_t& shown, size_t& total) {
    std::vector<char32_t> beyond;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        if (!NextCodePoint(utf8, i, cp)) {
            ++i;
            continue;
        }
        if (cp >= 0x80) beyond.push_back(cp);
    }
    total = beyond.size();
    CodePage best = Cp437;
    shown = 0;
    bool first = true;
    for (const uint16_t number : CodePageNumbers) {
        CodePage page{};
        if (!FindCodePage(number, page)) continue;
        size_t count = 0;
        uint8_t byte = 0;
        for (char32_t cp : beyond) count += page.ByteOf(cp, byte);
        if (first || count > shown) {
            best = page;
            shown = count;
        }
        first = false;
    }
    return best;
}

bool Utf8ToCodePage(const std::vector<uint8_t>& utf8, const CodePage& page, std::vector<uint8_t>& out,
                    std::vector<TextFault>& faults) {
    DecodedText decoded;
    DecodeUtf8(utf8, page, decoded);
    out = std::move(decoded.Bytes);
    faults = std::move(decoded.Faults);
    return faults.empty();
}

std::vector<bool> TabsOf(const std::vector<uint8_t>& utf8) {
    std::vector<bool> tabs;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        if (!NextCodePoint(utf8, i, cp)) cp = utf8[i++];
        if (cp == '\t' || cp == PcControlGlyphs['\t']) tabs.push_back(cp == '\t');
    }
    return tabs;
}

bool Utf8ToCodePage(const std::vector<uint8_t>& utf8, const CodePage& page, std::vector<uint8_t>& out,
                    std::string& error) {
    std::vector<TextFault> faults;
    if (Utf8ToCodePage(utf8, page, out, faults)) return true;
    error = DescribeFirstFault(faults);
    return false;
}

std::string DescribeFirstFault(const std::vector<TextFault>& faults) {
    const TextFault& first = faults.front();
    return "line " + std::to_string(first.Line) + ", column " + std::to_string(first.Column) + ": " + first.Message;
}

bool DecodeText(const std::vector<uint8_t>& bytes, const CodePage& page, std::vector<uint8_t>& out,
                std::string& error) {
    if (!IsUtf8BeyondAscii(bytes)) {
        out = bytes;
        return true;
    }
    return Utf8ToCodePage(bytes, page, out, error);
}

std::string CodePageToUtf8(const CodePage& page, const uint8_t* bytes, size_t count) {
    std::string out;
    char buffer[3];
    for (size_t i = 0; i < count; ++i) out.append(buffer, static_cast<size_t>(EncodeUtf8(page.Glyph(bytes[i]), buffer)));
    return out;
}

}  // namespace selfshow
