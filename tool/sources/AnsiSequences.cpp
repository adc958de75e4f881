/*
 * Takes ANSI control sequences apart and applies them. ReadControlSequence turns the bytes from an
 * ESC [ into parameters, a final byte and the place to read on from, which it sets however the
 * sequence ends. SelectGraphics changes a pen by such parameters, and TakeMode picks mode 33 out
 * of a sequence already read.
 */
#include "tool/sources/AnsiSequences.h"

#include <algorithm>

namespace selfshow {

void SelectGraphics(Pen& pen, const std::vector<long>& parameters, const std::function<void(long)>& skipped) {
    for (size_t i = 0; i < parameters.size(); ++i) {
        const long p = parameters[i];
        if (p == 0) pen.Reset();
        else if (p == 1) pen.Bold = true;
        else if (p == 5) pen.Blink = true;
        else if (p == 7) pen.Reverse = true;
        else if (p == 22) pen.Bold = false;
        else if (p == 25) pen.Blink = false;
        else if (p == 27) pen.Reverse = false;
        else if (p >= 30 && p <= 37) pen.Foreground = static_cast<int8_t>(p - 30), pen.BrightForeground = false;
        else if (p == 39) pen.Foreground = -1, pen.BrightForeground = false;
        else if (p >= 40 && p <= 47) pen.Background = static_cast<int8_t>(p - 40), pen.BrightBackground = false;
        else if (p == 49) pen.Background = -1, pen.BrightBackground = false;
        else if (p >= 90 && p <= 97) pen.Foreground = static_cast<int8_t>(p - 90), pen.BrightForeground = true;
        else if (p >= 100 && p <= 107) pen.Background = static_cast<int8_t>(p - 100), pen.BrightBackground = true;
        else {
            skipped(p);
            // Steps over the colour's own parameters, which would otherwise be read as attributes:
            // in 38;5;1;7 the jump of 2 lands on the 1, and ++i goes on to 7, reverse.
            if ((p == 38 || p == 48) && i + 1 < parameters.size()) i += parameters[i + 1] == 5 ? 2 : parameters[i + 1] == 2 ? 4 : 1;
        }
    }
}

ControlSequence ReadControlSequence(const std::vector<uint8_t>& bytes, size_t start, size_t end) {
    ControlSequence sequence;
    size_t i = start + 2;
    sequence.PrivateMode = i < end && (bytes[i] == '?' || bytes[i] == '=' || bytes[i] == '>');
    if (sequence.PrivateMode) ++i;
    long value = -1;
    for (; i < end; ++i) {
        const uint8_t b = bytes[i];
        if (b >= '0' && b <= '9') {
            // Capped at each digit, so a long run of digits cannot overflow; the first digit
            // replaces the -1.
            value = std::min(9999L, (value < 0 ? 0 : value * 10) + (b - '0'));
        } else if (b == ';') {
            sequence.Parameters.push_back(value);
            value = -1;
        } else if (b >= 0x40 && b <= 0x7E) {
            break;
        } else if (b < 0x20 || b > 0x7E) {
            sequence.End = ControlSequence::Ending::Broken;
            // The stopping byte is not consumed: an ESC here can start a sequence of its own.
            sequence.Next = i;
            return sequence;
        }
    }
    if (i >= end) {
        sequence.Next = end;
        return sequence;
    }
    // The last parameter has no ; behind it, so ESC [ m gives a single -1.
    sequence.Parameters.push_back(value);
    sequence.End = ControlSequence::Ending::Final;
    sequence.Final = bytes[i];
    sequence.Next = i + 1;
    return sequence;
}

bool BitSevenRequest::TakeMode(const std::vector<uint8_t>& bytes, size_t start, const ControlSequence& read) {
    // PrivateMode is also set by = and >, hence the look at the byte itself; a Final ending means
    // that byte was read.
    const bool mode = read.End == ControlSequence::Ending::Final && read.PrivateMode && bytes[start + 2] == '?' &&
                      read.Parameters.size() == 1 && read.Parameters[0] == 33 && (read.Final == 'h' || read.Final == 'l');
    if (mode) Mode = read.Final == 'h';
    return mode;
}

}  // namespace selfshow
