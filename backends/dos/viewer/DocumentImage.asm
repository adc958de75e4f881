; document/DocumentImage.h: the document's lines through its line table.

        section code
Code.DocumentImage:

%ifdef LargeLayout
; LineStart: DX:BX line. Gives ES:SI its first byte, normalised: ES the
; text's paragraph, SI below 16, so that the whole line and its CR LF are
; reached from ES without a wrap (no line is longer than the builder lets
; it be). Entry BX of the line table is at TableSegment + line / 4, offset
; 4 * (line mod 4). Changes AX.
LineStart:
        push    cx
        mov     si, bx
        and     si, 3
        shl     si, 1
        shl     si, 1
        mov     ax, bx
        mov     cx, dx
        shr     cx, 1
        rcr     ax, 1
        shr     cx, 1
        rcr     ax, 1
        add     ax, [TableSegment]
        mov     es, ax
        mov     ax, [es:si]             ; the position, from the first text byte
        mov     cx, [es:si + 2]
        mov     si, ax
        and     si, 15
%rep 4
        shr     cx, 1
        rcr     ax, 1
%endrep
        add     ax, [TextSegment]
        mov     es, ax
        pop     cx
        ret

; IsRealLine: DX:AX line. CF set when it is one of lines 0 to LineCount - 2;
; a negative line is taken as a very large one.
IsRealLine:
        cmp     dx, [RealLines + 2]
        jne     .r
        cmp     ax, [RealLines]
.r:     ret
%else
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
%endif
