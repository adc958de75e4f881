; render/Commands.cpp: the ~/ codes a document uses to drive the viewer
; while its lines are drawn. Each either lets the line go on (Proceed) or
; names the re-entry point the abandoned pass continues at.

        section data
; Commands that only set a field: byte, field, value.
SettingCommands:
        db      Command.ScrollOnTimer
        dw      ScrollRequest
        db      ScrollForward
        db      Command.ScrollBackOnTimer
        dw      ScrollRequest
        db      ScrollBackward
        db      Command.TopAfterPass
        dw      ScrollRequest
        db      ScrollToTop
        db      Command.Quit
        dw      QuitRequest
        db      0FFh
        db      Command.HideText
        dw      HideText
        db      0FFh
        db      Command.ShowText
        dw      HideText
        db      0
        db      Command.RestrictKeys
        dw      KeysRestricted
        db      1
        db      Command.ReleaseKeys
        dw      KeysRestricted
        db      0
SettingCommandsEnd:
; Commands with a routine of their own: byte, routine.
RoutineCommands:
        db      Command.ScrollBack
        dw      CommandScrollBack
        db      Command.ScrollForward
        dw      CommandScrollForward
        db      Command.GotoTop
        dw      HomeKey
        db      Command.Pause
        dw      Pause
        db      Command.Run
        dw      RunDocumentCommand
        db      Command.Title
        dw      SetTitle
        db      Command.KeySummary
        dw      SetKeySummary
        db      Command.JumpToText
        dw      StringJump
RoutineCommandsEnd:
; Commands that move the view, jump, or ask for a move once the pass is
; over; the digits too. While the cycle holds them they do nothing.
MovingCommands: db      MovingCommands.Letters
MovingCommandsEnd:

        section code
Code.Commands:

; DispatchCommand: SI at the slash of an embedded command. Gives AL
; Proceed with SI behind everything the command consumed, or the re-entry
; point. Changes every register but SI's role.
DispatchCommand:
        inc     si
        TextLodsb                       ; the command byte
        call    MovesTheView
        jne     .act
        call    MovingCommandsHeld
        je      Proceeded
.act:   mov     di, SettingCommands
.setting:
        cmp     al, [di]
        jne     .nextSetting
        mov     bx, [di + 1]
        mov     al, [di + 3]
        mov     [bx], al
        jmp     Proceeded
.nextSetting:
        add     di, 4
        cmp     di, SettingCommandsEnd
        jb      .setting
.routine:
        cmp     al, [di]
        je      .run
        add     di, 3
        cmp     di, RoutineCommandsEnd
        jb      .routine
        ; Digits ask for a label jump; any other byte, a CR or a lowercase
        ; letter included, is consumed and ignored.
        call    IsDigit
        jne     Proceeded
        mov     [PendingLabel], al
        jmp     Proceeded
.run:   jmp     [di + 1]

; IsDigit: AL a byte. ZF set when it is 0 to 9.
IsDigit:
        cmp     al, '0'
        jb      .r
        cmp     al, '9'
        ja      .r
        cmp     al, al
.r:     ret

; MovesTheView: AL a command byte. ZF set for U D T S B Z and the digits.
MovesTheView:
        push    cx
        push    di
        mov     di, MovingCommands
        mov     cx, MovingCommandsEnd - MovingCommands
        StateEs
        repne   scasb
        TextEs
        pop     di
        pop     cx
        je      .r
        call    IsDigit
.r:     ret

CommandScrollBack:
        mov     al, ReEntry.ScrollBackThenRedraw
        ret
CommandScrollForward:
        mov     al, ReEntry.ScrollForwardThenRedraw
        ret

Proceeded:
        mov     al, ReEntry.Proceed
        ret

; TakeArgument: SI at an argument, DI target, CX capacity. Copies the
; argument up to its } or CR, keeping at most CX bytes, and consumes the
; rest up to and including the terminator; gives DI behind the bytes kept.
; An argument is raw: tildes start no code and an LF does not end it. Every
; line of a valid image ends in CR; the count of 65,536 reads keeps the scan
; inside one segment regardless. Changes AX, CX, DX.
TakeArgument:
        xor     dx, dx
.read:  TextLodsb
        cmp     al, '}'
        je      .r
        cmp     al, CR
        je      .r
        jcxz    .counted
        StateStosb
        dec     cx
.counted:
        dec     dx
        jnz     .read
.r:     ret

; SkipArgument: consumes an argument from SI, keeping nothing. Changes AX, CX, DX.
SkipArgument:
        xor     cx, cx
        jmp     TakeArgument

; TakeBarText: SI behind ~/H or ~/F, DI the bar's text, CX its cells. The
; text is blanked first; without a { the byte behind the letter is lost and
; the blank text waits for the bar's next drawing (CF set then).
; Changes AX, CX, DX, DI.
TakeBarText:
        push    di
        push    cx
        mov     al, ' '
        StateEs
        rep     stosb
        TextEs
        pop     cx
        pop     di
        TextLodsb
        cmp     al, '{'
        stc
        jne     .r
        call    TakeArgument
        clc
.r:     ret

SetTitle:
        mov     di, HeaderLine
        mov     cx, HeaderLineSize
        call    TakeBarText
        jc      Proceeded
        call    DrawHeader
        jmp     Proceeded

SetKeySummary:
        mov     di, StatusLine
        mov     cx, SummaryCells
        call    TakeBarText
        jc      Proceeded
        call    DrawFooter
        jmp     Proceeded

; Pause (~/W): keys typed ahead do not count; Esc ends the viewer.
Pause:
.typedAhead:
        call    TestKeyboard
        jz      .wait
        call    ReadKeyboard
        jmp     .typedAhead
.wait:  call    ReadKeyboard
        cmp     al, Char.Esc
        jne     Proceeded
        mov     al, ReEntry.Quit
        ret

; RunDocumentCommand (~/X{command}): once a command has run, no other runs
; until the main loop or timed scrolling next asks for a key; until then the
; code only consumes its argument, so that a command on the first page
; cannot run again from its own redraw. Without a brace nothing runs: that
; ~/X only goes to the top, like ~/T.
RunDocumentCommand:
        cmp     byte [CommandRunSinceKey], 0
        jne     .consume
        call    MovingCommandsHeld
        je      .consume
        cmp     byte [InText(si)], '{'
        jne     .run
        mov     byte [CommandRunSinceKey], 1
.run:   call    RunCommand
        jmp     HomeKey
.consume:
        TextLodsb
        cmp     al, '{'
        jne     Proceeded
        call    SkipArgument
        jmp     Proceeded

; StringJump (~/{text}): the text goes into SearchField and the search
; starts one line on.
StringJump:
        call    MovingCommandsHeld
        jne     .take
        call    SkipArgument
        jmp     Proceeded
.take:  mov     di, SearchField
        mov     cx, SearchCapacity
        call    TakeArgument
        mov     byte [di], 0
%ifdef LargeLayout
        add     word [TopLine], 1
        adc     word [TopLine + 2], 0
%else
        inc     word [TopLine]
%endif
        mov     al, ReEntry.DoSearch
        ret
