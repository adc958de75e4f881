; state/ViewerState.h: the viewer's one state record, zero at start, with
; the locals of routines that call others which change every register.

        absolute NoticeStart
ZeroStart:
; ViewerState
TopLine:                resw 1
ColumnOffset:           resw 1
DrawRow:                resw 1
ScrollRequest:          resb 1
QuitRequest:            resb 1
HideText:               resb 1
PendingLabel:           resb 1
KeysRestricted:         resb 1
DirectVideo:            resb 1
AutoScrollDirection:    resb 1
InsertMode:             resb 1
VideoSegment:           resw 1
CrtStatusPort:          resw 1
DirectOffset:           resw 1
SearchLength:           resw 1
SearchField:            resb SearchCapacity + 1
LineNumberField:        resb LineNumberCapacity + 1
FileNameField:          resb FileNameCapacity + 1
PassesSinceKey:         resw 1
CommandRunSinceKey:     resb 1
LongestKeylessRun:      resw 1
; locals of routines that call others which change every register
RedrawEndsScroll:       resb 1  ; RunViewer
Period:                 resw 1  ; AutoScroll
FieldCapacity:          resb 1  ; EditField
EditIndex:              resb 1
EditStart:              resw 1
; RunCommand: the command tail, the EXEC parameter block, the saved stack
Tail:                   resb 1 + 3 + LongestCommand + 1  ; length, "/C ", the command, CR
ExecBlock:              resw 7
SavedStackSegment:      resw 1
SavedStackPointer:      resw 1
ZeroEnd:

        section code
Code.ViewerState:

; MovingCommandsHeld: ZF set while the redraw cycle holds the commands that
; move the view or jump, to end a run of passes that never comes back to a key.
MovingCommandsHeld:
        cmp     word [PassesSinceKey], PassesHeld
        ret
