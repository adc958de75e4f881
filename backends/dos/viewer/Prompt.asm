; locate/Prompt.h: the status-row prompts and their fields.

        section code
Code.Prompt:

; WritePrompt: SI the prompt's words, ending in NUL. A CR and exactly 79
; characters by teletype, so the cursor stops in column 79 and the screen
; never scrolls; teletype keeps each cell's attribute, so the prompt takes
; the status line's colours. Changes AX, CX, DX, SI.
WritePrompt:
        mov     dx, PromptRow * 256
        call    SetCursor
        mov     al, CR
        call    Teletype
        mov     cx, ScreenColumns - 1
.words: lodsb
        cmp     al, 0
        je      .spaces
        call    Teletype
        loop    .words
.spaces:
        mov     al, ' '
.space: call    Teletype
        loop    .space
        ret

; AskOnStatusRow: SI the prompt's words, DL the field's column, DI the
; field's text, BL its capacity. CF set when the reader ended the edit with
; Enter on a text that is not empty. Changes AX, BX, CX, DX, SI.
AskOnStatusRow:
        push    dx
        call    WritePrompt
        pop     dx
        mov     dh, PromptRow
        call    SetCursor
        call    EditField
        cmp     al, Char.Esc
        je      .no
        cmp     byte [di], 0
        je      .no
        stc
        ret
.no:    clc
        ret
