; platform/Platform.h and state/ViewerState.h: SetBlinking, the service
; that switches what bit 7 of an attribute does, and AllowBlinking, which
; asks it only for a document that shows bright backgrounds.
;
; EGA and VGA switch by the video BIOS (int 10h AX=1003h), which keeps the
; BIOS's copy of the mode-control register (CrtModeSetting) up to date. A
; CGA or MDA BIOS has no such function and leaves that copy as it was; the
; viewer then writes the register itself (3D8h, or 3B8h in mode 7: the CRT
; status port less 2) from the copy with bit 5 as asked, and the copy
; with it, so that the BIOS and whoever reads it next see the truth.

BiosDataSegment equ     40h
CrtModeSetting  equ     65h             ; in the BIOS data: the last value of the mode-control register
ModeBlinkBit    equ     20h             ; in the mode-control register: bit 7 of an attribute blinks
ModeControlFromStatus equ 2             ; the mode-control port lies this far below the CRT status port

        section code
Code.Blinking:

; AllowBlinking: BL 1 gives the PC its blinking back, 0 takes it away, for
; a document whose record asks for bright backgrounds; for any other it
; does nothing. Changes AX, DX.
AllowBlinking:
        test    byte [RecordedFlags], BrightBackgroundsFlag
        jnz     SetBlinking
        ret

; SetBlinking (int 10h AX=1003h, else the mode-control register): BL 1
; lets bit 7 blink, 0 gives it the bright background. Changes AX, DX.
SetBlinking:
        push    bx
        mov     bh, 0                   ; some BIOSes read BH as well
        mov     ax, 1003h
        call    VideoService
        pop     bx
        mov     dx, [CrtStatusPort]
        sub     dx, ModeControlFromStatus
        push    ds
        mov     ax, BiosDataSegment
        mov     ds, ax
        mov     al, [CrtModeSetting]
        and     al, ~ModeBlinkBit
        cmp     bl, 0
        je      .asked
        or      al, ModeBlinkBit
.asked: cmp     al, [CrtModeSetting]
        je      .r                      ; the BIOS switched, or it was so already
        mov     [CrtModeSetting], al
        out     dx, al
.r:     pop     ds
        ret
