#pragma once
// The proof that a text brings no code alive when a line is read from any
// byte on, as a view cut sideways reads it: every code read from there (a
// command, a colour code, an anchor, a tilde that drops itself) stands where
// reading the line from its start finds the same code. Used on what the
// converters write, by their fuzzers and by the tests.
#include <string>
#include <vector>

#include "codes/Codes.h"

namespace selfshow::fuzzing {

// Whether a code of this kind acts (or hides its tilde) rather than showing
// its bytes: what a cut must not make of text.
inline bool Acts(CodeKind kind) {
    return kind != CodeKind::Text && kind != CodeKind::LiteralTilde && kind != CodeKind::PlainTilde;
}

// Empty when no line, read from any byte on, brings a code alive; else where
// the first one does. Lines for which skip(line from 0) holds are left out:
// the author's own.
template <typename Skip>
std::string FirstCodeACutBringsAlive(const std::vector<uint8_t>& text, Skip&& skip) {
    size_t start = 0;
    for (size_t l = 0; start < text.size(); ++l) {
        size_t end = start;
        while (end < text.size() && text[end] != LF) ++end;
        size_t length = 0;
        while (start + length < end && text[start + length] != CR) ++length;
        const TextLine line{text.data() + start, length};
        start = end + 1;
        if (skip(l)) continue;
        // Where reading from the start puts a code or a byte: a reading from
        // elsewhere that comes to one of these reads on as that one does.
        std::vector<bool> boundary(length + 1);
        for (size_t at = 0; at < length; at += ReadLineCode(line, at).Length) boundary[at] = true;
        for (size_t from = 1; from < length; ++from)
            for (size_t at = from; at < length && !boundary[at];) {
                const LineCode code = ReadLineCode(line, at);
                if (Acts(code.Kind))
                    return "line " + std::to_string(l + 1) + ", read from byte " + std::to_string(from + 1) +
                           ": a " + RowOf(code.Kind).Name + " at byte " + std::to_string(at + 1) + " in \"" +
                           std::string(line.Bytes, line.Bytes + length) + "\"";
                at += code.Length;
            }
    }
    return "";
}

}  // namespace selfshow::fuzzing
