; document/DocumentImage.h: the document's lines through its line table.

        section code
Code.DocumentImage:

; LineStart: BX line. Gives SI its first byte, entry BX of the LineTable.
LineStart:
        mov     si, bx
        shl     si, 1
        add     si, [LineTablePosition]
        mov     si, [si]
        ret

; IsRealLine: AX line. CF set when it is one of lines 0 to LineCount - 2.
IsRealLine:
        test    ax, ax                  ; clears CF
        js      .r
        push    ax
        inc     ax
        cmp     ax, [LineCount]
        pop     ax
.r:     ret
