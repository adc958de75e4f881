// `selfshow extract`: a document's text, as stored or as a reader sees it.
#include <cstdio>
#include <iostream>
#include <unistd.h>

#include "render/Render.h"
#include "tool/commands/CommandLine.h"
#include "tool/commands/Commands.h"
#include "tool/files/DocumentInput.h"
#include "tool/files/OutputFile.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/Encoding.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {

namespace {

constexpr const char* Usage =
    "usage: selfshow extract DOC [--plain] [--encoding utf-8|cpN] [--tabs N|keep]\n"
    "Writes the document's text to standard output.\n"
    "  (default)  the text as stored in the image, codes included: in its code page\n"
    "             with CR LF line ends, or with --encoding utf-8 in UTF-8 with LF line\n"
    "             ends, a source text that builds the same document again\n"
    "  --plain    the text with every code taken out (colours, anchors, commands\n"
    "             and their arguments): in UTF-8 with LF line ends, or with\n"
    "             --encoding cpN in its code page N with CR LF line ends\n"
    "  --encoding E  the encoding written: utf-8, or cpN with N the document's code page\n"
    "             (a source text given as DOC is read as UTF-8)\n"
    "  --tabs N|keep  how tabs of a source text given as DOC are read (8, or kept)\n"
    "  --codepage N  the document's code page, over what the file records (437, 850, 852,\n"
    "             857, 860, 863, 865, 866 or 737); UTF-8 is written in it\n"
    "The title bar, key summary, colour and bright backgrounds are settings of a build,\n"
    "not of the text: extract takes no --title, --status, --colour or --bright-backgrounds,\n"
    "and says when the document has bright backgrounds, which a build of the text asks for again.\n";

// The settings that change what a build shows but not its text.
bool IsBuildOnlyOption(const std::string& name) { return IsOneOf(name, {"--title", "--status", "--colour"}); }

// The stored bytes are those of a DOS code page with the document's codes: on a terminal
// they would show as garbage, and a control byte among them would act on it.
constexpr const char* TerminalRefusal =
    "standard output is a terminal, and code page bytes are what a terminal would act on;\n"
    "use --plain or --encoding utf-8 to read the text here, or redirect the output to a file";

void PutByte(void* to, uint8_t b) { static_cast<std::string*>(to)->push_back(static_cast<char>(b)); }

// The text as UTF-8 glyphs of its code page, each CR LF an LF: what a source text holds.
std::string StoredAsUtf8(const std::vector<uint8_t>& text, const CodePage& page) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n') out += '\n';
        else out += CodePageToUtf8(page, &text[i], 1);
    }
    return out;
}

// Code page bytes are written as stored, never converted into another code
// page's: a name other than the document's would give bytes that read as
// other letters, so it is refused, naming both.
bool WritesOwnCodePage(const BuildSettings& written, const CodePage& page, std::string& error) {
    if (written.Reading.Utf8 || written.Reading.Page.Number == page.Number) return true;
    const std::string own = std::to_string(page.Number);
    error = "the document is written in code page " + own + ", and --encoding cp" +
            std::to_string(written.Reading.Page.Number) + " asks for another code page's bytes, which extract " +
            "does not convert to; use --encoding cp" + own + " for the bytes as stored, or --encoding utf-8";
    return false;
}

constexpr CommandVoice Voice{"extract"};

}  // namespace

int ExtractCommand(const Arguments& args) {
    bool plain = false;
    BuildSettings settings;
    CommandSyntax syntax{Voice, Usage};
    syntax.TakesValue = [](const std::string& name) { return IsDocumentOption(name) && !IsBuildOnlyOption(name); };
    syntax.IsFlag = [](const std::string& name) { return name == "--plain"; };
    // --encoding names what is written, not how a source text is read.
    BuildSettings written;
    bool encodingGiven = false;
    syntax.Take = [&](const std::string& name, const std::string& value, std::string& error) {
        if (name == "--plain") return plain = true;
        encodingGiven = encodingGiven || name == "--encoding";
        return TakeDocumentOption(name, value, name == "--encoding" ? written : settings, error);
    };
    std::vector<std::string> positionals;
    int status = 0;
    if (!StartCommand(syntax, args, positionals, status)) return status;
    const std::string& path = positionals[0];
    // Plain text is UTF-8 unless told; the stored text its code page's bytes unless told.
    const bool utf8 = encodingGiven ? written.Reading.Utf8 : plain;
    if (!utf8 && isatty(STDOUT_FILENO)) return Fail(Voice, TerminalRefusal);
    LoadedDocument loaded;
    std::string error;
    if (!LoadDocument(path, settings, loaded, error)) return Fail(Voice, error);
    if (encodingGiven && !WritesOwnCodePage(written, loaded.Page, error)) return Fail(Voice, error);
    const std::vector<uint8_t> stored = StoredText(loaded);
    std::string out;
    if (plain && utf8) WritePlainUtf8(stored.data(), stored.size(), loaded.Page, PlainSink{&out, PutByte});
    else if (plain) WritePlainText(stored.data(), stored.size(), PlainSink{&out, PutByte});
    else if (utf8) out = StoredAsUtf8(stored, loaded.Page);
    else out.assign(stored.begin(), stored.end());
    if (!WriteStandardOutput(out.data(), out.size(), error)) return Fail(Voice, error);
    if (loaded.Settings.BrightBackgrounds())
        std::cerr << "selfshow extract: note: the document shows bit 7 of a colour as a bright background; build "
                     "the text with --bright-backgrounds to keep that\n";
    return 0;
}

}  // namespace selfshow
