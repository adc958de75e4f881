; WAITDUMP NAME: stays resident, watching the keyboard service (int 16h).
; The first time a program asks it for a key (AH=00h or 10h) after keys were
; waiting and none is left, the program waits for the next: the screen is
; written to the file NAME as DUMPSCR writes it (4000 bytes of page 0, B000h
; in mode 7 and B800h otherwise, then the cursor's row and column and the
; video mode, a byte each, then the BIOS's copy of the mode-control register
; and a VGA's attribute mode-control register, which say whether bit 7 of
; an attribute blinks), and Esc is placed in the keyboard buffer, so that
; a viewer ends. The DOSBox tests so see the viewer's screen, its status row
; on it, while it waits. One screen a DOSBox session.
        cpu     8086
        org     100h

Start:  jmp     Install

OldVector:      dd      0
Armed:          db      0       ; keys were seen waiting
Dumped:         db      0
Tail:           db      0, 0, 0, 0, 0 ; row, column, mode, mode-control copy, attribute mode
Name:           times 64 db 0

; Int16: takes and gives what the BIOS's keyboard service does; on a read
; with none left after keys were waiting, first WriteScreen. Changes what
; the BIOS's changes.
Int16:
        cmp     ah, 00h
        je      .read
        cmp     ah, 10h
        je      .read
        cmp     ah, 01h
        je      .peek
        cmp     ah, 11h
        jne     .chain
.peek:  call    KeysWaiting
        jz      .chain
        mov     byte [cs:Armed], 1
        jmp     .chain
.read:  cmp     byte [cs:Dumped], 0
        jne     .chain
        call    KeysWaiting
        jnz     .arm
        cmp     byte [cs:Armed], 0
        je      .chain
        call    WriteScreen
        jmp     .chain
.arm:   mov     byte [cs:Armed], 1
.chain: jmp     far [cs:OldVector]

; KeysWaiting: ZF clear when the BIOS keyboard buffer holds a key (its head
; and tail at 0040:001Ah and 001Ch differ). Changes flags only.
KeysWaiting:
        push    ds
        push    ax
        mov     ax, 40h
        mov     ds, ax
        mov     ax, [1Ah]
        cmp     ax, [1Ch]
        pop     ax
        pop     ds
        ret

; WriteScreen: the screen, cursor and mode to the file Name, then Esc into
; the keyboard buffer; Dumped set. Changes nothing.
WriteScreen:
        push    ax
        push    bx
        push    cx
        push    dx
        push    ds
        mov     byte [cs:Dumped], 1
        mov     ah, 0Fh
        int     10h
        mov     [cs:Tail + 2], al
        mov     ah, 03h
        mov     bh, 0
        int     10h
        mov     [cs:Tail], dh
        mov     [cs:Tail + 1], dl
        call    TakeBlinking
        push    cs
        pop     ds
        mov     dx, Name
        xor     cx, cx
        mov     ah, 3Ch
        int     21h
        jc      .keys
        mov     bx, ax
        mov     ax, 0B800h
        cmp     byte [cs:Tail + 2], 7
        jne     .colour
        mov     ax, 0B000h
.colour:
        mov     ds, ax
        xor     dx, dx
        mov     cx, 4000
        mov     ah, 40h
        int     21h
        push    cs
        pop     ds
        mov     dx, Tail
        mov     cx, 5
        mov     ah, 40h
        int     21h
        mov     ah, 3Eh
        int     21h
.keys:  mov     ah, 05h
        mov     cx, 011Bh       ; Esc
        pushf
        call    far [cs:OldVector]
        pop     ds
        pop     dx
        pop     cx
        pop     bx
        pop     ax
        ret

; TakeBlinking: the BIOS's copy of the mode-control register (0040:0065)
; and the VGA attribute controller's mode-control register (index 10h, read
; after the CRT status port puts its flip-flop at the address; FFh where no
; VGA answers) into Tail + 3 and + 4. Changes AX, DX.
TakeBlinking:
        push    ds
        mov     ax, 40h
        mov     ds, ax
        mov     al, [65h]
        pop     ds
        mov     [cs:Tail + 3], al
        mov     dx, 3DAh
        cmp     byte [cs:Tail + 2], 7
        jne     .status
        mov     dx, 3BAh
.status:
        push    dx
        in      al, dx
        mov     dx, 3C0h
        mov     al, 30h                 ; index 10h, the palette shown
        out     dx, al
        inc     dx
        in      al, dx
        mov     [cs:Tail + 4], al
        pop     dx
        in      al, dx
        mov     dx, 3C0h
        mov     al, 20h
        out     dx, al
        ret

; Install: the file name from the command tail, the vector taken over, and
; the code up to here kept resident. Does not return.
Install:
        mov     si, 81h
        mov     cl, [80h]
        xor     ch, ch
        mov     di, Name
.skip:  jcxz    .named
        lodsb
        dec     cx
        cmp     al, ' '
        je      .skip
.copy:  cmp     al, ' '
        je      .named
        cmp     al, 0Dh
        je      .named
        cmp     di, Name + 63
        jae     .named
        mov     [di], al
        inc     di
        jcxz    .named
        lodsb
        dec     cx
        jmp     .copy
.named: mov     ax, 3516h
        int     21h
        mov     [OldVector], bx
        mov     [OldVector + 2], es
        mov     dx, Int16
        mov     ax, 2516h
        int     21h
        mov     dx, (Install - Start + 100h + 15) / 16
        mov     ax, 3100h
        int     21h
