// selfshow build TEXT [-o OUT] [--target dos|native|both|html|all|windows|dos+windows] [--cpu x86-64|i686]
//                [--title T] [--status S] [--colour HH]
//                [--notice FILE] [--encoding utf-8|cp437] [--tabs N|keep]
#include <cstdio>
#include <iostream>

#include "tool/CommandLine.h"
#include "tool/Commands.h"
#include "tool/DocumentFile.h"
#include "tool/DosExecutable.h"
#include "tool/Encoding.h"
#include "tool/NativeExecutable.h"
#include "tool/OutputFile.h"
#include "tool/WindowsExecutable.h"
#include "tool/WebPage.h"

namespace selfshow {

namespace {

constexpr const char* Usage =
    "usage: selfshow build TEXT [-o OUT] [--target dos|native|both|html|all|windows|dos+windows]\n"
    "                      [--cpu x86-64|i686]\n"
    "                      [--title TEXT] [--status TEXT] [--colour HH]\n"
    "                      [--notice FILE] [--encoding utf-8|cp437] [--tabs N|keep]\n"
    "  --target dos     a DOS executable (the default); OUT defaults to TEXT's name with .EXE\n"
    "  --target native  an executable for this system; OUT defaults to TEXT's name without extension\n"
    "  --target both    both: the DOS file is OUT with its extension made .EXE, the native\n"
    "                   one OUT without extension\n"
    "  --target html    a web page that shows the document in any browser; OUT defaults to\n"
    "                   TEXT's name with .html\n"
    "  --target all     the DOS file, the native one and the page, named as for both and html\n"
    "  --target windows a Windows console executable; OUT defaults to TEXT's name with .exe\n"
    "  --target dos+windows  one .EXE that DOS and Windows both run; OUT defaults to TEXT's\n"
    "                   name with .EXE\n"
    "  --cpu C          the Windows viewer's processor: x86-64 (the default for windows) or\n"
    "                   i686 (the default for dos+windows; 32-bit Windows runs only this)\n"
    "  --notice FILE    the document's notice lines, shown when the file is listed as text\n"
    "  --encoding E     how TEXT and the notice are written: utf-8 (the default; a character\n"
    "                   without a code page 437 form is an error) or cp437 (taken as it is)\n"
    "  --tabs N|keep    tabs expanded to stops every N columns (8 by default), or kept\n";

// A new target needs its word in ParseTarget and an answer from the predicates below, which decide
// the files planned, the DOS size check, the use of --cpu and the notes on commands.
enum class Target : uint8_t { Dos, Native, Both, Html, All, Windows, DosWindows };

struct BuildOptions {
    std::string Text;
    std::string Output;
    Target Kind = Target::Dos;
    bool HasCpu = false;
    WindowsCpu Cpu = WindowsCpu::X86_64;
    BuildSettings Settings;
    std::string Notice;
    bool Utf8 = true;
    unsigned TabWidth = 8;  // 0: tabs are kept
};

// Returns the exit status along with printing, so callers can write return Fail(error). Status 2
// means the build could not be carried out; 1 is kept for a text that the check refused.
int Fail(const std::string& message) {
    std::cerr << "selfshow build: " << message << "\n";
    return 2;
}

bool ParseTarget(const std::string& value, Target& target, std::string& error) {
    if (value == "dos") target = Target::Dos;
    else if (value == "native") target = Target::Native;
    else if (value == "both") target = Target::Both;
    else if (value == "html") target = Target::Html;
    else if (value == "all") target = Target::All;
    else if (value == "windows") target = Target::Windows;
    else if (value == "dos+windows") target = Target::DosWindows;
    else {
        error = "--target must be dos, native, both, html, all, windows or dos+windows, not '" + value + "'";
        return false;
    }
    return true;
}

// One option with a value: its names and what it does with the value.
struct ValueOption {
    const char* Long;
    const char* Short;
    // Returns false with error filled when the value is refused. A plain function pointer is
    // enough because the lambdas in the tables capture nothing, and that also lets the tables be
    // constexpr.
    bool (*Apply)(const std::string& value, BuildOptions& o, std::string& error);
};

constexpr ValueOption ValueOptions[] = {
    {"--output", "-o", [](const std::string& v, BuildOptions& o, std::string&) { o.Output = v; return true; }},
    {"--target", nullptr, [](const std::string& v, BuildOptions& o, std::string& e) { return ParseTarget(v, o.Kind, e); }},
    {"--cpu", nullptr,
     [](const std::string& v, BuildOptions& o, std::string& e) { return o.HasCpu = ParseWindowsCpu(v, o.Cpu, e); }},
    {"--title", nullptr, [](const std::string& v, BuildOptions& o, std::string& e) { return ParseTitle(v, o.Settings, e); }},
    {"--status", nullptr,
     [](const std::string& v, BuildOptions& o, std::string& e) { return ParseStatus(v, o.Settings, e); }},
    {"--colour", nullptr,
     [](const std::string& v, BuildOptions& o, std::string& e) { return ParseColour(v, o.Settings, e); }},
};

bool ParseEncoding(const std::string& value, bool& utf8, std::string& error) {
    utf8 = value == "utf-8" || value == "utf8";
    if (utf8 || value == "cp437") return true;
    error = "--encoding must be utf-8 or cp437, not '" + value + "'";
    return false;
}

constexpr unsigned MaxTabWidth = 80;

bool ParseTabs(const std::string& value, unsigned& width, std::string& error) {
    if (value == "keep") {
        width = 0;
        return true;
    }
    const bool digits = !value.empty() && value.size() <= 2 && value.find_first_not_of("0123456789") == std::string::npos;
    width = digits ? static_cast<unsigned>(std::stoul(value)) : 0;
    if (width >= 1 && width <= MaxTabWidth) return true;
    error = "--tabs must be keep or a number from 1 to 80, not '" + value + "'";
    return false;
}

constexpr ValueOption TextOptions[] = {
    {"--notice", nullptr, [](const std::string& v, BuildOptions& o, std::string&) { o.Notice = v; return true; }},
    {"--encoding", nullptr,
     [](const std::string& v, BuildOptions& o, std::string& e) { return ParseEncoding(v, o.Utf8, e); }},
    {"--tabs", nullptr, [](const std::string& v, BuildOptions& o, std::string& e) { return ParseTabs(v, o.TabWidth, e); }},
};

// Serves both as the test for an option of build's own and as the lookup of its action. The result
// points into the static tables and is null for other names, which may still be document options.
const ValueOption* FindOption(const std::string& name) {
    for (const ValueOption& option : ValueOptions)
        if (name == option.Long || (option.Short && name == option.Short)) return &option;
    // Short is not looked at in this table, so its entries are found by their long names only.
    for (const ValueOption& option : TextOptions)
        if (name == option.Long) return &option;
    return nullptr;
}

bool ParseBuildOptions(const Arguments& args, BuildOptions& o, std::string& error) {
    const auto knows = [](const std::string& name) { return FindOption(name) != nullptr; };
    const auto take = [&o](const std::string& name, const std::string& value, std::string& e) {
        return FindOption(name)->Apply(value, o, e);
    };
    if (!WalkArguments(args, knows, take, o.Text, error)) return false;
    if (o.Text.empty()) {
        error = "no text given";
        return false;
    }
    if (o.HasCpu && o.Kind != Target::Windows && o.Kind != Target::DosWindows) {
        error = "--cpu is for --target windows and dos+windows";
        return false;
    }
    if (!o.HasCpu && o.Kind == Target::DosWindows) o.Cpu = WindowsCpu::I686;
    return true;
}

// The path without the extension of its last component.
std::string WithoutExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) return path;
    return path.substr(0, dot);
}

// Tabs to spaces up to the next stop; columns count the bytes of the line.
std::vector<uint8_t> ExpandTabs(const std::vector<uint8_t>& text, unsigned width) {
    std::vector<uint8_t> out;
    unsigned column = 0;
    for (uint8_t b : text) {
        if (b != '\t') {
            out.push_back(b);
            column = b == '\n' || b == '\r' ? 0 : column + 1;
            continue;
        }
        do out.push_back(' ');
        while (++column % width != 0);
    }
    return out;
}

// A text as typed into code page 437, with its tabs as asked.
bool ConvertText(const std::vector<uint8_t>& raw, const BuildOptions& o, std::vector<uint8_t>& text,
                 std::string& error) {
    if (!o.Utf8) text = raw;
    else if (!Utf8ToCp437(raw, text, error)) return false;
    if (o.TabWidth != 0) text = ExpandTabs(text, o.TabWidth);
    return true;
}

bool LoadText(const BuildOptions& o, LoadedDocument& document, std::string& error) {
    std::vector<uint8_t> raw, text;
    if (!ReadWholeFile(o.Text, raw, error)) return false;
    const bool isImage = LooksLikeImage(raw) || LooksLikeWebPage(raw);
    if (isImage) return LoadDocument(o.Text, o.Settings, document, error);
    if (ConvertText(raw, o, text, error) && ImageFromCp437Text(text, o.Settings, document, error)) return true;
    error = o.Text + ": " + error;
    return false;
}

// The notice file's lines, without their line ends.
bool LoadNotice(const BuildOptions& o, std::vector<std::vector<uint8_t>>& lines, std::string& error) {
    if (o.Notice.empty()) return true;
    std::vector<uint8_t> raw, text;
    if (!ReadWholeFile(o.Notice, raw, error)) return false;
    if (!ConvertText(raw, o, text, error)) {
        error = "--notice " + o.Notice + ": " + error;
        return false;
    }
    std::vector<uint8_t> line;
    for (uint8_t b : text) {
        if (b == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (b != '\r') {
            line.push_back(b);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return true;
}

bool WriteDos(const LoadedDocument& document, const std::vector<std::vector<uint8_t>>& notice,
              const std::string& path, std::string& error) {
    std::vector<uint8_t> file;
    return BuildDosExecutable(document, notice, file, error) &&
           WriteFileWhole(path, file.data(), file.size(), FileMode::Plain, error);
}

bool WriteWindows(const LoadedDocument& document, const std::vector<std::vector<uint8_t>>& notice,
                  const BuildOptions& o, const std::string& path, std::string& error) {
    std::vector<uint8_t> file, dos;
    const bool built = o.Kind == Target::Windows
                           ? BuildWindowsExecutable(document, o.Cpu, file, error)
                           : BuildDosExecutable(document, notice, dos, error) &&
                                 BuildDosWindowsExecutable(dos, o.Cpu, file, error);
    return built && WriteFileWhole(path, file.data(), file.size(), FileMode::Executable, error);
}

bool WritePage(const LoadedDocument& document, const std::string& path, std::string& error) {
    const std::string page = WebPage(document);
    return WriteFileWhole(path, reinterpret_cast<const uint8_t*>(page.data()), page.size(), FileMode::Plain, error);
}

}  // namespace

int BuildCommand(const Arguments& args) {
    if (WantsHelp(args)) {
        std::cout << Usage;
        return 0;
    }
    BuildOptions o;
    std::string error;
    if (!ParseBuildOptions(args, o, error)) return Fail(error + "\n" + Usage);
    LoadedDocument document;
    std::vector<std::vector<uint8_t>> notice;
    if (!LoadText(o, document, error) || !LoadNotice(o, notice, error)) return Fail(error);

    const std::string base = WithoutExtension(o.Output.empty() ? o.Text : o.Output);
    const bool named = !o.Output.empty();
    if (o.Kind == Target::Windows || o.Kind == Target::DosWindows) {
        const std::string path = named ? o.Output : base + (o.Kind == Target::Windows ? ".exe" : ".EXE");
        return WriteWindows(document, notice, o, path, error) ? 0 : Fail(error);
    }
    const std::string dosPath = o.Kind == Target::Dos && named ? o.Output : base + ".EXE";
    const std::string nativePath = o.Kind == Target::Native && named ? o.Output : base;
    const std::string pagePath = o.Kind == Target::Html && named ? o.Output : base + ".html";
    const bool dos = o.Kind == Target::Dos || o.Kind == Target::Both || o.Kind == Target::All;
    const bool native = o.Kind == Target::Native || o.Kind == Target::Both || o.Kind == Target::All;
    const bool page = o.Kind == Target::Html || o.Kind == Target::All;
    if (dos && !WriteDos(document, notice, dosPath, error)) return Fail(error);
    if (native && !WriteNativeExecutable(document, nativePath, error)) return Fail(error);
    if (page && !WritePage(document, pagePath, error)) return Fail(error);
    return 0;
}

}  // namespace selfshow
