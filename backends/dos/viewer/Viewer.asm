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
; Assembled with LargeLayout defined, the same routines make the viewer of a
; document too large for one segment: its text and 32-bit line table stay in
; the file behind the image, and the viewer reads them at start into a block
; of memory of their own (Load.asm). Lines and positions are then 32-bit,
; a line is reached through a segment register normalised at its first byte
; (ES), and the state stays where DS names it.
;
; Conventions: CS = DS = ES = SS = the program segment prefix's segment, the
; direction flag clear. A routine changes the registers its opening comment
; names; a re-entry point comes back in AL. Flags are never preserved.

        cpu     8086
        bits    16
        org     100h
        [map symbols viewer.map]

; --- the constants shared with the core, from its headers (CoreConstants.inc,
; written at build time by backends/dos/CoreConstants.cpp) ---
%include "CoreConstants.inc"

; --- what differs between the two layouts ---
%ifdef LargeLayout
  %define InText(at) es:at              ; a byte of the line ES:SI is in
  %define TextLodsb es lodsb
LineWords       equ     2               ; a line number: low word, high word
RowDigits       equ     RowDigits.Large
LineNumberCells equ     LineNumberCells.Large
SummaryCells    equ     KeySummaryCells.Large
%define SignatureText LargeLayoutSignature.Text
; A string instruction on the state while ES names a line: ES is the
; state's for it, then the line's again.
%macro StateEs 0
        push    es
        push    ds
        pop     es
%endmacro
%macro TextEs 0
        pop     es
%endmacro
%macro StateStosb 0
        mov     [di], al
        inc     di
%endmacro
; ES the state's, in a routine entered with ES naming a line, if any.
%macro EsIsState 0
        push    ds
        pop     es
%endmacro
%else
  %define InText(at) at
  %define TextLodsb lodsb
LineWords       equ     1
RowDigits       equ     RowDigits.Classic
LineNumberCells equ     LineNumberCells.Classic
SummaryCells    equ     KeySummaryCells.Classic
%define SignatureText LayoutSignature.Text
%macro StateEs 0
%endmacro
%macro TextEs 0
%endmacro
%macro StateStosb 0
        stosb
%endmacro
%macro EsIsState 0
%endmacro
%endif

NoticeRoom      equ     389     ; a notice of five document lines, with its 1Ah
StackSize       equ     320     ; measured deepest use plus room for interrupts

; --- entry code and layout record (read by tool/files/DosExecutable.cpp) ---
; The record's word behind the positions is the document's code page, which
; the builder writes. A PC shows the bytes in its own, so the viewer only
; checks it: a word that is none of the known code pages makes every other
; reader refuse the file, and so does this one (CheckCodePage). Behind it,
; the display flags, which the builder writes, with the record's flagged
; signature, for a document that has any (AllowBlinking reads them).
        section entry
EntryPoint:
        jmp     short Start
        db      SignatureText
        dw      TextStart, ImageSettings, ImageFields, NoticeStart, NoticeSize
RecordedCodePage:
        dw      DefaultCodePage
RecordedFlags:
        dw      0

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
        call    CheckCodePage
        mov     di, ZeroStart
        mov     cx, ZeroEnd - ZeroStart
        xor     al, al
        rep     stosb
%ifdef LargeLayout
        jmp     near LoadDocument
%else
        jmp     near InitViewer
%endif

; CheckCodePage: the record's code page must be one of CodePageNumbers;
; otherwise the viewer says so and ends at once, by int 20h, as StartUp does
; without a text mode. Changes AX, CX, DX, SI.
CheckCodePage:
        mov     dx, [RecordedCodePage]
        mov     si, KnownCodePages
        mov     cx, CodePageCount
.next:  lodsw
        cmp     ax, dx
        je      .r
        loop    .next
        mov     dx, UnknownCodePageMessage
        call    DisplayString
        int     20h
.r:     ret

; The notice is there for a listing of the file; the viewer never reads it,
; so once running it keeps its state and its stack there.
NoticeStart:
        section code follows=entry align=1
CodeStart:
        section data follows=code align=1
DataStart:

        section data
KnownCodePages:         dw CodePageNumbers.Words
UnknownCodePageMessage: db UnknownCodePageMessage.Text

%include "ViewerState.asm"
        section entry
NoticeSize      equ     (ZeroEnd - NoticeStart + StackSize) > NoticeRoom ? (ZeroEnd - NoticeStart + StackSize) : NoticeRoom
        times   NoticeSize db 0
StackTop:

%include "Services.asm"
%include "Blinking.asm"
%include "VideoCall.asm"
%include "DocumentImage.asm"
%ifdef LargeLayout
%include "Load.asm"
%endif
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
%include "OtherCodePage.asm"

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
%ifdef LargeLayout
; LargeDocumentFields (backends/dos/ImageLayout.h)
DocumentLength:         dd 0
LineCount:              dd 0
TextPosition:           dd 0    ; in the file: the text, then the line table
LineTableOffset:        dd 0    ; from the first text byte, a whole number of paragraphs
DocumentParagraphs:     dw 0    ; the block they are read into
TextStart:                      ; the end of the image: nothing of the document follows in memory
%else
DocumentLength:         dw 0
LineCount:              dw 0
LineTablePosition:      dw 0
TextStart:
%endif
