// The one-line editor behind every prompt. It talks to the video and
// keyboard services itself, whatever DirectVideo says, so that inside a field
// the S key types an S.
#include "input/Input.h"
#include "platform/Keys.h"

namespace selfshow {

namespace {

void ClearField(FieldView field) {
    for (uint8_t i = 0; i < field.Capacity; ++i) field.Text[i] = 0;
}

void DrawField(Viewer& viewer, FieldView field) {
    Platform& pc = *viewer.Pc;
    const CursorPosition start = pc.ReadCursor();
    pc.WriteCharAttr(' ', TypedAttribute, field.Capacity);
    for (uint8_t i = 0; i < field.Capacity; ++i) {
        const uint8_t ch = field.Text[i];
        if (ch == 0 || ch == CR) break;
        pc.SetCursor(start.Row, static_cast<uint8_t>(start.Column + i));
        pc.WriteCharAttr(ch, DrawnAttribute, 1);
    }
    pc.SetCursor(start.Row, start.Column);
}

// One edit in progress: the field, where it starts on the screen, and the
// index at which the next character goes.
struct Edit {
    Viewer& View;
    FieldView Field;
    CursorPosition Start;
    uint8_t Index;

    void PlaceCursor() const {
        View.Pc->SetCursor(Start.Row, static_cast<uint8_t>(Start.Column + Index));
    }
    void Redraw() const {
        View.Pc->SetCursor(Start.Row, Start.Column);
        DrawField(View, Field);
        PlaceCursor();
    }
};

// The character at the index goes; the last cell takes the terminator's NUL.
void DeleteAt(Edit& edit) {
    uint8_t* text = edit.Field.Text;
    for (uint8_t i = edit.Index; i < edit.Field.Capacity; ++i) text[i] = text[i + 1];
    edit.Redraw();
}

// Makes room at the index; the byte in the last cell is lost.
void InsertShift(Edit& edit) {
    uint8_t* text = edit.Field.Text;
    for (uint8_t i = static_cast<uint8_t>(edit.Field.Capacity - 1); i > edit.Index; --i) text[i] = text[i - 1];
    edit.Redraw();
}

void MoveLeft(Edit& edit) {
    if (edit.Index == 0) return;
    uint8_t* text = edit.Field.Text;
    // Stepping back over a space at the end of the text drops it.
    if (text[edit.Index] == 0 && text[edit.Index - 1] == ' ') text[edit.Index - 1] = 0;
    --edit.Index;
    edit.PlaceCursor();
}

void MoveRight(Edit& edit) {
    if (edit.Index == edit.Field.Capacity) return;
    // Stepping past the end of the text grows it by a space.
    if (edit.Field.Text[edit.Index] == 0) edit.Field.Text[edit.Index] = ' ';
    ++edit.Index;
    edit.PlaceCursor();
}

void EmptyField(Edit& edit) {
    ClearField(edit.Field);
    edit.Index = 0;
    edit.Redraw();
}

void Backspace(Edit& edit) {
    if (edit.Index == 0) return;
    --edit.Index;
    edit.PlaceCursor();
    DeleteAt(edit);
}

void TypeCharacter(Edit& edit, uint8_t ch) {
    if (edit.Index == edit.Field.Capacity) return;
    if (edit.View.State.InsertMode == 1) InsertShift(edit);
    edit.Field.Text[edit.Index] = ch;
    edit.View.Pc->WriteCharAttr(ch, TypedAttribute, 1);
    ++edit.Index;
    edit.PlaceCursor();
}

bool IsTypedCharacter(const Viewer& viewer, uint8_t ch) { return FieldTakes(viewer.State.CodePageIndex, ch); }

}  // namespace

uint8_t EditField(Viewer& viewer, FieldView field) {
    Platform& pc = *viewer.Pc;
    Edit edit{viewer, field, pc.ReadCursor(), 0};
    DrawField(viewer, field);
    for (;;) {
        // Esc, Enter and Backspace go by character code, the editing keys by
        // scan code, in this order: keypad keys with NumLock on edit.
        const Key key = pc.ReadKeyboard();
        if (key.Char == Char::Esc) {
            ClearField(field);  // the screen keeps the old text until the caller redraws
            return Char::Esc;
        }
        if (key.Char == Char::Enter) return Char::Enter;
        switch (key.Scan) {
        case Scan::Del: DeleteAt(edit); continue;
        case Scan::Left: MoveLeft(edit); continue;
        case Scan::Right: MoveRight(edit); continue;
        case Scan::Ins: viewer.State.InsertMode ^= 1; continue;
        case Scan::Home:
        case Scan::End: EmptyField(edit); continue;
        default: break;
        }
        if (key.Char == Char::Backspace) Backspace(edit);
        else if (IsTypedCharacter(viewer, key.Char)) TypeCharacter(edit, key.Char);
    }
}

}  // namespace selfshow
