; render/DrawLine.cpp: drawing one document line with its inline codes.

        section code
Code.DrawLine:

; HexValue: AL a byte. CF clear and AL its value when it is a hex digit
; (the core's IsHexDigit and HexValue in one), CF set otherwise.
HexValue:
        cmp     al, '0'
        jb      .not
        cmp     al, '9'
        jbe     .digit
        or      al, 20h                 ; A-F as a-f
        cmp     al, 'a'
        jb      .not
        cmp     al, 'f'
        ja      .not
        sub     al, 'a' - 10 - '0'
.digit: sub     al, '0'
        clc
        ret
.not:   stc
        ret

; ParseColour: SI at a colour code's two digits. Both hex digits set
; TextAttribute and are consumed; otherwise nothing is consumed and nothing
; changes. Changes AX, CL, SI.
ParseColour:
        mov     al, [InText(si)]
        call    HexValue
        jc      .r
        mov     ah, al
        mov     al, [InText(si + 1)]
        call    HexValue
        jc      .r
        mov     cl, 4
        shl     ah, cl
        or      al, ah
        mov     [TextAttribute], al
        inc     si
        inc     si
.r:     ret

; DrawDocumentLine: AX line (DX:AX in the large layout), drawn on row DrawRow as a page row: ColumnOffset
; raw bytes are skipped first, codes included and none of them interpreted;
; a line end among them leaves the row blank. Gives AL as DrawLine.
; Changes every register.
DrawDocumentLine:
        mov     bx, ax
        call    LineStart
        mov     cx, [ColumnOffset]
        jcxz    DrawLine
.skip:  TextLodsb
        cmp     al, CR
        je      DrawLine.proceed
        cmp     al, LF
        je      DrawLine.proceed
        loop    .skip
        ; fall through to DrawLine

; DrawLine (the core's DrawLine): SI position, drawn on row DrawRow from
; column 0. Gives AL Proceed when the line is done, otherwise the re-entry
; point an embedded command abandoned the pass for. Changes every register.
DrawLine:
        cmp     byte [QuitRequest], 0
        jne     .proceed
        mov     dh, [DrawRow]
        mov     dl, 0                   ; column
.column:
        call    VideoSetCursor
.byte:  TextLodsb
        cmp     al, CR
        je      .proceed
        cmp     al, LF
        je      .proceed
        cmp     al, Tilde
        jne     .show
        ; ActOnCode: SI at the byte after the tilde
        mov     al, [InText(si)]
        cmp     al, Tilde               ; literal tilde
        je      .literal
        cmp     al, '{'                 ; brace escape: the brace is read next as a character
        je      .byte
        cmp     al, '/'
        je      .command
        cmp     al, '#'                 ; label anchor: the label character goes with it
        je      .anchor
        call    HexValue
        mov     al, Tilde               ; a plain tilde
        jc      .show
        call    ParseColour             ; a colour code, or a lone digit then shown as text
        jmp     .byte
.anchor:
        inc     si
        inc     si
        jmp     .byte
.literal:
        inc     si
.show:  cmp     byte [HideText], 0
        jne     .next
        mov     bl, [TextAttribute]
        mov     cx, 1
        call    VideoWrite
.next:  inc     dl
        cmp     dl, ScreenColumns
        jb      .column
.proceed:
        mov     al, ReEntry.Proceed
        ret
.command:
        push    dx
        call    DispatchCommand
        pop     dx
        cmp     al, ReEntry.Proceed
        jne     .r
        ; A code takes no column. A command may have moved the cursor to
        ; draw a bar; the line goes on in its own cell.
        call    VideoSetCursor
        jmp     .byte
.r:     ret
