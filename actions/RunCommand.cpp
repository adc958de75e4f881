// The ~/X{command} code: runs a command line through the command interpreter
// named by COMSPEC, then waits for a key.
#include "actions/Actions.h"

namespace selfshow {

namespace {

constexpr uint8_t TailPrefix[] = {'/', 'C', ' '};
constexpr uint8_t TailPrefixLength = sizeof TailPrefix;


// A DOS command tail: length byte, text, CR.
struct CommandTail {
    uint8_t Bytes[1 + TailPrefixLength + LongestCommand + 1];
};

// Paragraphs from the program segment prefix to the end of the LineTable:
// everything behind it is given back so that the interpreter can load there.
// A block DOS gives holds at most FFFFh paragraphs; a valid image's figures
// keep the sum inside 32 bits.
uint16_t ImageParagraphs(const DocumentImage& doc) {
    const uint32_t end = doc.TextStart + doc.DocumentLength + EntrySize(doc.Layout) * doc.LineCount;
    const uint32_t paragraphs = end / 16 + (end % 16 != 0);
    return static_cast<uint16_t>(paragraphs < 0xFFFF ? paragraphs : 0xFFFF);
}

// The command from position, an argument like any other, as a tail: "/C ",
// at most LongestCommand bytes of it, CR.
void TakeCommand(const DocumentImage& doc, uint32_t& position, CommandTail& tail) {
    uint8_t* bytes = tail.Bytes;
    for (uint8_t i = 0; i < TailPrefixLength; ++i) bytes[1 + i] = TailPrefix[i];
    const uint16_t copied = TakeArgument(doc, position, bytes + 1 + TailPrefixLength, LongestCommand);
    bytes[1 + TailPrefixLength + copied] = CR;
    bytes[0] = static_cast<uint8_t>(TailPrefixLength + copied);
}

bool NameEndsBefore(Platform& pc, uint16_t equals) {
    if (equals < InterpreterNameLength) return false;
    const uint16_t first = static_cast<uint16_t>(equals - InterpreterNameLength);
    for (uint16_t i = 0; i < InterpreterNameLength; ++i)
        if (pc.EnvironmentByte(static_cast<uint16_t>(first + i)) != InterpreterName[i]) return false;
    return true;
}

// The interpreter's path from the environment: the value behind the first
// "=" within the block's first 255 bytes whose seven bytes before it read
// COMSPEC. The start of the name is not tested, so XCOMSPEC= matches too.
// The scan stops at the block's end; a path too long for the buffer counts
// as none. False when there is no interpreter to run.
bool FindInterpreter(Platform& pc, uint8_t (&path)[LongestPath + 1]) {
    uint8_t previous = 0;  // a NUL at the very start is an empty block
    for (uint16_t at = 0; at < EnvironmentScanLength; ++at) {
        const uint8_t b = pc.EnvironmentByte(at);
        if (b == 0 && previous == 0) return false;  // an empty entry ends the block
        previous = b;
        if (b != '=' || !NameEndsBefore(pc, at)) continue;
        for (uint16_t i = 0; i <= LongestPath; ++i) {
            path[i] = pc.EnvironmentByte(static_cast<uint16_t>(at + 1 + i));
            if (path[i] == 0) return true;
        }
        return false;
    }
    return false;
}

// The tail and the path live in the image's data, not on the stack: the
// viewer's stack is small and DOS keeps nothing of ours across the call.
CommandTail Tail;
uint8_t InterpreterPath[LongestPath + 1];

}  // namespace

void RunCommand(Viewer& viewer, uint32_t& position) {
    Platform& pc = *viewer.Pc;
    pc.ResizeMemory(ImageParagraphs(viewer.Doc));
    if (!TakeOpeningBrace(viewer.Doc, position)) return;
    TakeCommand(viewer.Doc, position, Tail);

    pc.ScrollDown(0, WholeScreen, ClearAttribute);
    VideoSetCursor(viewer, 0, 0);
    // Without an interpreter the reader still gets the message and the wait,
    // as after a start that failed.
    if (FindInterpreter(pc, InterpreterPath)) {
        const ExecParameterBlock block{0, Tail.Bytes, FirstFcbOffset, SecondFcbOffset};
        AllowBlinking(viewer, true);
        pc.LoadAndExecute(InterpreterPath, block);
        AllowBlinking(viewer, false);
    }
    pc.DisplayString(ContinueMessage);
    (void)pc.ReadKeyboard();
}

}  // namespace selfshow
