// selfshow build TEXT [-o OUT] [--target dos|native|both|html|all|windows|dos+windows] [--cpu x86-64|i686]
//                [--native-cpu x86-64|aarch64]
//                [--title T] [--status S] [--colour HH]
//                [--notice FILE] [--encoding utf-8|cpN] [--tabs N|keep] [--force] [--from F]
#include <bit>
#include <iostream>
#include <iterator>

#include "tool/commands/CommandLine.h"
#include "tool/commands/Commands.h"
#include "tool/common/Messages.h"
#include "tool/files/BuiltFile.h"
#include "tool/files/DosExecutable.h"
#include "tool/files/NativeExecutable.h"
#include "tool/files/OutputFile.h"
#include "tool/files/WebPage.h"
#include "tool/files/WholeInput.h"
#include "tool/files/WindowsExecutable.h"
#include "tool/lint/DocumentCheck.h"
#include "tool/lint/Lint.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/Encoding.h"
#include "tool/sources/ImageBuilding.h"
#include "tool/sources/TextReading.h"

namespace selfshow {

namespace {

constexpr const char* Usage =
    "usage: selfshow build TEXT [-o OUT] [--target dos|native|both|html|all|windows|dos+windows]\n"
    "                      [--cpu x86-64|i686] [--native-cpu x86-64|aarch64]\n"
    "                      [--title TEXT] [--status TEXT] [--colour HH]\n"
    "                      [--notice FILE] [--encoding utf-8|cpN] [--tabs N|keep] [--force]\n"
    "                      [--from text|markdown|ansi]\n"
    "The text is checked as `selfshow check` checks it: warnings are printed, and\n"
    "errors refuse the build unless --force.\n"
    "  --target dos     a DOS executable (the default); OUT defaults to TEXT's name with .EXE\n"
    "  --target native  a Linux executable; OUT defaults to TEXT's name without extension\n"
    "  --target both    both: the DOS file is OUT with its extension made .EXE, the native\n"
    "                   one OUT without extension\n"
    "  --target html    a web page that shows the document in any browser; OUT defaults to\n"
    "                   TEXT's name with .html\n"
    "  --target all     every platform: the DOS and Windows file (OUT with .EXE), the native\n"
    "                   executable (OUT without extension) and the page (OUT with .html); for\n"
    "                   a document past one 64 KB segment the .EXE is the Windows file alone\n"
    "  --target windows a Windows console executable; OUT defaults to TEXT's name with .exe\n"
    "  --target dos+windows  one .EXE that DOS and Windows both run, of a document that fits\n"
    "                   one 64 KB segment; OUT defaults to TEXT's name with .EXE\n"
    "  --cpu C          the Windows viewer's processor: x86-64 (the default for windows) or\n"
    "                   i686 (the default for dos+windows and all; 32-bit Windows runs only this)\n"
    "  --native-cpu C   the Linux executable's processor, for native, both and all: x86-64 or\n"
    "                   aarch64 (64-bit ARM); the default is the processor selfshow runs on\n"
    "  --notice FILE    the document's notice lines, shown when the file is listed as text\n"
    "  --force          build even when the check finds errors, and replace a file of another\n"
    "                   kind (a build refuses to replace, say, a native executable with a DOS\n"
    "                   file, or a text or a program it did not build)\n"
    "-o names a file: an empty name or - (standard output) is a usage error.\n";

// A --target: its name and the files it writes. all writes every platform,
// the DOS and Windows file covering both.
struct Target {
    const char* Name;
    FileKinds Files;
};

constexpr Target Targets[] = {
    {"dos", KindBit(FileKind::Dos)},
    {"native", KindBit(FileKind::Native)},
    {"both", KindBit(FileKind::Dos) | KindBit(FileKind::Native)},
    {"html", KindBit(FileKind::Page)},
    {"all", KindBit(FileKind::DosWindows) | KindBit(FileKind::Native) | KindBit(FileKind::Page)},
    {"windows", KindBit(FileKind::Windows)},
    {"dos+windows", KindBit(FileKind::DosWindows)},
};

// The files that carry the Windows viewer, whose processor --cpu chooses.
bool TakesCpu(FileKinds files) { return Holds(files, FileKind::Windows) || Holds(files, FileKind::DosWindows); }

// The DOS and Windows file keeps the document once, in its DOS image, where
// the Windows viewer finds it through the image's one-segment layout record:
// it carries only a document of that layout.
bool CombinedFileCarries(const LoadedDocument& document) { return document.Doc.Layout == DocumentLayout::Classic; }

// Why a document past one segment gets no DOS and Windows file, and what builds it instead.
std::string CombinedFileRefusal(const std::string& text, const LoadedDocument& document) {
    return Printable(text) + ": " + std::to_string(document.Doc.DocumentLength) + " bytes of text and the line table of " +
           std::to_string(document.Doc.RealLines()) +
           " lines take more than one 64 KB segment holds, and the DOS and Windows file carries only a document "
           "that fits one; build it with --target windows, and with --target dos under another name where DOS "
           "holds it (--target all writes the Windows file alone as its .EXE)";
}

struct BuildOptions {
    std::string Text;
    std::string Output;
    FileKinds Files = KindBit(FileKind::Dos);
    bool HasCpu = false;
    WindowsCpu Cpu = WindowsCpu::X86_64;
    bool HasNativeCpu = false;
    NativeCpu Native = HostNativeCpu();
    BuildSettings Settings;
    std::string Notice;
    bool Force = false;
};

constexpr CommandVoice Voice{"build"};

bool ParseTarget(const std::string& value, FileKinds& files, std::string& error) {
    for (const Target& target : Targets)
        if (value == target.Name) {
            files = target.Files;
            return true;
        }
    error = "--target must be ";
    for (size_t i = 0; i < std::size(Targets); ++i)
        error += std::string(i == 0 ? "" : i + 1 < std::size(Targets) ? ", " : " or ") + Targets[i].Name;
    error += ", not " + Quoted(value);
    return false;
}

// An empty name is no default name, and every target writes files (an
// executable given a name, or several files), never standard output: "-" is
// refused rather than taken for a file called "-" (./- names one).
bool ParseOutput(const std::string& value, std::string& output, std::string& error) {
    if (value.empty()) error = "-o needs a file name, not an empty one";
    else if (value == "-") error = "-o - would be standard output, which build does not write; name a file (./- for one called -)";
    else output = value;
    return error.empty();
}

// One option with a value: its names and what it does with the value.
struct ValueOption {
    const char* Long;
    const char* Short;
    bool (*Apply)(const std::string& value, BuildOptions& o, std::string& error);
};

constexpr ValueOption ValueOptions[] = {
    {"--output", "-o", [](const std::string& v, BuildOptions& o, std::string& e) { return ParseOutput(v, o.Output, e); }},
    {"--target", nullptr, [](const std::string& v, BuildOptions& o, std::string& e) { return ParseTarget(v, o.Files, e); }},
    {"--cpu", nullptr,
     [](const std::string& v, BuildOptions& o, std::string& e) { return o.HasCpu = ParseWindowsCpu(v, o.Cpu, e); }},
    {"--native-cpu", nullptr,
     [](const std::string& v, BuildOptions& o, std::string& e) {
         return o.HasNativeCpu = ParseNativeCpu(v, o.Native, e);
     }},
};

constexpr ValueOption TextOptions[] = {
    {"--notice", nullptr, [](const std::string& v, BuildOptions& o, std::string&) { o.Notice = v; return true; }},
};

const ValueOption* FindOption(const std::string& name) {
    for (const ValueOption& option : ValueOptions)
        if (name == option.Long || (option.Short && name == option.Short)) return &option;
    for (const ValueOption& option : TextOptions)
        if (name == option.Long) return &option;
    return nullptr;
}

constexpr char ForceFlag[] = "--force";

// The options checked against each other: a processor only for a target that has one to choose.
bool CheckTargetOptions(BuildOptions& o, std::string& error) {
    if (o.HasCpu && !TakesCpu(o.Files)) {
        error = "--cpu is for --target windows, dos+windows and all";
        return false;
    }
    if (o.HasNativeCpu && !Holds(o.Files, FileKind::Native)) {
        error = "--native-cpu is for --target native, both and all";
        return false;
    }
    if (!o.HasCpu && Holds(o.Files, FileKind::DosWindows)) o.Cpu = WindowsCpu::I686;
    return true;
}

bool StartBuild(const Arguments& args, BuildOptions& o, int& status) {
    CommandSyntax syntax{Voice, std::string(Usage) + DocumentOptionsHelp};
    syntax.TakesValue = [](const std::string& name) { return FindOption(name) || IsDocumentOption(name); };
    syntax.IsFlag = [](const std::string& name) { return name == ForceFlag || IsDocumentFlag(name); };
    syntax.Take = [&o](const std::string& name, const std::string& value, std::string& e) {
        if (name == ForceFlag) return o.Force = true;
        const ValueOption* option = FindOption(name);
        return option ? option->Apply(value, o, e) : TakeDocumentOption(name, value, o.Settings, e);
    };
    syntax.NoPositional = "no text given";
    std::vector<std::string> positionals;
    if (!StartCommand(syntax, args, positionals, status)) return false;
    o.Text = positionals[0];
    std::string error;
    if (!CheckTargetOptions(o, error)) status = UsageError(Voice, error);
    return error.empty();
}

// The text checked as `check` checks it: warnings and errors printed, and
// errors refuse the build unless forced.
bool LoadText(const BuildOptions& o, CheckedDocument& checked, bool& refused) {
    std::vector<uint8_t> raw;
    std::string error;
    refused = false;
    if (!ReadWholeFile(o.Text, raw, error)) {
        Fail(Voice, error);
        return false;
    }
    BuildSettings settings = o.Settings;
    settings.Reading.From = SourceFormatFor(o.Text, o.Settings.Reading.From);
    settings.SourceName = SourceNameOf(o.Text);
    checked = CheckDocument(raw, settings);
    const bool combined = Holds(o.Files, FileKind::DosWindows) && CombinedFileCarries(checked.Loaded);
    const bool carriesDos = Holds(o.Files, FileKind::Dos) || combined;
    // A DOS file that cannot be made is no finding --force overrides.
    const bool fitsDos = !(checked.Made && carriesDos) || CheckFitsDos(checked);
    PrintFindings(std::cerr, Printable(o.Text), checked.Findings, Severity::Warning);
    if (!checked.PageChoice.empty()) std::cerr << "selfshow build: " << Printable(o.Text) << ": " << checked.PageChoice << "\n";
    refused = !checked.Made || (HasErrors(checked.Findings) && !o.Force);
    if (refused) {
        std::cerr << "selfshow build: " << Printable(o.Text) << ": not built"
                  << (checked.Made && fitsDos ? " (--force builds it all the same)" : "") << "\n";
        return false;
    }
    return true;
}

// The notice file's lines, without their line ends.
// The notice is read in the document's code page, the one --codepage auto took among them.
bool LoadNotice(const BuildOptions& o, const CodePage& page, std::vector<std::vector<uint8_t>>& lines,
                std::string& error) {
    if (o.Notice.empty()) return true;
    std::vector<uint8_t> raw, text;
    std::vector<TextFault> faults;
    if (!ReadWholeFile(o.Notice, raw, error)) return false;
    TextReading reading = o.Settings.Reading;
    if (reading.Utf8) reading.Page = page;
    if (!ReadSourceText(raw, reading, text, faults)) {
        error = "--notice:\n" + DescribeTextFaults(Printable(o.Notice), faults);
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

// A DOS file name: up to 8 characters, a dot and up to 3, none that DOS refuses.
bool IsDosName(const std::string& path) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const size_t dot = name.find('.');
    const std::string base = name.substr(0, dot), extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    const auto allowed = [](const std::string& part) {
        return part.find_first_of(" .\"*+,/:;<=>?[\\]|") == std::string::npos;
    };
    return !base.empty() && base.size() <= 8 && extension.size() <= 3 && allowed(base) && allowed(extension);
}

// DOS finds a program only by a name of up to 8 characters, a dot and up to 3.
void WarnUnlessDosName(const std::string& path) {
    if (!IsDosName(path))
        std::cerr << "selfshow build: warning: " << Printable(path)
                  << " is not a DOS 8.3 name (up to 8 characters, a dot and up to 3); DOS will not find it "
                     "by that name\n";
}

// The lines of the ~/X commands, each line once: "line 3" or "lines 3, 7".
std::string CommandPlaces(const std::vector<uint32_t>& lines) {
    std::string where;
    size_t count = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (i == 0 || lines[i] != lines[i - 1]) {
            where += (where.empty() ? "" : ", ") + std::to_string(lines[i]);
            ++count;
        }
    return (count == 1 ? "line " : "lines ") + where;
}

std::string CommandCount(size_t count) {
    return std::to_string(count) + (count == 1 ? " command" : " commands");
}

// A built executable runs the document's commands without asking, and a
// page runs none: say so, with where they are (the source's lines, as check
// cites them).
void ReportCommands(const std::vector<uint32_t>& lines, bool executable, bool page) {
    if (lines.empty()) return;
    const std::string what = CommandCount(lines.size()) + " (~/X) on " + CommandPlaces(lines);
    if (executable)
        std::cerr << "selfshow build: note: the document runs " << what
                  << "; the built executable runs them without asking\n";
    if (page)
        std::cerr << "selfshow build: note: the page will not run the document's " << what
                  << ": programs do not run in a browser, and the page says so and names the command\n";
}

std::vector<uint8_t> PageBytes(const LoadedDocument& document) {
    const std::string page = WebPage(document);
    return std::vector<uint8_t>(page.begin(), page.end());
}

// One file a build writes.
struct PlannedFile {
    std::string Path;
    FileKind Kind;
    std::vector<uint8_t> Bytes;
};

// The files of the target, with their names: OUT as given for a target of
// one file, else OUT (or TEXT) with the extension of each kind. A document
// past one segment gets the Windows file alone where the DOS and Windows
// file would go.
std::vector<PlannedFile> PlanFiles(const BuildOptions& o, bool combined) {
    const std::string base = WithoutExtension(o.Output.empty() ? o.Text : o.Output);
    const bool one = std::has_single_bit(o.Files);
    std::vector<PlannedFile> files;
    for (unsigned k = 0; k <= static_cast<unsigned>(FileKind::Other); ++k) {
        const auto kind = static_cast<FileKind>(k);
        if (!Holds(o.Files, kind)) continue;
        const std::string path = one && !o.Output.empty() ? o.Output : base + FactsOf(kind).Extension;
        const FileKind written = kind == FileKind::DosWindows && !combined ? FileKind::Windows : kind;
        files.push_back({path, written, {}});
    }
    return files;
}

// The DOS file the check made to see that the document fits, with the
// document's notice written in. Where the check made none (a tool without
// the DOS viewer, or a build forced past a document DOS cannot hold) it is
// made here, which says why it cannot be.
bool MakeDosFile(const CheckedDocument& checked, const std::vector<std::vector<uint8_t>>& notice,
                 std::vector<uint8_t>& file, std::string& error) {
    if (checked.DosFile.empty()) return BuildDosExecutable(checked.Loaded, notice, file, error);
    file = checked.DosFile;
    return WriteDosNotice(file, notice, error);
}

bool BuildFile(const CheckedDocument& checked, const std::vector<std::vector<uint8_t>>& notice,
               const BuildOptions& o, PlannedFile& file, std::string& error) {
    const LoadedDocument& document = checked.Loaded;
    switch (file.Kind) {
    case FileKind::Dos: return MakeDosFile(checked, notice, file.Bytes, error);
    case FileKind::DosWindows: {
        std::vector<uint8_t> dos;
        return MakeDosFile(checked, notice, dos, error) && BuildDosWindowsExecutable(dos, o.Cpu, file.Bytes, error);
    }
    case FileKind::Windows: return BuildWindowsExecutable(document, o.Cpu, file.Bytes, error);
    case FileKind::Native: return BuildNativeExecutable(document, o.Native, file.Bytes, error);
    case FileKind::Page:
        if (*WebPageUnavailable()) {
            error = WebPageUnavailable();
            return false;
        }
        file.Bytes = PageBytes(document);
        return true;
    case FileKind::Source:
    case FileKind::Other: break;
    }
    return false;
}

// "A (kind, N bytes)", joined as a list: "A and B", "A, B and C"; a native
// file's kind names its processor ("native x86-64").
std::string WrittenList(const BuildOptions& o, const std::vector<PlannedFile>& files) {
    std::string list;
    for (size_t i = 0; i < files.size(); ++i) {
        if (i) list += i + 1 == files.size() ? " and " : ", ";
        const std::string cpu = files[i].Kind == FileKind::Native ? std::string(" ") + NativeCpuName(o.Native) : "";
        list += Printable(files[i].Path) + " (" + FactsOf(files[i].Kind).Label + cpu + ", " +
                std::to_string(files[i].Bytes.size()) + " bytes)";
    }
    return list;
}

}  // namespace

int BuildCommand(const Arguments& args) {
    BuildOptions o;
    int status = 0;
    if (!StartBuild(args, o, status)) return status;
    std::string error;
    CheckedDocument checked;
    bool refused = false;
    if (!LoadText(o, checked, refused)) return refused ? 1 : 2;
    const LoadedDocument& document = checked.Loaded;
    std::vector<std::vector<uint8_t>> notice;
    if (!LoadNotice(o, document.Page, notice, error)) return Fail(Voice, error);

    // A document past one segment: dos+windows is refused, and all writes
    // the Windows file alone where the DOS and Windows one would go.
    const bool combined = CombinedFileCarries(document);
    if (o.Files == KindBit(FileKind::DosWindows) && !combined)
        return Fail(Voice, CombinedFileRefusal(o.Text, document));

    // Every file is made and every target checked before any is written: nothing half-done.
    std::vector<PlannedFile> files = PlanFiles(o, combined);
    for (PlannedFile& file : files)
        if (!BuildFile(checked, notice, o, file, error)) return Fail(Voice, error);
    for (const PlannedFile& file : files) {
        if (!CheckOutputTarget(file.Path, error)) return Fail(Voice, error);
        if (!o.Force && ReplacesOtherKind(file.Path, file.Kind, error)) return Fail(Voice, error);
    }
    for (const PlannedFile& file : files) {
        if (file.Kind == FileKind::Dos || file.Kind == FileKind::DosWindows) WarnUnlessDosName(file.Path);
        if (!WriteFileWhole(file.Path, file.Bytes.data(), file.Bytes.size(), FactsOf(file.Kind).Mode, error))
            return Fail(Voice, error);
    }
    const bool runs = (o.Files & ~KindBit(FileKind::Page)) != 0;  // every file but the page is a program
    ReportCommands(checked.CommandLines, runs, Holds(o.Files, FileKind::Page));
    std::cerr << "selfshow build: wrote " << WrittenList(o, files) << " from " << Printable(o.Text) << ", " << document.Doc.RealLines()
              << (document.Doc.RealLines() == 1 ? " line\n" : " lines\n");
    if (Holds(o.Files, FileKind::DosWindows) && !combined)
        std::cerr << "selfshow build: note: " << Printable(files.front().Path)
                  << " is a Windows file alone, not one for DOS too: the DOS and Windows file carries only a "
                     "document that fits one 64 KB segment; --target dos builds the DOS file under another name, where DOS "
                     "holds it\n";
    for (const PlannedFile& file : files)
        if (const uint32_t needed = file.Kind == FileKind::Dos ? DosFreeMemoryNeeded(file.Bytes) : 0)
            std::cerr << "selfshow build: note: " << Printable(file.Path) << " needs " << (needed + 1023) / 1024
                      << " KB of free conventional memory on DOS\n";
    return 0;
}

}  // namespace selfshow
