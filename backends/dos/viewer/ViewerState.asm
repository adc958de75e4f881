; state/ViewerState.h: the viewer's one state record, zero at start, with
; the locals of routines that call others which change every register.

        absolute NoticeStart
ZeroStart:
; ViewerState
TopLine:                resw LineWords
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
LineNumberField:        resb LineNumberCells + 1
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
%ifdef LargeLayout
; where the document was read to, and figures of it taken once at start
TextSegment:            resw 1  ; the first text byte at offset 0
TableSegment:           resw 1  ; entry 0 of the line table at offset 0
RealLines:              resw 2  ; LineCount - 1
LastTop:                resw 2  ; RealLines - PageLines: the top line of the last full page, negative when one page holds all
; ScanPasses: the top line it started from, the line it is at
ScanTop:                resw 2
ScanLine:               resw 2
%endif
ZeroEnd:

        section code
Code.ViewerState:

; MovingCommandsHeld: ZF set while the redraw cycle holds the commands that
; move the view or jump, to end a run of passes that never comes back to a key.
MovingCommandsHeld:
        cmp     word [PassesSinceKey], PassesHeld
        ret
