; viewer/Viewport.cpp: moving the view.

        section code
Code.Viewport:

%ifdef LargeLayout
; ClampTopLine: TopLine into 0 to LastTop. Changes AX, CX, DX.
ClampTopLine:
        mov     ax, [TopLine]
        mov     dx, [TopLine + 2]
        mov     cx, [LastTop + 2]
        test    cx, cx
        js      .zero                   ; fits on one page
        test    dx, dx
        js      .zero
        cmp     dx, cx
        jb      .r
        ja      .last
        cmp     ax, [LastTop]
        jbe     .r
.last:  mov     ax, [LastTop]
        mov     dx, cx
        jmp     .store
.zero:  xor     ax, ax
        xor     dx, dx
.store: mov     [TopLine], ax
        mov     [TopLine + 2], dx
.r:     ret
%else
; ClampTopLine: TopLine into 0 to LastTopLine. Changes AX, CX.
ClampTopLine:
        mov     ax, [TopLine]
        mov     cx, [LineCount]
        cmp     cx, PageLines
        jbe     .zero                   ; fits on one page
        test    ax, ax
        js      .zero
        sub     cx, PageLines + 1       ; the top line of the last full page
        cmp     ax, cx
        jle     .r
        mov     ax, cx
        jmp     .store
.zero:  xor     ax, ax
.store: mov     [TopLine], ax
.r:     ret
%endif

; ScrollTextArea: AH 06h up or 07h down, by one line in TextAttribute.
; Changes AX, BX, CX, DX.
ScrollTextArea:
        mov     al, 1
        mov     bh, [TextAttribute]
        mov     cx, TextArea.TopLeft
        mov     dx, TextArea.BottomRight
        jmp     VideoService

; ScrollForwardOne and ScrollBackOne: the view one line on or back, the
; new line drawn into the row that came free. Give AL Proceed, or where a
; command on that line sends the cycle. Change every register.
%ifdef LargeLayout
ScrollForwardOne:
        mov     ax, [TopLine]
        mov     dx, [TopLine + 2]
        mov     cx, [LastTop + 2]
        test    cx, cx
        js      .proceed
        cmp     ax, [LastTop]
        sbb     dx, cx
        jge     .proceed
        add     word [TopLine], 1
        adc     word [TopLine + 2], 0
        mov     ah, 06h
        call    ScrollTextArea
        mov     word [DrawRow], LastTextRow
        mov     ax, [TopLine]
        mov     dx, [TopLine + 2]
        add     ax, PageLines - 1
        adc     dx, 0
        jmp     DrawDocumentLine
.proceed:
        mov     al, ReEntry.Proceed
        ret

ScrollBackOne:
        call    AtFirstLine
        je      ScrollForwardOne.proceed
        sub     word [TopLine], 1
        sbb     word [TopLine + 2], 0
        mov     ah, 07h
        call    ScrollTextArea
        mov     word [DrawRow], FirstTextRow
        mov     ax, [TopLine]
        mov     dx, [TopLine + 2]
        jmp     DrawDocumentLine

; AtFirstLine: ZF set when TopLine is 0. Changes AX.
AtFirstLine:
        mov     ax, [TopLine]
        or      ax, [TopLine + 2]
        ret
%else
ScrollForwardOne:
        mov     cx, [LineCount]
        cmp     cx, PageLines
        jbe     .proceed
        sub     cx, PageLines + 1
        mov     ax, [TopLine]
        cmp     ax, cx
        jge     .proceed
        inc     ax
        mov     [TopLine], ax
        mov     ah, 06h
        call    ScrollTextArea
        mov     word [DrawRow], LastTextRow
        mov     ax, [TopLine]
        add     ax, PageLines - 1
        jmp     DrawDocumentLine
.proceed:
        mov     al, ReEntry.Proceed
        ret

ScrollBackOne:
        mov     ax, [TopLine]
        cmp     ax, 0
        je      ScrollForwardOne.proceed
        dec     ax
        mov     [TopLine], ax
        mov     ah, 07h
        call    ScrollTextArea
        mov     word [DrawRow], FirstTextRow
        mov     ax, [TopLine]
        jmp     DrawDocumentLine
%endif

; The handlers below give AL the next re-entry point and change every register.
ScrollLeft:
        mov     ax, [ColumnOffset]
        sub     ax, HorizontalStep
        jns     .store
        xor     ax, ax
.store: mov     [ColumnOffset], ax
        jmp     Redrawn

ScrollRight:
        mov     ax, [ColumnOffset]
        cmp     ax, MaxColumnOffset - HorizontalStep
        jl      .step                   ; widened: an offset near the 16-bit limit cannot wrap
        mov     ax, MaxColumnOffset - HorizontalStep
.step:  add     ax, HorizontalStep
        mov     [ColumnOffset], ax
        jmp     Redrawn

%ifdef LargeLayout
GotoEnd:
        mov     word [ColumnOffset], 0
        mov     ax, [LastTop]
        mov     dx, [LastTop + 2]
        jmp     ClampedRedraw

PageUp:
        call    AtFirstLine
        je      MainLoopNext
        mov     ax, [TopLine]
        mov     dx, [TopLine + 2]
        sub     ax, PageLines
        sbb     dx, 0
        jmp     ClampedRedraw

PageDown:                               ; no line number comes near the 32-bit limit
        mov     ax, [TopLine]
        mov     dx, [TopLine + 2]
        add     ax, PageLines
        adc     dx, 0
        ; fall through to ClampedRedraw

; ClampedRedraw: DX:AX the new TopLine, clamped, then Redraw.
ClampedRedraw:
        mov     [TopLine], ax
        mov     [TopLine + 2], dx
        call    ClampTopLine
Redrawn:
        mov     al, ReEntry.Redraw
        ret
%else
GotoEnd:
        mov     word [ColumnOffset], 0
        mov     ax, [LineCount]
        sub     ax, PageLines + 1
        jmp     ClampedRedraw

PageUp:
        mov     ax, [TopLine]
        cmp     ax, 0
        je      MainLoopNext
        sub     ax, PageLines
        jmp     ClampedRedraw

PageDown:
        mov     ax, [TopLine]
        cmp     ax, 7FFFh - PageLines
        jle     .step
        mov     ax, 7FFFh - PageLines
.step:  add     ax, PageLines
        ; fall through to ClampedRedraw

; ClampedRedraw: AX the new TopLine, clamped, then Redraw.
ClampedRedraw:
        mov     [TopLine], ax
        call    ClampTopLine
Redrawn:
        mov     al, ReEntry.Redraw
        ret
%endif

MainLoopNext:
        mov     al, ReEntry.MainLoop
        ret

LineUp:
%ifdef LargeLayout
        call    AtFirstLine
%else
        cmp     word [TopLine], 0
%endif
        je      MainLoopNext
        call    ScrollBackOne
        jmp     StatusUnlessAbandoned

LineDown:
        call    ScrollForwardOne
        ; fall through to StatusUnlessAbandoned

; StatusUnlessAbandoned: AL what the scroll gave; Proceed becomes UpdateStatus.
StatusUnlessAbandoned:
        cmp     al, ReEntry.Proceed
        jne     .r
        mov     al, ReEntry.UpdateStatus
.r:     ret
