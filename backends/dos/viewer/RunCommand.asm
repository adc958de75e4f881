; actions/RunCommand.cpp: the ~/X{command} code runs a command line through
; the command interpreter named by COMSPEC, then waits for a key.

EnvironmentSegmentWord equ 2Ch  ; in the program segment prefix

        section data
ContinueMessage: db     ContinueMessage.Text
InterpreterName: db     InterpreterName.Text

        section code
Code.RunCommand:

; RunCommand: SI at the byte behind the X. Gives back the memory behind the
; image, so that the interpreter can load there, reads the command, runs it
; and waits for a key. SI is left behind what was read. The large layout's
; viewer gave it back at start, when it took a block for the document.
; Changes AX, BX, CX, DX, DI.
RunCommand:
%ifndef LargeLayout
        call    ImageParagraphs
        mov     ah, 4Ah                 ; ResizeMemory: ES names our block
        int     21h
%endif
        TextLodsb
        cmp     al, '{'
        jne     .r
        call    TakeCommand
        mov     al, 0
        mov     bh, ClearAttribute
%if WholeScreen.TopLeft != 0
  %error "the whole screen's top left corner is taken to be row 0, column 0"
%endif
        xor     cx, cx                  ; WholeScreen.TopLeft
        mov     dx, WholeScreen.BottomRight
        call    ScrollDown
        xor     dx, dx
        call    VideoSetCursor
        ; Without an interpreter the reader still gets the message and the
        ; wait, as after a start that failed.
        push    es
        call    FindInterpreter
        jnc     .message
        push    dx                      ; ES:DX the interpreter's path
        mov     bl, 1
        call    AllowBlinking
        pop     dx
        call    LoadAndExecute
        mov     bl, 0
        call    AllowBlinking
.message:
        pop     es
        mov     dx, ContinueMessage
        call    DisplayString
        call    ReadKeyboard
.r:     ret

%ifndef LargeLayout
; ImageParagraphs: gives BX the paragraphs from the program segment prefix
; to the end of the LineTable. Changes AX, CX, DX.
ImageParagraphs:
        xor     dx, dx
        mov     ax, [DocumentLength]
        add     ax, TextStart
        adc     dx, 0
        mov     bx, [LineCount]
        shl     bx, 1
        adc     dx, 0
        add     ax, bx
        adc     dx, 0
        add     ax, 15
        adc     dx, 0
        mov     cl, 4
        shr     ax, cl
        mov     cl, 12
        shl     dx, cl
        or      ax, dx
        mov     bx, ax
        ret
%endif

; TakeCommand: SI at the command. Copies it up to } or CR, raw (an LF does
; not end it), at most LongestCommand bytes, into Tail: length byte, "/C ",
; the command, CR. Changes AX, CX, DI.
TakeCommand:
        mov     di, Tail + 1
%ifdef LargeLayout
        mov     word [di], '/C'
        mov     byte [di + 2], ' '
        add     di, 3
%else
        mov     ax, '/C'
        stosw
        mov     al, ' '
        stosb
%endif
        mov     cx, LongestCommand
.copy:  TextLodsb
        cmp     al, '}'
        je      .end
        cmp     al, CR
        je      .end
        StateStosb
        loop    .copy
.end:   mov     byte [di], CR
        mov     ax, di
        sub     ax, Tail + 1
        mov     [Tail], al
        ret

; FindInterpreter: the interpreter's path from the environment: the value
; behind the first "=" within the block's first 255 bytes whose seven bytes
; before it read COMSPEC. The start of the name is not tested, so XCOMSPEC=
; matches too. The scan stops at the block's end; a path of more than 255
; bytes counts as none. CF set when found, ES:DX then the path, used where
; it stands. Changes AX, BX, CX, DI, ES.
FindInterpreter:
        push    si
        mov     es, [EnvironmentSegmentWord]
        xor     bx, bx
        mov     ah, 0                   ; the byte before: a NUL at the very start is an empty block
.scan:  mov     al, [es:bx]
        cmp     al, 0
        jne     .entry
        cmp     ah, 0
        je      .none                   ; an empty entry ends the block
.entry: mov     ah, al
        cmp     al, '='
        jne     .next
        call    NameEndsBefore
        jnc     .next
        lea     di, [bx + 1]
        mov     cx, LongestPath + 1
        mov     al, 0
        repne   scasb
        jne     .none
        lea     dx, [bx + 1]
        stc
        jmp     .r
.next:  inc     bx
        cmp     bx, EnvironmentScanLength
        jb      .scan
.none:  clc
.r:     pop     si
        ret

; NameEndsBefore: BX the position of an "=" in the environment ES. CF set
; when the seven bytes before it read COMSPEC. Changes CX, SI, DI.
NameEndsBefore:
        cmp     bx, InterpreterNameLength
        jb      .no
        lea     di, [bx - InterpreterNameLength]
        mov     si, InterpreterName
        mov     cx, InterpreterNameLength
        repe    cmpsb
        jne     .no
        stc
        ret
.no:    clc
        ret

; LoadAndExecute: ES:DX the program's path. Runs it with the command tail
; and our two default FCBs, and a copy of our environment. DOS preserves no
; register across the call, SS:SP included: they are kept in our segment
; and reached through CS, the one segment register that still names it.
; Changes AX, BX, CX, DX, DI.
LoadAndExecute:
        mov     ax, cs
        mov     word [ExecBlock], 0
        mov     word [ExecBlock + 2], Tail
        mov     [ExecBlock + 4], ax
        mov     word [ExecBlock + 6], FirstFcbOffset
        mov     [ExecBlock + 8], ax
        mov     word [ExecBlock + 10], SecondFcbOffset
        mov     [ExecBlock + 12], ax
        push    si
        push    bp
        push    ds
        push    es
        mov     [SavedStackSegment], ss
        mov     [SavedStackPointer], sp
        mov     bx, ExecBlock
        push    es
        pop     ds                      ; DS:DX the path
        mov     es, ax                  ; ES:BX the parameter block
        mov     ax, 4B00h
        int     21h
        cli
        mov     ss, [cs:SavedStackSegment]
        mov     sp, [cs:SavedStackPointer]
        sti
        pop     es
        pop     ds
        pop     bp
        pop     si
        cld
        ret
