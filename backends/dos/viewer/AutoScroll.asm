; viewer/AutoScroll.cpp: timed scrolling, one line per period of the tick
; clock until a key stops it.

        section code
Code.AutoScroll:

; AutoScroll: AL 0 forward, 1 backward. Gives AL the next re-entry point.
; Changes every register.
AutoScroll:
        mov     [AutoScrollDirection], al
        mov     word [Period], FirstPeriod
.step:  call    StartKeylessRun         ; a key can stop the scrolling here
        call    TestKeys
        jnc     .wait
        mov     byte [ScrollRequest], ScrollNone
        mov     al, ReEntry.UpdateStatus
        ret
.wait:  call    WaitForPeriodBoundary
        cmp     byte [AutoScrollDirection], 0
        je      .forward
%ifdef LargeLayout
        call    AtFirstLine
%else
        cmp     word [TopLine], 0
%endif
        je      MainLoopNext
        call    ScrollBackOne
        jmp     .drawn
.forward:
        call    ScrollForwardOne
.drawn: cmp     al, ReEntry.Proceed
        jne     .r
        ; KeepsDirection: forward goes on while ScrollRequest is 0 or 1,
        ; backward while it is 0 or FFh.
        mov     al, [ScrollRequest]
        cmp     al, ScrollNone
        je      .step
        mov     ah, ScrollForward
        cmp     byte [AutoScrollDirection], 0
        je      .keeps
        mov     ah, ScrollBackward
.keeps: cmp     al, ah
        je      .step
        mov     al, ReEntry.UpdateStatus
.r:     ret

; TestKeys: Ins, Del and space act here; any other key stops the scrolling
; (CF set) and stays waiting for the main loop. Changes AX.
TestKeys:
.test:  call    TestKeyboard
        jz      .wait
        cmp     ah, Scan.Ins
        jne     .del
        call    ReadKeyboard
        cmp     word [Period], ShortestPeriod
        jbe     .test
        shr     word [Period], 1
        jmp     .test
.del:   cmp     ah, Scan.Del
        jne     .space
        call    ReadKeyboard
        cmp     word [Period], LongestPeriod
        jae     .test
        shl     word [Period], 1
        jmp     .test
.space: cmp     al, Char.Space
        jne     .stop
        call    ReadKeyboard
.paused:
        call    TestKeyboard
        jz      .paused
        cmp     al, Char.Space
        jne     .stop
        call    ReadKeyboard
.wait:  clc
        ret
.stop:  stc
        ret

; WaitForPeriodBoundary: waits until the tick count reaches the next
; multiple of Period. The count is read as its high and low words; a step
; that overran the period simply waits for the following boundary, so no
; step is made up. Changes AX, BX, CX, DX, SI, DI.
WaitForPeriodBoundary:
        mov     bx, [Period]
        dec     bx
        not     bx                      ; mask
        call    ReadTickCount
        mov     si, cx
        and     dx, bx
        mov     di, dx
.poll:  call    ReadTickCount
        cmp     cx, si
        jne     .r
        and     dx, bx
        cmp     dx, di
        je      .poll
.r:     ret
