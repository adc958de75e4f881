; locate/GotoLine.cpp: N asks for a line number, counted from 1, and shows
; that line in row 1.

        section data
LineNumberPrompt: db    LineNumberPrompt.Words, 0

        section code
Code.GotoLine:

; ParseLineNumber: DI the four cells of LineNumberField. Up to three leading
; spaces, then digits up to a space, a NUL or the fourth cell; whatever
; follows the ending space is not read. Gives AX the number with CF clear,
; or CF set. Changes BX, CX, DX, SI.
ParseLineNumber:
        mov     si, di
        xor     ax, ax
        mov     bh, 0                   ; 0: no digit read yet, 1: digits
        mov     cx, LineNumberCapacity
.cell:  mov     bl, [si]
        inc     si
        cmp     bh, 0
        jne     .digits
        cmp     bl, ' '
        jne     .digit
        cmp     cx, 1                   ; a fourth space leaves no cell for a digit
        jne     .next
        jmp     .digit
.digits:
        cmp     bl, ' '
        je      .valid
        cmp     bl, 0
        je      .valid
.digit: sub     bl, '0'
        cmp     bl, 9
        ja      .invalid
        mov     bh, 1
        mov     dx, 10
        mul     dx
        add     al, bl
        adc     ah, 0
.next:  loop    .cell
.valid: clc
        ret
.invalid:
        stc
        ret

; GotoLine: neither clamped nor moved sideways: the
; next paging key clamps. Gives AL Redraw. Changes every register.
GotoLine:
        mov     si, LineNumberPrompt
        mov     dl, LineNumberColumn
        mov     di, LineNumberField
        mov     bl, LineNumberCapacity
        call    AskOnStatusRow
        jnc     .redraw
        call    ParseLineNumber
        jc      .redraw
        mov     cx, [LineCount]         ; RealLines
        jcxz    .lines
        dec     cx
.lines: cmp     ax, cx
        ja      .redraw
        cmp     ax, 0
        je      .top
        dec     ax
.top:   mov     [TopLine], ax
.redraw:
        jmp     Redrawn
