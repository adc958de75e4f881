; The large layout's start: the document's text and line table are read
; from this program's own file, behind the image, into a block of memory of
; their own, which the viewer takes from DOS at run time; so a PC with too
; little memory is told how much the document needs and how much it has.

        section data
OldDosMessage:          db "This document needs DOS 3.0 or later.", CR, LF, "$"
CannotReadMessage:      db "This document cannot be read from its file.", CR, LF, "$"
MemoryMessage:          db "Not enough memory for this document: it needs $"
MemoryFreeMessage:      db " KB of free memory, and this PC has $"
MemoryEndMessage:       db " KB free.", CR, LF, "$"

        section code
Code.Load:

; LoadDocument: entered once, from Start, with ES the program segment
; prefix. Gives back the memory behind the image, takes a block for the
; text and its line table (DocumentParagraphs), reads them into it from the
; program's file (named behind the environment, as DOS 3.0 and later put
; it), works out the figures the viewer keeps of them, then goes on to
; InitViewer. Ends the viewer with a message when it cannot.
LoadDocument:
        mov     ah, 30h                 ; GetVersion: AL the major number
        int     21h
        mov     dx, OldDosMessage
        cmp     al, 3
        jb      EndWithMessage
        call    ViewerParagraphs
        mov     ah, 4Ah                 ; ResizeMemory: ES names our block
        int     21h
        mov     bx, [DocumentParagraphs]
        mov     ah, 48h                 ; AllocateMemory: BX the largest block if it fails
        int     21h
        jc      TooLittleMemory
        mov     [TextSegment], ax
        mov     cx, [LineTableOffset]
        mov     dx, [LineTableOffset + 2]
%rep 4
        shr     dx, 1
        rcr     cx, 1
%endrep
        add     ax, cx
        mov     [TableSegment], ax
        call    ReadDocument
        mov     dx, CannotReadMessage
        jc      EndWithMessage
        mov     ax, [LineCount]
        mov     dx, [LineCount + 2]
        sub     ax, 1
        sbb     dx, 0
        mov     [RealLines], ax
        mov     [RealLines + 2], dx
        sub     ax, PageLines
        sbb     dx, 0
        mov     [LastTop], ax
        mov     [LastTop + 2], dx
        jmp     InitViewer

; ViewerParagraphs: gives BX the paragraphs from the program segment prefix
; to the end of the image. Changes CL.
ViewerParagraphs:
        mov     bx, TextStart + 15
        mov     cl, 4
        shr     bx, cl
        ret

; TooLittleMemory: BX the largest free block. Tells what the document needs
; and what is free, in KB, and ends: our block, the header of the one
; asked for and that block are needed; our block and the largest are free.
TooLittleMemory:
        push    bx
        mov     dx, MemoryMessage
        call    DisplayString
        call    ViewerParagraphs
        inc     bx                      ; the header DOS puts before a block
        mov     ax, [DocumentParagraphs]
        add     ax, bx
        add     ax, 63                  ; KB, rounded up
        call    DisplayKilobytes
        mov     dx, MemoryFreeMessage
        call    DisplayString
        call    ViewerParagraphs
        pop     ax
        add     ax, bx
        inc     ax
        call    DisplayKilobytes        ; rounded down
        mov     dx, MemoryEndMessage
        ; fall through to EndWithMessage

; EndWithMessage: DX the message, ending in '$'; the viewer ends with exit code 1.
EndWithMessage:
        call    DisplayString
        mov     ax, 4C01h
        int     21h

; DisplayKilobytes: AX paragraphs, shown as the KB they fill, in decimal
; through DOS. Changes AX, CX, DX.
DisplayKilobytes:
        mov     cl, 6
        shr     ax, cl
        jmp     DisplayNumber

; ReadDocument: the text, the padding behind it and the line table, from
; TextPosition in the program's file into TextSegment. CF set when the
; file cannot be opened or holds less. Changes AX, BX, CX, DX, SI, DI, ES.
ReadDocument:
        mov     es, [EnvironmentSegmentWord]
        xor     di, di
        xor     al, al
        mov     cx, 8000h
.name:  repne   scasb                   ; behind the environment's closing NUL
        jne     .fail
        cmp     byte [es:di], 0
        jne     .name
        lea     dx, [di + 3]            ; the program's path, behind a word count
        push    ds
        push    es
        pop     ds
        mov     ax, 3D00h               ; OpenFile, read only
        int     21h
        pop     ds
        jc      .fail
        mov     bx, ax
        mov     dx, [TextPosition]
        mov     cx, [TextPosition + 2]
        mov     ax, 4200h               ; MoveFilePointer, from the start
        int     21h
        jc      .close
        mov     di, [LineCount]
        mov     si, [LineCount + 2]
        shl     di, 1
        rcl     si, 1
        shl     di, 1
        rcl     si, 1
        add     di, [LineTableOffset]
        adc     si, [LineTableOffset + 2]
        mov     dx, [TextSegment]
        mov     al, 3Fh                 ; ReadFile
        call    MoveTextBytes
.close: pushf
        mov     ah, 3Eh                 ; CloseFile
        int     21h
        popf
        ret
.fail:  stc
        ret

; MoveTextBytes: AL 3Fh (read into memory) or 40h (write out), BX the
; handle, SI:DI bytes, DX the first paragraph: in moves of 32 KB or less,
; each from a paragraph of its own. CF set when one failed or moved fewer
; bytes. Changes AX, CX, DX, SI, DI.
MoveTextBytes:
        push    bp
        mov     bp, ax
.part:  mov     cx, 8000h
        test    si, si
        jnz     .move
        cmp     di, cx
        jae     .move
        mov     cx, di
.move:  sub     di, cx
        sbb     si, 0
        push    ds
        push    dx
        mov     ds, dx
        xor     dx, dx
        mov     ax, bp
        mov     ah, al
        int     21h
        pop     dx
        pop     ds
        jc      .r
        cmp     ax, cx
        jne     .short
        add     dx, 800h
        mov     ax, di
        or      ax, si                  ; clears CF
        jnz     .part
        jmp     .r
.short: stc
.r:     pop     bp
        ret
