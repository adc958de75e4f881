#pragma once
// The status-row prompts: a CR and exactly 79 characters, written by
// teletype, so the cursor stops in column 79 and the screen never scrolls.
#include "bars/Bars.h"
#include "input/Input.h"
#include "platform/Keys.h"

namespace selfshow {

constexpr uint8_t PromptRow = StatusRow;

struct PromptText {
    uint8_t Bytes[ScreenColumns + 1];  // CR, words, spaces to column 78, NUL
};

template <size_t N>
constexpr PromptText MakePrompt(const char (&words)[N]) {
    static_assert(N - 1 <= ScreenColumns - 1, "a prompt fits before column 79");
    PromptText prompt{};
    prompt.Bytes[0] = CR;
    for (size_t i = 1; i < ScreenColumns; ++i) prompt.Bytes[i] = i < N ? static_cast<uint8_t>(words[i - 1]) : ' ';
    prompt.Bytes[ScreenColumns] = 0;
    return prompt;
}

constexpr PromptText SearchPrompt = MakePrompt("Enter string:");
static_assert(SearchPrompt.Bytes[13] == ':' && SearchPrompt.Bytes[79] == ' ' && SearchPrompt.Bytes[80] == 0);
constexpr PromptText LineNumberPrompt = MakePrompt("Enter line number:");
static_assert(LineNumberPrompt.Bytes[18] == ':' && LineNumberPrompt.Bytes[79] == ' ' &&
              LineNumberPrompt.Bytes[80] == 0);

// Teletype keeps each cell's attribute: the prompt takes the status line's
// colours, and column 79 keeps its last cell.
inline void WritePrompt(Viewer& viewer, const PromptText& prompt) {
    viewer.Pc->SetCursor(PromptRow, 0);
    for (const uint8_t* b = prompt.Bytes; *b; ++b) viewer.Pc->Teletype(*b);
}

// The prompt, then its field from column on: true when the reader ended the
// edit with Enter on a text that is not empty.
inline bool AskOnStatusRow(Viewer& viewer, const PromptText& prompt, uint8_t column, FieldView field) {
    WritePrompt(viewer, prompt);
    viewer.Pc->SetCursor(PromptRow, column);
    return EditField(viewer, field) != Char::Esc && field.Text[0] != 0;
}

}  // namespace selfshow
