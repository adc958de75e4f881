// `selfshow view DOC` and `selfshow` alone: a document in this terminal;
// `selfshow view --html DOC`: the document as a page in the browser.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "backends/native/Embedded.h"
#include "backends/terminal/RunTerminal.h"
#include "tool/commands/CommandLine.h"
#include "tool/commands/Commands.h"
#include "tool/files/DocumentInput.h"
#include "tool/files/OutputFile.h"
#include "tool/files/PipedText.h"
#include "tool/files/WebPage.h"
#include "tool/files/WholeInput.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {

namespace {

constexpr const char* Usage =
    "usage: selfshow view DOC|- [--allow-commands] [--keep-screen] [--html] [--title TEXT] [--status TEXT]\n"
    "                         [--colour HH] [--encoding utf-8|cpN] [--tabs N|keep] [--from F]\n"
    "Shows a document (a source text, a DOS image, or a native executable or page that\n"
    "`selfshow build` wrote) in this terminal, on a screen of its own; leaving gives the\n"
    "terminal's screen back as it was. The terminal needs 80 x 25, or 80 x 24, where the\n"
    "title bar's text becomes the window title.\n"
    "--keep-screen shows it on the terminal's screen and leaves it there at the end.\n"
    "Output that is no terminal (a pipe, a file) gets the document's plain text.\n"
    "- (or a pipe into selfshow with no arguments) shows standard input as a pager does,\n"
    "with the keys read from the terminal: text as it is (a tilde is a tilde), overstrike\n"
    "as bold and underline, SGR colours as the PC's; bytes that are no text as code page\n"
    "437. While the pipe has not ended, Enter shows what has come. --from reads it as a\n"
    "source of that format, and a built file or image piped in is shown as it is.\n"
    "Commands the document would run (~/X) are shown first and run only when you agree;\n"
    "--allow-commands runs them without asking.\n"
    "--html writes the document's page (as build --target html does) to a new temporary\n"
    "file, names it, and opens it with xdg-open where there is a desktop; a page runs no\n"
    "commands.\n";

constexpr CommandVoice Voice{"view"};

// The document is valid: LoadDocument checks what it reads, and an image
// built from a source text is valid by construction.
int Show(const LoadedDocument& loaded, terminal::TerminalOptions options, const char* program) {
    // options is this function's own copy. The page is filled in here for all the callers, which
    // leave it unset when they make their options.
    options.Page = loaded.Page;
    return terminal::ShowInTerminal(loaded.Doc, loaded.Settings, options, program);
}

// The page in a new file of the temporary folder, left for the browser.
int ShowInBrowser(const LoadedDocument& loaded) {
    // The reason comes as a C string, and an empty one means that pages can be made. This is asked
    // before the temporary file exists, so there is nothing to clean up.
    if (*WebPageUnavailable()) return Fail(Voice, WebPageUnavailable());
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as none, since it would put the file in the root folder.
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/selfshow-XXXXXX.html";
    // The 5 is the length of ".html", which mkstemps leaves alone while it replaces the six X
    // before it. It does so inside path itself, which from here on holds the real name.
    const int fd = mkstemps(path.data(), 5);
    if (fd < 0) return Fail(Voice, "cannot make a temporary file in " + path.substr(0, path.rfind('/')));
    const std::string page = WebPage(loaded);
    size_t done = 0;
    int why = 0;
    {
        const FileSizeLimitTold told;
        // write may take only part of what it is given. If 4096 of 10000 bytes were taken, done is
        // 4096 and the next call offers the remaining 5904. A call that a signal interrupted
        // before it wrote anything is simply made again.
        while (done < page.size()) {
            const ssize_t n = write(fd, page.data() + done, page.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // A write that takes nothing and reports no error is treated as a full disk; without
            // this the loop could go round for ever.
            if (n <= 0) {
                why = n < 0 ? errno : ENOSPC;
                break;
            }
            done += static_cast<size_t>(n);
        }
    }
    // Some file systems report a failed write only at close, so its result counts too. An earlier
    // error is kept, being nearer to the cause.
    if (close(fd) != 0 && !why) why = errno;
    if (why || done != page.size()) {
        // Half a page is of no use to a browser, so the file is removed before the error is told.
        unlink(path.c_str());
        return Fail(Voice, "cannot write " + path + ": " + DescribeWriteError(why ? why : ENOSPC));
    }
    // The name is printed before anything is opened, so the user has it even when no browser comes
    // up.
    std::cout << path << "\n";
    // With neither an X11 nor a Wayland display there is nothing for xdg-open to open a window on.
    // The page itself is written, so this is a success.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::cout << "No desktop here: open that file in a browser.\n";
        return 0;
    }
    // The arguments go to the program directly, with no shell between, so a folder name with
    // spaces stays one argument. The list must end with a null pointer.
    char* const argv[] = {const_cast<char*>("xdg-open"), path.data(), nullptr};
    pid_t child = 0;
    int status = 0;
    // The order of the tests matters: child is valid only once the spawn succeeded, and status
    // only once waitpid has returned that child. On failure the page stays, since the message asks
    // the user to open it.
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Fail(Voice, "xdg-open could not open " + path + "; open it in a browser");
    return 0;
}

// `selfshow -`: the document from standard input, the keys from the
// terminal, which takes standard input's place once the pipe is read.
int ShowStandardInput(const BuildSettings& settings, terminal::TerminalOptions options, bool html) {
    // A failed open, giving -1, is no error yet: writing a page or plain text needs no keys. Each
    // way out below has to close the descriptor if there is one.
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Typed at the terminal itself, the text ends with Ctrl-D, and the terminal is no place for a notice.
    PipeInput input;
    std::string error;
    const bool read = ReadPipe(STDIN_FILENO, isatty(STDIN_FILENO) ? -1 : tty, LargestInput, input, error);
    LoadedDocument loaded;
    if (read && input.Cut)
        std::cerr << "selfshow: standard input holds more than " << LargestInput << " bytes; the first "
                  << LargestInput << " are shown\n";
    if (read && !input.Ended)
        std::cerr << "selfshow: standard input had not ended; the " << input.Bytes.size() << " bytes that had come are shown\n";
    // When the read failed, nothing is loaded, and error still holds the read's message; otherwise
    // it holds the loader's.
    if (!read || !LoadPipedDocument(input.Bytes, settings, loaded, error)) {
        if (tty >= 0) close(tty);
        return Fail(Voice, error);
    }
    if (html) {
        if (tty >= 0) close(tty);
        return ShowInBrowser(loaded);
    }
    // Keys are needed only when the document is shown on a terminal, and the terminal has to take
    // over only when standard input is something else. With output into a pipe or file, a missing
    // /dev/tty does no harm.
    if (isatty(STDOUT_FILENO) && !isatty(STDIN_FILENO)) {
        if (tty < 0) return Fail(Voice, "standard input is the document, and there is no terminal (/dev/tty) to read the keys from");
        // From here on, code that reads standard input gets the keys. The copy does not inherit
        // O_CLOEXEC, so programs started later have the terminal as their input too.
        dup2(tty, STDIN_FILENO);
    }
    if (tty >= 0) close(tty);
    return Show(loaded, options, "selfshow");
}

}  // namespace

int ViewCommand(const Arguments& args) {
    bool allowCommands = false, html = false, keepScreen = false;
    BuildSettings settings;
    CommandSyntax syntax{Voice, std::string(Usage) + DocumentOptionsHelp};
    syntax.TakesValue = [](const std::string& name) { return IsDocumentOption(name); };
    syntax.IsFlag = [](const std::string& name) {
        // The three flags named here are handled in Take below; a flag added to one place has to
        // be added to the other, or it would reach TakeDocumentOption.
        return IsOneOf(name, {"--allow-commands", "--html", "--keep-screen"}) || IsDocumentFlag(name);
    };
    syntax.Take = [&](const std::string& name, const std::string& value, std::string& error) {
        if (name == "--allow-commands") return allowCommands = true;
        if (name == "--html") return html = true;
        if (name == "--keep-screen") return keepScreen = true;
        return TakeDocumentOption(name, value, settings, error);
    };
    std::vector<std::string> positionals;
    int status = 0;
    if (!StartCommand(syntax, args, positionals, status)) return status;
    // A lone "-" arrives as a positional argument, because StartCommand takes only longer
    // arguments as options. There is at least one positional here, as none at all is already a
    // usage error.
    if (positionals[0] == StandardInputName)
        return ShowStandardInput(settings, terminal::TerminalOptions{!allowCommands, keepScreen}, html);
    LoadedDocument loaded;
    std::string error;
    if (!LoadDocument(positionals[0], settings, loaded, error)) return Fail(Voice, error);
    // A page runs no commands and uses no terminal, so --allow-commands and --keep-screen have no
    // effect on this path.
    if (html) return ShowInBrowser(loaded);
    terminal::TerminalOptions options{!allowCommands, keepScreen};
    struct stat viewed {};
    // The document is already loaded, so a failed stat does not stop the command; the file's
    // identity is then left unknown.
    if (stat(positionals[0].c_str(), &viewed) == 0) {
        options.ViewedKnown = true;
        // Device and inode together identify a file however its path is written, through links as
        // well.
        options.Viewed = terminal::FileIdentity{viewed.st_dev, viewed.st_ino};
    }
    return Show(loaded, options, "selfshow view");
}

// The sample is embedded as source text and built on each start, with default settings, by the
// same ImageFromSource that serves source documents. A failure is signed as the view command's,
// though no command was given.
int ShowSampleCommand() {
    const native::EmbeddedBytes sample = native::SampleDocument();
    LoadedDocument loaded;
    std::string error;
    if (!ImageFromSource(std::vector<uint8_t>(sample.Data, sample.Data + sample.Size), BuildSettings{}, loaded,
                         error))
        return Fail(Voice, "the sample document: " + error);
    // Our own sample: its commands run as it says.
    return Show(loaded, terminal::TerminalOptions{}, "selfshow");
}

}  // namespace selfshow
