/*
 * Reads inline codes in two ways that share EndsArgument, so both stop an argument at the same
 * byte. ReadLineCode measures a code inside one bounded line and changes nothing, with
 * ReadArgument adding a command's argument. TakeArgument instead walks the document itself and
 * moves the caller's position.
 */
#include "codes/Codes.h"

namespace selfshow {

namespace {

// Checking the last row catches a row added or dropped before it.
static_assert(RowOf(CodeKind::PlainTilde).Kind == CodeKind::PlainTilde, "CodeTable follows CodeKind");

// A command code's argument, read from the byte behind the command byte.
LineCode ReadArgument(TextLine line, LineCode code) {
    size_t next = code.Offset + RowOf(CodeKind::Command).Length;
    const ArgumentKind argument = code.Command ? code.Command->Argument : ArgumentKind::None;
    if (argument == ArgumentKind::Braced) code.HasArgument = line.At(next++) == OpenBrace;  // or the byte lost in its place
    else code.HasArgument = argument == ArgumentKind::Direct;
    if (code.HasArgument) {
        // At gives CR past the line's end, so an unclosed argument still stops.
        code.ArgumentStart = next;
        while (!EndsArgument(line.At(next))) ++next;
        code.ArgumentLength = next - code.ArgumentStart;
        code.Closed = line.At(next) == CloseBrace;
        ++next;  // the terminator
    }
    // For ~/H{ab} the argument starts 4 bytes in, is 2 long, and Length is 7.
    code.Length = next - code.Offset;
    return code;
}

}  // namespace

LineCode ReadLineCode(TextLine line, size_t offset) {
    LineCode code{};
    code.Offset = offset;
    code.Byte = line.At(offset);
    code.Kind = code.Byte == Tilde ? ClassifyCode(line.At(offset + 1), line.At(offset + 2)) : CodeKind::Text;
    code.Length = RowOf(code.Kind).Length;
    switch (code.Kind) {
    case CodeKind::Command:
        code.Byte = line.At(offset + 2);
        code.Command = FindCommand(code.Byte);
        return ReadArgument(line, code);
    case CodeKind::Anchor: code.Byte = line.At(offset + 2); break;
    case CodeKind::Colour:
        code.Byte = line.At(offset + 1);
        code.Second = line.At(offset + 2);
        break;
    case CodeKind::LoneDigit:
    // Byte only looks ahead: Length stays 1, so this character is read again next.
    case CodeKind::PlainTilde: code.Byte = line.At(offset + 1); break;
    case CodeKind::Text:
    case CodeKind::LiteralTilde:
    case CodeKind::BraceEscape: break;
    }
    return code;
}

uint16_t TakeArgument(const DocumentImage& doc, uint32_t& position, uint8_t* target, uint16_t capacity) {
    uint16_t kept = 0;
    for (uint32_t read = 0; read < SegmentSize; ++read) {
        const uint8_t b = doc.Byte(position++);
        if (EndsArgument(b)) break;
        // With capacity 0 target is never touched, so SkipArgument can pass nullptr.
        if (kept < capacity) target[kept++] = b;
    }
    return kept;
}

}  // namespace selfshow
