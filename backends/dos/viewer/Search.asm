; locate/Search.cpp: F asks for a string, C goes on to the next line holding
; it; the ~/{text} command enters DoSearch with the text already in the field.

        section data
SearchPrompt:   db      SearchPrompt.Words, 0
; The capitals of bytes 80h-FFh in the document's code page (CapitalIn of
; platform/CodePage.h): code page 437's, the bytes themselves, until the
; builder writes the document's code page's from the same tables.
PageCapitals:   db      PageCapitals.Default

        section code
Code.Search:

; Capital: AL a byte; a to z become capitals, and from 80h on the small
; letters of the document's code page (PageCapitals). Changes nothing else.
Capital:
        cmp     al, 80h
        jae     .upper
        cmp     al, 'a'
        jb      .r
        cmp     al, 'z'
        ja      .r
        sub     al, 20h
.r:     ret
.upper: push    bx
        mov     bx, PageCapitals - 80h
        xlat
        pop     bx
        ret

; SearchLine: SI position. CF set when the search text (in capitals,
; SearchLength bytes) occurs in the line from SI up to its CR, small letters
; taken as capitals (Capital). Changes AX, CX, SI.
SearchLine:
        push    bx
        push    di
.candidate:
        TextLodsb
        cmp     al, CR
        je      .no
        call    Capital
        cmp     al, [SearchField]
        jne     .candidate
        mov     bx, si
        mov     di, SearchField + 1
        mov     cx, 1                   ; matched
.more:  cmp     cx, [SearchLength]
        jae     .yes
        mov     al, [InText(bx)]
        inc     bx
        cmp     al, CR                  ; no later candidate could fit before the line end either
        je      .no
        call    Capital
        cmp     al, [di]
        jne     .candidate              ; restart one byte behind the candidate's first byte
        inc     di
        inc     cx
        jmp     .more
.yes:   stc
        jmp     .r
.no:    clc
.r:     pop     di
        pop     bx
        ret

; SearchFrom: AX topLine (DX:AX in the large layout), CX firstOffset; then
; ShowMatch: the line found is shown from its first byte, no match leaves
; the view. Gives AL Redraw.
SearchFrom:
        mov     bp, SearchLine
%ifdef LargeLayout
        mov     [ScanTop], ax
        mov     [ScanTop + 2], dx
        call    ScanPasses
        test    dx, dx
        js      .redraw
        mov     word [ColumnOffset], 0
        mov     [TopLine], ax
        mov     [TopLine + 2], dx
%else
        call    ScanPasses
        test    ax, ax
        js      .redraw
        mov     word [ColumnOffset], 0
        mov     [TopLine], ax
%endif
.redraw:
        jmp     Redrawn

; DoSearch: measures and capitalises the search text, then searches from
; behind ColumnOffset in the top line. Gives AL Redraw. Changes every register.
DoSearch:
        mov     si, SearchField
        xor     cx, cx
.measure:
        cmp     byte [si], 0
        je      .measured
        inc     si
        inc     cx
        cmp     cx, SearchCapacity
        jb      .measure
.measured:
        mov     [SearchLength], cx
        jcxz    .redraw
        mov     si, SearchField
.capital:
        mov     al, [si]
        call    Capital
        mov     [si], al
        inc     si
        loop    .capital
        call    OffsetBehindColumn
        mov     ax, [TopLine]
%ifdef LargeLayout
        mov     dx, [TopLine + 2]
%endif
        jmp     SearchFrom
.redraw:
        jmp     Redrawn

FindString:
        mov     si, SearchPrompt
        mov     dl, SearchFieldColumn
        mov     di, SearchField
        mov     bl, SearchCapacity
        call    AskOnStatusRow
        jc      DoSearch
        jmp     Redrawn

; ContinueSearch: the stored text and length as they stand: no measuring,
; no capitals; from the line below the top line, at its start.
ContinueSearch:
        mov     ax, [TopLine]
%ifdef LargeLayout
        mov     dx, [TopLine + 2]
        add     ax, 1
        adc     dx, 0
%else
        inc     ax
%endif
        xor     cx, cx
        jmp     SearchFrom
