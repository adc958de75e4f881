; platform/Platform.h: the platform interface on the PC, a routine for each
; service of the core's Platform that the viewer calls by name, over the
; BIOS (int 10h, 16h, 1Ah) and DOS (int 21h). Video is page 0 only.

        section code
Code.Services:

; VideoService: raises int 10h with the registers as given. Some video
; BIOSes lose BP, SI or DI in the scroll functions, so they are kept here.
; Changes AX and what the function returns.
VideoService:
        push    bp
        push    si
        push    di
        int     10h
        pop     di
        pop     si
        pop     bp
        ret

; GetVideoMode (0Fh): gives AL the mode. Changes AX, BH.
GetVideoMode:
        mov     ah, 0Fh
        jmp     VideoService

; SetCursor (02h): DH row, DL column. Changes AX.
SetCursor:
        mov     ah, 02h
        ; fall through to PageZero

; PageZero: raises the video function AH for display page 0. Changes AX.
PageZero:
        push    bx
        mov     bh, 0
        call    VideoService
        pop     bx
        ret

; ReadCursor (03h): gives DH row, DL column. Changes AX.
ReadCursor:
        push    cx                      ; the BIOS gives the cursor shape in CX
        mov     ah, 03h
        call    PageZero
        pop     cx
        ret

; WriteCharAttr (09h): AL character, BL attribute, CX count. Changes AX.
WriteCharAttr:
        mov     ah, 09h
        jmp     PageZero

; Teletype (0Eh): AL character. Changes AX.
Teletype:
        mov     ah, 0Eh
        jmp     PageZero

; ScrollDown (07h): AL lines (0 clears), BH fill, CH:CL top left, DH:DL
; bottom right. Changes AX. The text area's one-line scrolls, up and down,
; name their function themselves (ScrollTextArea).
ScrollDown:
        mov     ah, 07h
        jmp     VideoService

; ReadKeyboard (16h, 00h): waits; gives AH scan code, AL character. Changes AX.
ReadKeyboard:
        mov     ah, 00h
        int     16h
        ret

; TestKeyboard (16h, 01h): never waits, never removes. ZF clear when a key
; waits, then AH scan code, AL character. Changes AX.
TestKeyboard:
        mov     ah, 01h
        int     16h
        ret

; ReadTickCount (1Ah, 00h): gives CX:DX the ticks since midnight. Changes AX, CX, DX.
ReadTickCount:
        mov     ah, 00h
        int     1Ah
        ret

; DisplayString (21h, 09h): DX text ending in '$'. Changes AX.
DisplayString:
        mov     ah, 09h
        int     21h
        ret

; EndProgram (21h, 4Ch) with exit code 0.
EndProgram:
        mov     ax, 4C00h
        int     21h
