; input/EditField.cpp: the one-line editor behind every prompt. It talks to
; the video and keyboard services itself, whatever DirectVideo says, so that
; inside a field the S key types an S.

        section data
; Editing keys by scan code: scan, routine.
EditingKeys:
        db      Scan.Del
        dw      DeleteAt
        db      Scan.Left
        dw      MoveLeft
        db      Scan.Right
        dw      MoveRight
        db      Scan.Ins
        dw      ToggleInsert
        db      Scan.Home
        dw      EmptyField
        db      Scan.End
        dw      EmptyField
EditingKeysEnd:
; The bytes 80h-FFh a field takes, a bit each (UpperFieldBits of
; platform/CodePage.h): none in code page 437, until the builder writes the
; document's code page's.
PageTyped:      db      PageTyped.Default

        section code
Code.EditField:

; EditField: DI the field's text (capacity + 1 bytes, the last the NUL the
; editor never writes), BL its capacity; the field starts at the cursor.
; Gives AL the ending key's character: Char.Enter or Char.Esc. Keeps DI;
; changes AX, BX, CX, DX, SI.
EditField:
        EsIsState
        mov     [FieldCapacity], bl
        call    ReadCursor
        mov     [EditStart], dx
        mov     byte [EditIndex], 0
        call    DrawField
.key:   ; Esc, Enter and Backspace go by character code, the editing keys
        ; by scan code, in this order: keypad keys with NumLock on edit.
        call    ReadKeyboard
        cmp     al, Char.Esc
        jne     .enter
        call    ClearField              ; the screen keeps the old text until the caller redraws
        mov     al, Char.Esc
        ret
.enter: cmp     al, Char.Enter
        je      .r
        mov     si, EditingKeys
.editing:
        cmp     ah, [si]
        je      .edit
        add     si, 3
        cmp     si, EditingKeysEnd
        jb      .editing
        cmp     al, Char.Backspace
        jne     .typed
        call    Backspace
        jmp     .key
.typed: cmp     al, 80h
        jae     .upper
        cmp     al, FirstTypedChar
        jb      .key
        cmp     al, LastTypedChar
        ja      .key
.take:  call    TypeCharacter
        jmp     .key
.upper: call    TakesUpper
        jc      .take
        jmp     .key
.edit:  call    [si + 1]
        jmp     .key
.r:     ret

; TakesUpper: AL a byte from 80h on. CF set when a field takes it in the
; document's code page (PageTyped). Changes CL.
TakesUpper:
        push    ax
        push    bx
        mov     bl, al
        and     bl, 7Fh
        xor     bh, bh
        mov     cl, 3
        shr     bx, cl                  ; the byte's group
        mov     cl, al
        and     cl, 7
        mov     ah, 1
        shl     ah, cl                  ; its bit in the group
        test    [PageTyped + bx], ah
        pop     bx
        pop     ax
        jz      .no
        stc
        ret
.no:    clc
        ret

; ClearField: the field's text bytes to NUL. Changes AX, CX.
ClearField:
        push    di
        mov     cl, [FieldCapacity]
        mov     ch, 0
        mov     al, 0
        rep     stosb
        pop     di
        ret

; DrawField: blanks the field's cells from the cursor, draws its text up to
; the first NUL or CR, and puts the cursor back. Changes AX, BX, CX, DX, SI.
DrawField:
        call    ReadCursor
        mov     al, ' '
        mov     bl, TypedAttribute
        mov     cl, [FieldCapacity]
        mov     ch, 0
        call    WriteCharAttr
        mov     si, di
        push    dx
.cell:  lodsb
        cmp     al, 0
        je      .done
        cmp     al, CR
        je      .done
        call    SetCursor
        mov     bl, DrawnAttribute
        push    cx
        mov     cx, 1
        call    WriteCharAttr
        pop     cx
        inc     dl
        loop    .cell
.done:  pop     dx
        jmp     SetCursor

; PlaceCursor: the cursor to the cell of EditIndex. Changes AX, DX.
PlaceCursor:
        mov     dx, [EditStart]
        add     dl, [EditIndex]
        jmp     SetCursor

; EditRedraw (the edit's Redraw): the whole field again, then the cursor.
; Changes AX, BX, CX, DX, SI.
EditRedraw:
        mov     dx, [EditStart]
        call    SetCursor
        call    DrawField
        jmp     PlaceCursor

; IndexCell: gives BX the address of the text byte at EditIndex and CX the
; capacity; ZF set when the index stands at the capacity.
IndexCell:
        mov     bl, [EditIndex]
        mov     bh, 0
        mov     cl, [FieldCapacity]
        mov     ch, 0
        cmp     bx, cx
        lea     bx, [bx + di]
        ret

; DeleteAt: the character at the index goes; the last cell takes the
; terminator's NUL. Changes AX, BX, CX, DX, SI.
DeleteAt:
        call    IndexCell
        sub     cl, [EditIndex]
        push    di
        mov     di, bx
        lea     si, [bx + 1]
        rep     movsb
        pop     di
        jmp     EditRedraw

; InsertShift: makes room at the index; the byte in the last cell is lost.
; Changes AX, BX, CX, DX, SI.
InsertShift:
        call    IndexCell
        sub     cl, [EditIndex]
        dec     cx
        jcxz    EditRedraw
        push    di
        mov     bl, [FieldCapacity]
        mov     bh, 0
        add     di, bx
        dec     di                      ; the last cell
        lea     si, [di - 1]
        std
        rep     movsb
        cld
        pop     di
        jmp     EditRedraw

; MoveLeft: stepping back over a space at the end of the text drops it.
MoveLeft:
        cmp     byte [EditIndex], 0
        je      .r
        call    IndexCell
        cmp     byte [bx], 0
        jne     .step
        cmp     byte [bx - 1], ' '
        jne     .step
        mov     byte [bx - 1], 0
.step:  dec     byte [EditIndex]
        jmp     PlaceCursor
.r:     ret

; MoveRight: stepping past the end of the text grows it by a space.
MoveRight:
        call    IndexCell
        je      .r
        cmp     byte [bx], 0
        jne     .step
        mov     byte [bx], ' '
.step:  inc     byte [EditIndex]
        jmp     PlaceCursor
.r:     ret

ToggleInsert:
        xor     byte [InsertMode], 1
        ret

EmptyField:
        call    ClearField
        mov     byte [EditIndex], 0
        jmp     EditRedraw

Backspace:
        cmp     byte [EditIndex], 0
        je      .r
        dec     byte [EditIndex]
        call    PlaceCursor
        jmp     DeleteAt
.r:     ret

; TypeCharacter: AL the character, stored at the index (after making room
; in insert mode) and shown in TypedAttribute. Changes AX, BX, CX, DX, SI.
TypeCharacter:
        push    ax
        call    IndexCell
        pop     ax
        je      .r
        cmp     byte [InsertMode], 1
        jne     .store
        push    ax
        call    InsertShift
        call    IndexCell
        pop     ax
.store: mov     [bx], al
        mov     bl, TypedAttribute
        mov     cx, 1
        call    WriteCharAttr
        inc     byte [EditIndex]
        jmp     PlaceCursor
.r:     ret
