; The DOS viewer: one memory image of the program's own segment from 100h,
; for any PC from the 8088 on. It runs the same routines as the C++ core,
; under the same names, with the same fields and re-entry points; each file
; here follows one core file, named in its first line, and keeps its
; routines.
;
; Image order: the entry code with the layout record the builder reads; the
; notice area, which once running holds the zero-initialised state and the
; stack; the code; its constant data; the settings and header fields the
; builder fills in; then, at TextStart, the text and its line table.
;
; Conventions: CS = DS = ES = SS = the program segment prefix's segment, the
; direction flag clear. A routine changes the registers its opening comment
; names; a re-entry point comes back in AL. Flags are never preserved.

        cpu     8086
        bits    16
        org     100h
        [map symbols viewer.map]

; --- constants shared by the routines ---
CR              equ     0Dh
LF              equ     0Ah
Tilde           equ     '~'
ScreenColumns   equ     80

; platform/Keys.h: the keys the viewer tests, as the keyboard BIOS delivers
; them: scan codes, and the character codes of the control keys.
Scan.Esc        equ     01h
Scan.T          equ     14h
Scan.U          equ     16h
Scan.S          equ     1Fh
Scan.F          equ     21h
Scan.C          equ     2Eh
Scan.N          equ     31h
Scan.F1         equ     3Bh
Scan.F9         equ     43h
Scan.F10        equ     44h
Scan.Home       equ     47h
Scan.Up         equ     48h
Scan.PgUp       equ     49h
Scan.Left       equ     4Bh
Scan.Right      equ     4Dh
Scan.End        equ     4Fh
Scan.Down       equ     50h
Scan.PgDn       equ     51h
Scan.Ins        equ     52h
Scan.Del        equ     53h
Char.Backspace  equ     08h
Char.Enter      equ     0Dh
Char.Esc        equ     1Bh
Char.Space      equ     20h

; ReEntry, in the order of the core's enum.
ReEntry.Proceed                 equ 0
ReEntry.Restart                 equ 1
ReEntry.Redraw                  equ 2
ReEntry.UpdateStatus            equ 3
ReEntry.MainLoop                equ 4
ReEntry.GotoTop                 equ 5
ReEntry.Quit                    equ 6
ReEntry.ScrollBackThenRedraw    equ 7
ReEntry.ScrollForwardThenRedraw equ 8
ReEntry.DoSearch                equ 9

ScrollNone      equ     00h
ScrollForward   equ     01h
ScrollBackward  equ     0FFh
ScrollToTop     equ     0FEh

HeaderLineSize  equ     81
StatusLineSize  equ     119
KeySummaryCells equ     63
SearchCapacity  equ     63
LineNumberCapacity equ  4
FileNameCapacity equ    64

NoticeRoom      equ     389     ; a notice of five document lines, with its 1Ah
StackSize       equ     320     ; measured deepest use plus room for interrupts

; --- entry code and layout record (read by tool/DosExecutable.cpp) ---
        section entry
EntryPoint:
        jmp     short Start
        db      'SsV1'
        dw      TextStart, ImageSettings, ImageFields, NoticeStart, NoticeSize

; CS names our program segment prefix (the header's CS and SS are FFF0h).
; Every segment register gets that value, the stack moves into the image,
; so nothing behind the line table is used, and the state is cleared.
Start:
        mov     ax, cs
        mov     ds, ax
        mov     es, ax
        cli                             ; early 8088s let an interrupt in after a load of SS
        mov     ss, ax
        mov     sp, StackTop
        sti
        cld
        mov     di, ZeroStart
        mov     cx, ZeroEnd - ZeroStart
        xor     al, al
        rep     stosb
        jmp     near InitViewer

; The notice is there for a listing of the file; the viewer never reads it,
; so once running it keeps its state and its stack there.
NoticeStart:
        section code follows=entry align=1
CodeStart:
        section data follows=code align=1
DataStart:

%include "ViewerState.asm"
        section entry
NoticeSize      equ     (ZeroEnd - NoticeStart + StackSize) > NoticeRoom ? (ZeroEnd - NoticeStart + StackSize) : NoticeRoom
        times   NoticeSize db 0
StackTop:

%include "Services.asm"
%include "VideoCall.asm"
%include "DocumentImage.asm"
%include "Cycle.asm"
%include "Bars.asm"
%include "Viewport.asm"
%include "AutoScroll.asm"
%include "DrawLine.asm"
%include "Commands.asm"
%include "Passes.asm"
%include "Prompt.asm"
%include "Labels.asm"
%include "Search.asm"
%include "GotoLine.asm"
%include "EditField.asm"
%include "WriteDocument.asm"
%include "RunCommand.asm"

        section code
CodeEnd:

; --- filled in by the builder ---
        section settings follows=data align=1
DataEnd:
ImageSettings:
TextAttribute:          db 0
HeaderLine:             times HeaderLineSize db 0
StatusLine:             times StatusLineSize db 0
ImageFields:
DocumentLength:         dw 0
LineCount:              dw 0
LineTablePosition:      dw 0
TextStart:
