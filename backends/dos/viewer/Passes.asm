; locate/Passes.h: the order in which label jumps and searches look
; through the document.

        section code
Code.Passes:

; LineLength: SI a line's first byte. Gives AX the bytes before its CR.
LineLength:
        push    si
        xor     ax, ax
.count: cmp     byte [InText(si)], CR
        je      .r
        inc     si
        inc     ax
        cmp     ax, 0FFFFh
        jne     .count
.r:     pop     si
        ret

%ifdef LargeLayout
; ScanPasses: ScanTop topLine, CX firstOffset (FFFFh stands for any offset
; no line reaches), BP the scan: ES:SI position, CF set on a match; it may
; change AX, CX and SI. The passes are the classic layout's, line by line
; through ScanLine. Gives DX:AX the first line that matched, with ES:SI as
; the scan left it, or -1. Changes BX, ES.
ScanPasses:
        mov     ax, [ScanTop]
        mov     [ScanLine], ax
        mov     ax, [ScanTop + 2]
        mov     [ScanLine + 2], ax
        push    cx
        call    ScanAt
        pop     cx
        jnc     .below
        call    LineLength
        cmp     ax, cx
        jbe     .below
        add     si, cx
        call    bp
        jc      .found
.below: mov     ax, [ScanTop]
        mov     bx, [ScanTop + 2]
        add     ax, 1
        adc     bx, 0
        test    word [ScanTop + 2], 8000h
        jz      .lines
        xor     ax, ax
        xor     bx, bx
.lines: mov     [ScanLine], ax
        mov     [ScanLine + 2], bx
.line:  call    ScanAt
        jnc     .round
        call    bp
        jc      .found
        call    NextScanLine
        jmp     .line
.round: xor     ax, ax
        mov     [ScanLine], ax
        mov     [ScanLine + 2], ax
.again: mov     ax, [ScanTop]
        mov     bx, [ScanTop + 2]
        cmp     ax, [ScanLine]
        sbb     bx, [ScanLine + 2]
        jl      .none                   ; past the top line
        call    ScanAt
        jnc     .none
        call    bp
        jc      .found
        call    NextScanLine
        jmp     .again
.none:  mov     ax, -1
        mov     dx, ax
        ret
.found: mov     ax, [ScanLine]
        mov     dx, [ScanLine + 2]
        ret

; ScanAt: CF set when ScanLine is a real line, ES:SI then its first byte.
; Changes AX, BX.
ScanAt:
        push    dx
        mov     ax, [ScanLine]
        mov     dx, [ScanLine + 2]
        call    IsRealLine
        jnc     .r
        mov     bx, ax
        call    LineStart
        stc
.r:     pop     dx
        ret

; NextScanLine: ScanLine one on.
NextScanLine:
        add     word [ScanLine], 1
        adc     word [ScanLine + 2], 0
        ret
%else
; ScanPasses: AX topLine, CX firstOffset (FFFFh stands for any offset no
; line reaches), BP the scan: SI position, CF set on a match; it may change
; AX, CX and SI. The rest of the top line from firstOffset, skipped when
; the line is not longer than that, so that no scan starts behind the CR;
; the lines below it; then from line 0 round to the top line again, from
; its start. Gives AX the first line that matched, with SI as the scan left
; it, or -1. Changes BX, DI.
ScanPasses:
        mov     di, ax                  ; topLine
        call    IsRealLine
        jnc     .below
        mov     bx, ax
        call    LineStart
        call    LineLength
        cmp     ax, cx
        jbe     .below
        add     si, cx
        call    bp
        jc      .found
.below: lea     bx, [di + 1]
        test    di, di
        jns     .lines
        xor     bx, bx
.lines: mov     ax, bx
        call    IsRealLine
        jnc     .round
        call    LineStart
        call    bp
        jc      .found
        inc     bx
        jmp     .lines
.round: xor     bx, bx
.again: cmp     bx, di
        jg      .none
        mov     ax, bx
        call    IsRealLine
        jnc     .none
        call    LineStart
        call    bp
        jc      .found
        inc     bx
        jmp     .again
.none:  mov     ax, -1
        ret
.found: mov     ax, bx
        ret
%endif

; OffsetBehindColumn: gives CX ColumnOffset + 1, where a scan of the top
; line starts: one byte behind the view passes over what the view stands
; at. 10000h comes out as FFFFh, which no line is longer than either.
OffsetBehindColumn:
        mov     cx, [ColumnOffset]
        inc     cx
        jnz     .r
        dec     cx
.r:     ret
