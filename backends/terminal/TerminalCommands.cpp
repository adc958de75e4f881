// Running a command on the terminal: the environment the viewer reads COMSPEC
// from, the reader's consent, and /bin/sh.
#include "backends/terminal/TerminalPc.h"

#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "backends/terminal/CommandPrompt.h"
#include "backends/terminal/Traits.h"
#include "backends/terminal/Tty.h"

extern char** environ;

namespace selfshow::terminal {

void TerminalPc::BuildEnvironment() {
    const char* comspec = getenv("COMSPEC");
    Environment.AddComspec(comspec && *comspec ? comspec : "/bin/sh");
    for (char** entry = environ; entry && *entry; ++entry)
        if (!StartsWith(*entry, ComspecName)) Environment.Add("", *entry);
}

// Keys typed before a question must not answer it: a key sent together
// with the one that brought the question up is thrown away.
void TerminalPc::DiscardTypeahead() {
    tcflush(InFd, TCIFLUSH);
    InputLength = 0;
    HavePeeked = false;
}

// Shows a question about a command (the command as it will run, after
// heading) and waits for a key typed after it; a stop and continue, or a
// resize, shows the question again. A terminal made too small for it waits
// with the size notice, as the viewer does, so that no line of the question
// scrolls away unseen; keys typed meanwhile do not answer it.
Key TerminalPc::AskAbout(const uint8_t* command, uint8_t length, const char* heading, const char* question) {
    DiscardTypeahead();
    Key key{};
    for (bool shown = false;;) {
        if (!shown || ResizePending) {
            ResizePending = 0;
            if (!LargeEnough()) {
                WaitUntilLargeEnough();  // or the reader leaves
                DiscardTypeahead();
            }
            char text[PromptBytesFor(CommandSize)];
            Paint.Put("\x1b[0m\x1b[H\x1b[2J");
            Paint.Put(heading);
            Paint.Put("\r\n\r\n");
            Paint.Put(reinterpret_cast<const uint8_t*>(text), CommandForPrompt(command, length, text, sizeof text));
            Paint.Put("\r\n\r\n");
            Paint.Put(question);
            Paint.Flush();
            Paint.Invalidate();
            shown = true;
        }
        if (DecodeWaiting(key)) return key;
        FillInput(-1, true);
    }
}

bool TerminalPc::AskToRun(const uint8_t* command, uint8_t length) {
    for (size_t i = 0; i < AnswerCount; ++i)
        if (Answers[i].Length == length && memcmp(Answers[i].Text, command, length) == 0) return Answers[i].Allowed;
    const Key key = AskAbout(command, length, "This document wants to run a command:", "Run it? (y/N) ");
    const bool allowed = key.Char == 'y' || key.Char == 'Y';
    Paint.Put(allowed ? "yes\r\n\r\n" : "no\r\n");
    Paint.Flush();
    CommandAnswer& answer = Answers[AnswerCount < RememberedCommands ? AnswerCount++ : RememberedCommands - 1];
    answer.Length = length;
    memcpy(answer.Text, command, length);
    answer.Allowed = allowed;
    return allowed;
}

// The shell would get the command only up to its NUL: a different command.
void TerminalPc::RefuseCommand(const uint8_t* command, uint8_t length) {
    constexpr const char* Why = "a command holding a NUL byte was not run: the shell would get only the part before it";
    if (!Options.AskBeforeCommands) {
        AddNote(Why);
        return;
    }
    (void)AskAbout(command, length, "This document wants to run a command that holds a NUL byte:",
                   "The shell would get only the part before the NUL, so it is not run. Press a key. ");
    Paint.Put("\r\n");
    Paint.Flush();
}

void TerminalPc::RunShell(const uint8_t* command, uint8_t length) {
    char text[CommandSize + 1];
    memcpy(text, command, length);
    text[length] = 0;
    NormalMode();
    struct sigaction ignore {}, savedInt {}, savedQuit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInt);  // Ctrl-C while the child runs is the child's
    sigaction(SIGQUIT, &ignore, &savedQuit);
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        ChildSignals();
        execl("/bin/sh", "sh", "-c", text, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid > 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    sigaction(SIGINT, &savedInt, nullptr);
    sigaction(SIGQUIT, &savedQuit, nullptr);
    RawMode();
}

void TerminalPc::LoadAndExecute(const uint8_t*, const ExecParameterBlock& block) {
    // The tail is "/C command": the command goes to the POSIX shell, whatever COMSPEC names.
    const uint8_t* tail = block.CommandTail + 1;
    uint8_t length = block.CommandTail[0];
    while (length && *tail == ' ') ++tail, --length;
    if (length >= 2 && tail[0] == '/' && (tail[1] | 0x20) == 'c') tail += 2, length = static_cast<uint8_t>(length - 2);
    if (length && *tail == ' ') ++tail, --length;
    if (length > CommandSize) length = CommandSize;

    Repaint();  // the cleared screen, with the cursor where the command's output begins
    Paint.Put("\x1b[r");  // the child gets the whole terminal to scroll
    Paint.Flush();
    Passthrough = true;
    Paint.Invalidate();
    if (!ReachesShellWhole(tail, length)) return RefuseCommand(tail, length);
    if (Options.AskBeforeCommands && !AskToRun(tail, length)) return;
    RunShell(tail, length);
}

}  // namespace selfshow::terminal
