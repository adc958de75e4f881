# Writes ViewerLayout.h from ViewerLayout.h.in: the viewer image's text
# position (read from its layout record, ImageLayout.h), which the hosted
# builder uses too, and the extents of the viewer's code from nasm's symbol
# map, for the 8086 checks. The header is rewritten only when it changes.
# Without IMAGE (no nasm) every position is 0: the tool then refuses to build
# DOS files.
if(IMAGE)
  # Layout record at 102h: signature (SsV2), then TextStart as a little-endian word.
  file(READ ${IMAGE} hex HEX LIMIT 8)
  string(SUBSTRING "${hex}" 4 8 signature)
  if(NOT signature STREQUAL "53735632")
    message(FATAL_ERROR "${IMAGE}: no layout record at 102h")
  endif()
  string(SUBSTRING "${hex}" 12 2 low)
  string(SUBSTRING "${hex}" 14 2 high)

  # A symbol's value from the map: "   VALUE   VALUE  NAME" lines.
  function(map_symbol name out)
    file(STRINGS ${MAP} line REGEX "[ \t]${name}$")
    if(NOT line)
      message(FATAL_ERROR "${MAP}: no symbol ${name}")
    endif()
    string(REGEX MATCH "^[ \t]*([0-9A-Fa-f]+)" _ "${line}")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  endfunction()
  map_symbol(Start entry_code)
  map_symbol(NoticeStart entry_end)
  map_symbol(CodeStart code_start)
  map_symbol(CodeEnd code_end)
else()
  foreach(var low high entry_code entry_end code_start code_end)
    set(${var} 0)
  endforeach()
endif()
configure_file(${TEMPLATE} ${OUT_H} @ONLY)
