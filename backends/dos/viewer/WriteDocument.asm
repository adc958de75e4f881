; actions/WriteDocument.cpp: the T key writes the document text, exactly as
; stored, to a named file or printer device.

        section data
FileNamePrompt:         db FileNamePrompt.Text
; A reader must not take an unsaved file for saved: failures are told on the
; row below the field, and the redraw waits for a key.
CannotOpenMessage:      db CannotOpenMessage.Text
NotWrittenMessage:      db NotWrittenMessage.Text

        section code
Code.WriteDocument:

; WriteDocument: gives AL Redraw. Changes every register.
WriteDocument:
        call    ClearTextArea
        ; The prompt goes through DOS output, which follows the video
        ; service's cursor whatever DirectVideo says.
        mov     dx, WritePromptRow * 256
        call    SetCursor
        mov     dx, FileNamePrompt
        call    DisplayString
        mov     di, FileNameField
        mov     bl, FileNameCapacity
        call    EditField
        cmp     al, Char.Enter
        jne     .redraw
        call    WriteText
        cmp     dx, 0
        je      .redraw
        ; Report: the message on its row, then a key
        push    dx
        mov     dx, MessageRow * 256
        call    SetCursor
        pop     dx
        call    DisplayString
        call    ReadKeyboard
.redraw:
        jmp     Redrawn

; WriteText: writes the text to the file named in FileNameField. Create
; empties an existing file; when only open works, the old contents are
; overwritten from the start and cut behind what was written, so no stale
; tail of a longer file survives, not even after a short write. Gives DX 0
; when written, else the message to show. Changes AX, BX, CX, SI, BP (and
; DI in the large layout, whose text is written in parts).
WriteText:
        xor     bp, bp                  ; 1: opened, not created
        mov     dx, FileNameField
        xor     cx, cx
        mov     ah, 3Ch                 ; CreateFile, no attributes
        int     21h
        jnc     .write
        mov     ax, 3D02h               ; OpenFile, read and write
        int     21h
        mov     dx, CannotOpenMessage
        jc      .r
        inc     bp
.write: mov     bx, ax                  ; the handle
%ifdef LargeLayout
        mov     di, [DocumentLength]
        mov     si, [DocumentLength + 2]
        mov     dx, [TextSegment]
        mov     al, 40h                 ; WriteFile
        call    MoveTextBytes
        mov     si, 0                   ; 1: complete
        jc      .cut
%else
        xor     si, si                  ; 1: complete
        mov     cx, [DocumentLength]
        mov     dx, TextStart
        mov     ah, 40h                 ; WriteFile
        int     21h
        jc      .cut
        cmp     ax, cx
        jne     .cut
%endif
        inc     si
.cut:   cmp     bp, 0
        je      .close
        xor     cx, cx                  ; a write of nothing cuts the file here
        mov     ah, 40h
        int     21h
        jnc     .close
        xor     si, si
.close: mov     ah, 3Eh                 ; CloseFile
        int     21h
        mov     dx, NotWrittenMessage
        jc      .r
        cmp     si, 0
        je      .r
        xor     dx, dx
.r:     ret
