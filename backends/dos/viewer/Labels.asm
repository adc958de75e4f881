; locate/Labels.cpp: F1-F10 and the ~/0-~/9 commands move the view to the
; next anchor ~# with the label character.

        section code
Code.Labels:

; ScanLineForLabel: SI position, DL label. Looks for the anchor ~# label up
; to the line's CR. CF set when found, SI then just behind the label
; character. Changes AX, SI.
ScanLineForLabel:
        mov     ah, 0                   ; 0 text, 1 after a tilde, 2 after ~#
.read:  TextLodsb
        cmp     al, CR
        je      .no
        cmp     ah, 1
        je      .afterTilde
        jb      .text
        cmp     al, dl
        je      .yes
        ; a tilde in the label's place may itself open an anchor
.text:  mov     ah, 0
        cmp     al, Tilde
        jne     .read
        mov     ah, 1
        jmp     .read
.afterTilde:                            ; a second tilde makes a literal pair; it opens nothing
        mov     ah, 2
        cmp     al, '#'
        je      .read
        mov     ah, 0
        jmp     .read
.yes:   stc
        ret
.no:    clc
        ret

; GotoLabel: AL the label character. Starting one byte behind ColumnOffset
; passes over the anchor the view stands at, so repeated presses cycle
; through all anchors of the label. Gives AL Redraw. Changes every register.
GotoLabel:
        mov     dl, al
        call    OffsetBehindColumn
%ifdef LargeLayout
        mov     ax, [TopLine]
        mov     [ScanTop], ax
        mov     ax, [TopLine + 2]
        mov     [ScanTop + 2], ax
        mov     bp, ScanLineForLabel
        call    ScanPasses
        test    dx, dx
        js      .redraw
        mov     bx, ax
        sub     si, 3                   ; the tilde, from the same paragraph as the line's start
        mov     di, si
        call    LineStart
        sub     di, si
        mov     [ColumnOffset], di
        mov     [TopLine], bx
        mov     [TopLine + 2], dx
%else
        mov     ax, [TopLine]
        mov     bp, ScanLineForLabel
        call    ScanPasses
        test    ax, ax
        js      .redraw
        mov     bx, ax
        sub     si, 3                   ; the tilde
        mov     ax, si
        call    LineStart
        sub     ax, si
        mov     [ColumnOffset], ax
        mov     [TopLine], bx
%endif
.redraw:
        jmp     Redrawn
