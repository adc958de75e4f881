; The DOS viewer's own word at its end, which no core routine has: a PC
; shows bytes 80h-FFh in its active code page, so when that is not the
; document's (the layout record's) the reader is told, in ASCII, which code
; page to load and how. The line stands on the last text row, which the
; prompt would take anyway, and once the screen is the viewer's no more, so
; nothing of the document is covered while it is read and no key is waited
; for. DOS before 3.30 has no active code page; it, and a DOS whose call
; fails, hear nothing. Nor does a document of code page 437, the code page
; every DOS file was read in before the word was recorded: it ends as such a
; file always did, on any PC.

        section data
OtherCodePageMessage:   db OtherCodePageMessage.Text

        section code
Code.OtherCodePage:

; TellOtherCodePage: entered from Quit once the status row is cleared.
; Writes the line through DOS from the start of the last text row, which
; it clears first, and leaves the cursor on the row below. Changes AX, BX,
; CX, DX, SI.
TellOtherCodePage:
        cmp     word [RecordedCodePage], DefaultCodePage
        je      .r
        mov     ah, 30h                 ; GetVersion: AL major, AH minor
        int     21h
        xchg    al, ah
        cmp     ax, 3 * 256 + 30
        jb      .r
        mov     ax, 6601h               ; GetGlobalCodePage: BX the active one
        int     21h
        jc      .r
        cmp     bx, [RecordedCodePage]
        je      .r
        push    bx
        mov     al, 0
        mov     bh, ExitStatusAttribute
        mov     cx, LastTextRow * 256
        mov     dx, LastTextRow * 256 + ScreenColumns - 1
        call    ScrollDown
        mov     dx, LastTextRow * 256   ; the BIOS's cursor, which direct video leaves alone
        call    SetCursor
        pop     bx
        mov     si, OtherCodePageMessage
.next:  lodsb
        cmp     al, '$'
        je      .r
        mov     dx, [RecordedCodePage]
        cmp     al, DocumentCodePageMark
        je      .number
        mov     dx, bx
        cmp     al, PcCodePageMark
        je      .number
        mov     dl, al
        mov     ah, 02h                 ; DisplayCharacter
        int     21h
        jmp     .next
.number:
        mov     ax, dx
        call    DisplayNumber
        jmp     .next
.r:     ret

; DisplayNumber: AX, in decimal through DOS. Changes AX, CX, DX.
DisplayNumber:
        push    bx
        mov     bx, 10
        xor     cx, cx
.divide:
        xor     dx, dx
        div     bx
        push    dx
        inc     cx
        test    ax, ax
        jnz     .divide
.show:  pop     dx
        add     dl, '0'
        mov     ah, 02h                 ; DisplayCharacter
        int     21h
        loop    .show
        pop     bx
        ret
