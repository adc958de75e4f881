; platform/VideoCall.cpp: the one route of the cursor moves and single-cell
; writes that draw document lines, the bars and the exit: to the video
; service while DirectVideo is 0, straight into text video memory, paced by
; the CRT's retrace, while it is 1.

        section code
Code.VideoCall:

; VideoSetCursor: DH row, DL column. Changes AX.
VideoSetCursor:
        cmp     byte [DirectVideo], 1
        jne     SetCursor
        mov     al, ScreenColumns
        mul     dh
        add     al, dl
        adc     ah, 0
        shl     ax, 1
        mov     [DirectOffset], ax
        ret

; VideoWrite: AL character, BL attribute, CX count. Direct, one cell
; whatever the count, stored at the start of a retrace interval. Changes AX.
VideoWrite:
        cmp     byte [DirectVideo], 1
        jne     WriteCharAttr
        push    dx
        push    di
        push    es
        mov     ah, bl
        push    ax
        mov     dx, [CrtStatusPort]
        mov     ah, 0
        call    WaitForStatus
        cli
        mov     ah, RetraceBit
        call    WaitForStatus
        pop     ax
        mov     es, [VideoSegment]
        mov     di, [DirectOffset]
        stosw
        sti
        pop     es
        pop     di
        pop     dx
        ret

; WaitForStatus: DX status port, AH the wanted retrace bit. Gives up after
; RetraceWaitLimit reads, so that a display whose bit never changes cannot
; hold the viewer for ever. Changes AL.
WaitForStatus:
        push    cx
        mov     cx, RetraceWaitLimit
.read:  in      al, dx
        and     al, RetraceBit
        cmp     al, ah
        loopne  .read
        pop     cx
        ret
