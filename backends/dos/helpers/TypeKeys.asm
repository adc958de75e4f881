; TYPEKEYS SS SS ...: empties the BIOS keyboard buffer, then types each
; scan code SS (hex: a key's make code, or its break code with 80h added, E0
; before an extended key's) as the keyboard would send it: through the BIOS's
; keyboard interrupt (int 9), which hands it to int 15h AH=4Fh and then to
; the keyboard driver loaded (DOSBox's `keyb` among them). So a key becomes
; the character the reader's layout and code page give it, shift and layout
; switches included, and waits in the buffer for the next program. Ends
; with exit code 1 on a malformed code.
        cpu     8086
        org     100h

Start:  jmp     Main

OldVector:      dd      0
Pending:        db      0       ; the scan code int 9 is to take
Armed:          db      0

; Int15: AH=4Fh, the keyboard interrupt's look at the code it read: that
; code becomes Pending, once, and goes on as the BIOS's would. Changes AL
; then, and what the BIOS's handler changes.
Int15:
        cmp     ah, 4Fh
        jne     .chain
        cmp     byte [cs:Armed], 0
        je      .chain
        mov     byte [cs:Armed], 0
        mov     al, [cs:Pending]
.chain: jmp     far [cs:OldVector]

; HexDigit: AL an ASCII hex digit; gives its value in AL, CF set when it is
; none. Changes AL.
HexDigit:
        sub     al, '0'
        jb      .bad
        cmp     al, 9
        jbe     .r
        and     al, 0DFh                ; 'a'-'f' as 'A'-'F', less '0'
        sub     al, 'A' - '0'
        jb      .bad
        cmp     al, 5
        ja      .bad
        add     al, 10
.r:     clc
        ret
.bad:   stc
        ret

; TypeCode: AL the scan code, typed through int 9 with our int 15h in place.
; Changes AX.
TypeCode:
        mov     [Pending], al
        mov     byte [Armed], 1
        int     9
        ret

; Main: the buffer emptied, our int 15h in place, each code of the command
; tail typed, the old vector back, and the end with exit code 0 (1 at a
; malformed code). Does not return.
Main:
.empty: mov     ah, 01h
        int     16h
        jz      .hook
        mov     ah, 00h
        int     16h
        jmp     .empty
.hook:  mov     ax, 3515h
        int     21h
        mov     [OldVector], bx
        mov     [OldVector + 2], es
        mov     dx, Int15
        mov     ax, 2515h
        int     21h
        mov     si, 81h
        mov     bl, 0                   ; the exit code
.next:  lodsb
        cmp     al, ' '
        je      .next
        cmp     al, 0Dh
        je      .done
        call    HexDigit
        jc      .bad
        mov     cl, 4
        shl     al, cl
        mov     ah, al
        lodsb
        call    HexDigit
        jc      .bad
        or      al, ah
        call    TypeCode
        jmp     .next
.bad:   mov     bl, 1
.done:  push    ds
        lds     dx, [OldVector]
        mov     ax, 2515h
        int     21h
        pop     ds
        mov     al, bl
        mov     ah, 4Ch
        int     21h
