; locate/GotoLine.cpp: N asks for a line number, counted from 1, and shows
; that line in row 1.

        section data
LineNumberPrompt: db    LineNumberPrompt.Words, 0

        section code
Code.GotoLine:

; ParseLineNumber: DI the LineNumberCells cells of LineNumberField. Up to
; one space fewer than the cells, then digits up to a space, a NUL or the
; last cell; whatever follows the ending space is not read. Gives AX the
; number (DX:AX in the large layout) with CF clear, or CF set. Changes BX,
; CX, DX, SI, and DI in the large layout.
ParseLineNumber:
        mov     si, di
        xor     ax, ax
        mov     bh, 0                   ; 0: no digit read yet, 1: digits
        mov     cx, LineNumberCells
%ifdef LargeLayout
        xor     di, di                  ; the number's high word
%endif
.cell:  mov     bl, [si]
        inc     si
        cmp     bh, 0
        jne     .digits
        cmp     bl, ' '
        jne     .digit
        cmp     cx, 1                   ; a space in the last cell leaves none for a digit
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
%ifdef LargeLayout
        xchg    ax, di
        mov     dx, 10
        mul     dx                      ; the high word times ten
        xchg    ax, di
        mov     dx, 10
        mul     dx
        add     di, dx
        add     al, bl
        adc     ah, 0
        adc     di, 0
.next:  loop    .cell
.valid: mov     dx, di
        clc
        ret
%else
        mov     dx, 10
        mul     dx
        add     al, bl
        adc     ah, 0
.next:  loop    .cell
.valid: clc
        ret
%endif
.invalid:
        stc
        ret

; GotoLine: neither clamped nor moved sideways: the
; next paging key clamps. Gives AL Redraw. Changes every register.
GotoLine:
        mov     si, LineNumberPrompt
        mov     dl, LineNumberColumn
        mov     di, LineNumberField
        mov     bl, LineNumberCells
        call    AskOnStatusRow
        jnc     .redraw
        call    ParseLineNumber
        jc      .redraw
%ifdef LargeLayout
        cmp     dx, [RealLines + 2]     ; no further than RealLines
        jb      .within
        ja      .redraw
        cmp     ax, [RealLines]
        ja      .redraw
.within:
        mov     cx, ax
        or      cx, dx
        jz      .top
        sub     ax, 1
        sbb     dx, 0
.top:   mov     [TopLine], ax
        mov     [TopLine + 2], dx
        jmp     Redrawn
%else
        mov     cx, [LineCount]         ; RealLines
        jcxz    .lines
        dec     cx
.lines: cmp     ax, cx
        ja      .redraw
        cmp     ax, 0
        je      .top
        dec     ax
.top:   mov     [TopLine], ax
%endif
.redraw:
        jmp     Redrawn
