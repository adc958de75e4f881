; bars/Bars.cpp: the title bar (row 0), the status line (row 24) and the
; text area between them.

        section code
Code.Bars:

; DrawHeader: HeaderLine bytes 0-79 on row 0. Changes AX, BX, CX, DX.
DrawHeader:
        push    si
        mov     si, HeaderLine
        mov     dx, HeaderRow * 256
        call    DrawBar
        call    VideoSetCursor          ; behind the last cell, as each cell's move is
        pop     si
        ret

; DrawFooter: StatusLine bytes 0-79 on row 24. Always through the video
; service first: with direct output on, this is where the hardware cursor
; rests after every status refresh. Changes AX, BX, CX, DX.
DrawFooter:
        mov     dx, LastTextRow * 256
        call    SetCursor
        push    si
        mov     si, StatusLine
        mov     dx, StatusRow * 256
        call    DrawBar
        pop     si
        ret

; DrawBar: SI the bar's text, DH its row: each cell's cursor move, then the
; cell. Gives DL = 80. Changes AX, BX, CX, SI.
DrawBar:
        mov     bl, BarAttribute
        mov     cx, 1
.cell:  call    VideoSetCursor
        lodsb
        call    VideoWrite
        inc     dl
        cmp     dl, ScreenColumns
        jb      .cell
        ret

%ifdef LargeLayout
; UpdateStatusLine: Row and Col digits into the status line, then DrawFooter.
; Changes AX, BX, CX, DX, DI.
UpdateStatusLine:
        mov     ax, [TopLine]
        mov     dx, [TopLine + 2]
        add     ax, 1
        adc     dx, 0
        mov     di, StatusLine + RowDigitsEnd
        mov     cx, RowDigits
        call    StoreDigits
        mov     ax, [ColumnOffset]
        inc     ax
        xor     dx, dx
        mov     di, StatusLine + ColDigitsEnd
        mov     cx, ColDigits
        call    StoreDigits
        jmp     DrawFooter

; StoreDigits: DX:AX number, DI its last cell, CX digits, stored from the
; last cell back: each digit by two divisions, the high word's first.
; Changes AX, BX, CX, DX, DI.
StoreDigits:
        push    bp
        mov     bx, 10
.digit: mov     bp, ax
        mov     ax, dx
        xor     dx, dx
        div     bx                      ; AX the high word's quotient, DX what it leaves
        xchg    ax, bp
        div     bx
        add     dl, '0'
        mov     [di], dl
        dec     di
        mov     dx, bp
        loop    .digit
        pop     bp
        ret
%else
; UpdateStatusLine: Row and Col digits into the status line, then DrawFooter.
; Changes AX, BX, CX, DX, DI.
UpdateStatusLine:
        mov     ax, [TopLine]
        inc     ax
        mov     di, StatusLine + RowDigitsEnd
        mov     cx, RowDigits
        call    StoreDigits
        mov     ax, [ColumnOffset]
        inc     ax
        mov     di, StatusLine + ColDigitsEnd
        mov     cx, ColDigits
        call    StoreDigits
        jmp     DrawFooter

; StoreDigits: AX number, DI its last cell, CX digits, stored from the last
; cell back. Changes AX, BX, CX, DX, DI.
StoreDigits:
        mov     bx, 10
.digit: xor     dx, dx
        div     bx
        add     dl, '0'
        mov     [di], dl
        dec     di
        loop    .digit
        ret
%endif

; ClearTextArea: clears rows 1-23 in TextAttribute and draws the title bar.
; Changes AX, BX, CX, DX.
ClearTextArea:
        mov     al, 0
        mov     bh, [TextAttribute]
        mov     cx, TextArea.TopLeft
        mov     dx, TextArea.BottomRight
        call    ScrollDown
        jmp     DrawHeader
