#pragma once
// The keys the main loop dispatches: one row a key, its scan code and its
// handler, in the order of the dispatch indices. Index 0 stands for the label
// keys F1 to F10, which take their label character instead; the key in row k
// has dispatch index k + 1.
#include "actions/Actions.h"
#include "locate/Locate.h"
#include "platform/Keys.h"
#include "viewer/Viewer.h"

namespace selfshow {

using KeyHandler = ReEntry (*)(Viewer&);

struct KeyRow {
    uint8_t Scan;
    KeyHandler Handler;
    const char* Name;  // the handler's name
};

constexpr KeyRow KeyTable[] = {
    {Scan::Left, ScrollLeft, "ScrollLeft"},
    {Scan::Right, ScrollRight, "ScrollRight"},
    {Scan::Home, HomeKey, "HomeKey"},
    {Scan::End, GotoEnd, "GotoEnd"},
    {Scan::Esc, EndViewer, "EndViewer"},
    {Scan::PgUp, PageUp, "PageUp"},
    {Scan::PgDn, PageDown, "PageDown"},
    {Scan::Down, LineDown, "LineDown"},
    {Scan::Up, LineUp, "LineUp"},
    {Scan::T, WriteDocument, "WriteDocument"},
    {Scan::F, FindString, "FindString"},
    {Scan::C, ContinueSearch, "ContinueSearch"},
    {Scan::N, GotoLine, "GotoLine"},
    {Scan::S, AutoScrollForwardKey, "AutoScrollForwardKey"},  // Ctrl-S, Alt-S: the letter itself toggles the output route
    {Scan::U, AutoScrollBackwardKey, "AutoScrollBackwardKey"},
};
constexpr uint8_t KeyCount = sizeof KeyTable / sizeof KeyTable[0];

constexpr uint8_t LabelKeysIndex = 0;

// The dispatch index of a key: its row's, or LabelKeysIndex for a key no row has.
constexpr uint8_t DispatchIndexOf(uint8_t scan) {
    for (uint8_t k = 0; k < KeyCount; ++k)
        if (KeyTable[k].Scan == scan) return static_cast<uint8_t>(k + 1);
    return LabelKeysIndex;
}
constexpr uint8_t EscIndex = DispatchIndexOf(Scan::Esc), UpIndex = DispatchIndexOf(Scan::Up);

constexpr KeyHandler HandlerOf(uint8_t index) { return KeyTable[index - 1].Handler; }

}  // namespace selfshow
