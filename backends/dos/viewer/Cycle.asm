; viewer/Cycle.cpp: start-up, the redraw cycle, key reading and dispatch,
; and the orderly end.

        section data
WrongModeMessage:       db WrongModeMessage.Text

; The key dispatch as the core's KeyTable (viewer/KeyDispatch.h) has it,
; row for row in CoreConstants.inc: ScanCodeTable holds the keys' scan
; codes, entry k for dispatch index k + 1; DispatchTable the handlers by
; dispatch index, index 0 (the label keys) going to GotoLabel.
%macro ScanCodeOf 2
        db      %1
%endmacro
%macro HandlerOf 2
        dw      %2
%endmacro
ScanCodeTable:
        DispatchKeys ScanCodeOf
ScanCodeCount equ $ - ScanCodeTable
DispatchTable:
        dw      GotoLabel
        DispatchKeys HandlerOf

; What RunViewer does at each re-entry point, checked against the ReEntry order.
%macro AtReEntry 2
  %if ReEntry.%1 != ($ - ReEntryTable) / 2
    %error ReEntry.%1 is not in the order of the core
  %endif
        dw      %2
%endmacro
ReEntryTable:
        AtReEntry Proceed, AtProceed
        AtReEntry Restart, AtRestart
        AtReEntry Redraw, AtRedraw
        AtReEntry UpdateStatus, AtUpdateStatus
        AtReEntry MainLoop, AtMainLoop
        AtReEntry GotoTop, GotoTop
        AtReEntry Quit, Quit
        AtReEntry ScrollBackThenRedraw, AtScrollBackThenRedraw
        AtReEntry ScrollForwardThenRedraw, AtScrollForwardThenRedraw
        AtReEntry DoSearch, DoSearch
%if ($ - ReEntryTable) / 2 != ReEntry.Count
  %error the table has not as many entries as the core has re-entry points (ReEntry.Count)
%endif

        section code
Code.Cycle:

; InitViewer: the fields that do not start at zero; the bars and the colour
; are used where the builder stored them. Entered once, from Start.
InitViewer:
        mov     word [VideoSegment], MonochromeSegment
        mov     word [CrtStatusPort], MonochromeStatusPort
        ; fall through to RunViewer

; RunViewer: the dispatch loop of the redraw cycle. Each step gives the next
; re-entry point in AL. The redraw that ends a one-line scroll command is
; part of that command's pass, so a line pushing the view on costs one pass
; a step. Never returns.
RunViewer:
        call    StartUp
.next:  cmp     byte [RedrawEndsScroll], 0
        jne     .step
        call    StartsPass
        jne     .step
        call    CountPass
.step:  mov     byte [RedrawEndsScroll], 0
        mov     bl, al
        mov     bh, 0
        shl     bx, 1
        call    [ReEntryTable + bx]
        jmp     .next

; StartsPass: AL re-entry point. ZF set for Redraw and the two scroll-then-redraw points.
StartsPass:
        cmp     al, ReEntry.Redraw
        je      .r
        cmp     al, ReEntry.ScrollBackThenRedraw
        je      .r
        cmp     al, ReEntry.ScrollForwardThenRedraw
.r:     ret

AtProceed:                              ; a handler that finished without naming a point
        mov     al, ReEntry.MainLoop
        ret

AtRestart:
        call    Restart
        mov     al, ReEntry.Redraw
        ret

AtRedraw:
        call    ClearTextArea
        call    DrawPage
        mov     ah, ReEntry.UpdateStatus
        ; fall through to After

; After: AL what a drawing pass gave, AH where to go when it finished.
After:
        cmp     al, ReEntry.Proceed
        jne     .r
        mov     al, ah
.r:     ret

AtUpdateStatus:
        call    UpdateStatusLine
        mov     al, ReEntry.MainLoop
        ret

AtMainLoop:
        jmp     MainLoop

AtScrollBackThenRedraw:
        call    ScrollBackOne
        jmp     ThenRedraw
AtScrollForwardThenRedraw:
        call    ScrollForwardOne
        ; fall through to ThenRedraw

ThenRedraw:
        mov     ah, ReEntry.Redraw
        call    After
        cmp     al, ReEntry.Redraw
        jne     .r
        mov     byte [RedrawEndsScroll], 1
.r:     ret

; StartUp: the video mode decides the segment and port of direct output;
; without an 80-column text mode the viewer ends at once, as a memory-image
; program does, by int 20h. Gives AL = Restart. Changes AX, BX, DX.
StartUp:
        call    GetVideoMode
        cmp     al, VideoMode.Monochrome
        je      .shown
        mov     word [VideoSegment], ColourSegment
        mov     word [CrtStatusPort], ColourStatusPort
        cmp     al, VideoMode.Grey80
        je      .shown
        cmp     al, VideoMode.Colour80
        je      .shown
        mov     dx, WrongModeMessage
        call    DisplayString
        int     20h
.shown: mov     bl, 0
        call    AllowBlinking
        mov     word [TopLine], 0
%ifdef LargeLayout
        mov     word [TopLine + 2], 0
%endif
        mov     al, ReEntry.Restart
        ret

; Restart: re-applies the leading colour code. Changes AX, CL, SI (and ES
; in the large layout).
Restart:
%ifdef LargeLayout
        mov     ax, [DocumentLength]
        or      ax, [DocumentLength + 2]
        jz      .r
        mov     es, [TextSegment]
        cmp     byte [es:0], Tilde
        jne     .r
        mov     si, 1
%else
        cmp     word [DocumentLength], 0
        je      .r
        cmp     byte [TextStart], Tilde
        jne     .r
        mov     si, TextStart + 1
%endif
        call    ParseColour
.r:     ret

; ReadKey: waits for a key the main loop handles. Gives BL the dispatch
; index, and for index 0 AL the label character. Changes AX, BX, CX, DI.
ReadKey:
        EsIsState
.read:  call    ReadKeyboard
        mov     cl, al
        or      cl, 20h                 ; S or s
        cmp     cl, 's'
        jne     .scan
        xor     byte [DirectVideo], 1
        jmp     .read
.scan:  mov     al, ah
        mov     di, ScanCodeTable
        mov     cx, ScanCodeCount
        repne   scasb
        jne     .function
        mov     bl, ScanCodeCount
        sub     bl, cl
        ret
.function:
        mov     bl, LabelKeysIndex
        cmp     al, Scan.F1
        jb      .read
        cmp     al, Scan.F9
        ja      .tenth
        sub     al, 0Ah                 ; F1 is "1"
        ret
.tenth: cmp     al, Scan.F10
        jne     .read
        mov     al, '0'
        ret

; MainLoop: acts on a pending request, else reads a key and runs its handler.
; Gives AL the next re-entry point. Changes every register.
MainLoop:
        cmp     byte [QuitRequest], 0
        jne     EndViewer
        mov     al, [PendingLabel]
        cmp     al, 0
        je      .requests
        mov     byte [PendingLabel], 0
        mov     byte [ScrollRequest], ScrollNone
        jmp     GotoLabel
.requests:
        mov     al, [ScrollRequest]
        cmp     al, ScrollForward
        je      AutoScrollForwardKey
        cmp     al, ScrollBackward
        je      AutoScrollBackwardKey
        cmp     al, ScrollToTop
        jne     .keys
        mov     byte [ScrollRequest], ScrollNone
        jmp     HomeKey
.keys:  call    ReadKey
        call    StartKeylessRun
        cmp     bl, UpIndex
        je      .restricted
        mov     byte [HideText], 0
.restricted:
        cmp     byte [KeysRestricted], 0
        je      .dispatch
        cmp     bl, LabelKeysIndex
        je      .dispatch
        cmp     bl, EscIndex
        jne     .keys
.dispatch:
        mov     bh, 0
        shl     bx, 1
        jmp     [DispatchTable + bx]

EndViewer:
        mov     al, ReEntry.Quit
        ret
HomeKey:
        mov     al, ReEntry.GotoTop
        ret
AutoScrollForwardKey:
        mov     al, 0
        jmp     AutoScroll
AutoScrollBackwardKey:
        mov     al, 1
        jmp     AutoScroll

; Quit: clears the status row, leaves the cursor on row 23, gives the PC its
; blinking back, tells a PC of another code page which to load, and ends.
Quit:
        mov     al, 0
        mov     bh, ExitStatusAttribute
        mov     cx, StatusRowWindow.TopLeft
        mov     dx, StatusRowWindow.BottomRight
        call    ScrollDown
        mov     dx, LastTextRow * 256
        call    VideoSetCursor
        mov     bl, 1
        call    AllowBlinking
        call    TellOtherCodePage
        jmp     EndProgram

; DrawPage: the lines from TopLine on, rows 1-23. Gives AL Proceed, or the
; re-entry point a command abandoned the pass for. Changes every register.
%ifdef LargeLayout
DrawPage:
        mov     word [DrawRow], FirstTextRow
        mov     ax, [TopLine]
        mov     dx, [TopLine + 2]
        mov     cx, PageLines
.row:   call    IsRealLine
        jnc     .proceed
        push    dx
        push    ax
        push    cx
        call    DrawDocumentLine
        pop     cx
        pop     bx
        pop     dx
        cmp     al, ReEntry.Proceed
        jne     .r
        mov     ax, bx
        add     ax, 1
        adc     dx, 0
        inc     word [DrawRow]
        loop    .row
.proceed:
        mov     al, ReEntry.Proceed
.r:     ret
%else
DrawPage:
        mov     word [DrawRow], FirstTextRow
        mov     ax, [TopLine]
        mov     cx, PageLines
.row:   call    IsRealLine
        jnc     .proceed
        push    ax
        push    cx
        call    DrawDocumentLine
        pop     cx
        pop     bx
        cmp     al, ReEntry.Proceed
        jne     .r
        lea     ax, [bx + 1]
        inc     word [DrawRow]
        loop    .row
.proceed:
        mov     al, ReEntry.Proceed
.r:     ret
%endif

; StartKeylessRun: the reader has just been asked for a key; the passes
; that follow start a new run. Changes nothing but flags.
StartKeylessRun:
        mov     word [PassesSinceKey], 0
        mov     byte [CommandRunSinceKey], 0
        ret

; GotoTop: ColumnOffset and TopLine 0, then Restart.
GotoTop:
        xor     ax, ax
        mov     [ColumnOffset], ax
        mov     [TopLine], ax
%ifdef LargeLayout
        mov     [TopLine + 2], ax
%endif
        mov     al, ReEntry.Restart
        ret

; Commands can send the cycle round for ever without a key: a ~/D on the
; last page, a ~/T on the first, lines that push each other back and forth.
; A run of passes without a key asked for therefore ends after a bound taken
; from the document: a pass for every line the view can move over, one for
; every anchor a label can jump to, and two pages' worth of steps for a line
; pushing itself off a page. Then the page is drawn once more with the
; moving commands held, and MainLoop reads a key.

; CountPass: AL the pass about to start. Gives AL that pass, or Redraw once
; the run is too long. Changes AH, BX, CX, DX, SI.
CountPass:
        mov     cx, [PassesSinceKey]
        cmp     cx, PassesHeld
        je      .r
        inc     cx
        mov     [PassesSinceKey], cx
        push    ax
        call    RunIsTooLong
        pop     ax
        jnc     .r
        mov     word [PassesSinceKey], PassesHeld
        mov     byte [ScrollRequest], ScrollNone
        mov     byte [PendingLabel], 0
        mov     al, ReEntry.Redraw
.r:     ret

; RunIsTooLong: CX passes. CF set when the run has reached its bound. The
; anchors are counted once, the first time a run outlasts the lines' share.
; Changes AX, BX, SI.
RunIsTooLong:
        mov     ax, [LineCount]
        add     ax, PushOffPasses
%ifdef LargeLayout
        mov     bx, [LineCount + 2]     ; CF: more lines than 16 bits hold
        adc     bx, 0
        neg     bx
%endif
        call    AtMostLongestRun
        cmp     cx, ax
        jb      .short
        mov     ax, [LongestKeylessRun]
        cmp     ax, 0
        jne     .bound
        call    AnchorsAtMost
        add     ax, [LineCount]
%ifdef LargeLayout
        mov     bx, [LineCount + 2]
        adc     bx, 0
        neg     bx
%endif
        jc      .capped
        add     ax, PushOffPasses
.capped:
        call    AtMostLongestRun
        mov     [LongestKeylessRun], ax
.bound: cmp     cx, ax
        cmc
        ret
.short: clc
        ret

; AtMostLongestRun: AX a count, CF its bit 16. Gives AX at most LongestRun.
AtMostLongestRun:
        jc      .cap
        cmp     ax, LongestRun
        jbe     .r
.cap:   mov     ax, LongestRun
.r:     ret

; AnchorsAtMost: gives AX the number of ~# in the text, whatever follows:
; at least as many as the anchors. Changes BX, SI.
%ifdef LargeLayout
; The text in parts of 32 KB, each from its own paragraph; the count stops
; at FFFFh, above any bound it is taken into. Changes ES too.
AnchorsAtMost:
        push    cx
        push    dx
        xor     bx, bx
        mov     es, [TextSegment]
        xor     si, si
        mov     ax, [DocumentLength]
        mov     dx, [DocumentLength + 2]
        sub     ax, 1                   ; the last byte has no byte behind it
        sbb     dx, 0
        jb      .done
.part:  mov     cx, 8000h
        test    dx, dx
        jnz     .some
        cmp     ax, cx
        jae     .some
        mov     cx, ax
.some:  sub     ax, cx
        sbb     dx, 0
        jcxz    .done
.scan:  es lodsb
        cmp     al, Tilde
        jne     .next
        cmp     byte [es:si], '#'
        jne     .next
        inc     bx
        jnz     .next
        dec     bx
.next:  loop    .scan
        push    ax
        mov     ax, si
        mov     cl, 4
        shr     ax, cl
        mov     cx, es
        add     ax, cx
        mov     es, ax
        and     si, 15
        pop     ax
        jmp     .part
.done:  mov     ax, bx
        pop     dx
        pop     cx
        ret
%else
AnchorsAtMost:
        push    cx
        xor     bx, bx
        mov     si, TextStart
        mov     cx, [DocumentLength]
        jcxz    .done
        dec     cx
        jcxz    .done
.scan:  lodsb
        cmp     al, Tilde
        jne     .next
        cmp     byte [si], '#'
        jne     .next
        inc     bx
.next:  loop    .scan
.done:  mov     ax, bx
        pop     cx
        ret
%endif
