# Writes ViewerLayout.h from ViewerLayout.h.in: each viewer image's text
# position (read from its layout record, ImageLayout.h), which the hosted
# builder uses too, and the extents of the viewer's code from nasm's symbol
# map, for the 8086 checks: IMAGE and MAP for the classic layout's viewer,
# LARGE_IMAGE and LARGE_MAP for the large layout's. The header is rewritten
# only when it changes. Without IMAGE (no nasm) every position is 0: the
# tool then refuses to build DOS files.

# The record's TextStart (low, high) and the code regions of one image and
# its map, as variables named PREFIX_low and so on.
function(read_viewer prefix image map signature)
  # Layout record at 102h: signature, then TextStart as a little-endian word.
  file(READ ${image} hex HEX LIMIT 8)
  string(SUBSTRING "${hex}" 4 8 found)
  if(NOT found STREQUAL "${signature}")
    message(FATAL_ERROR "${image}: no layout record at 102h")
  endif()
  string(SUBSTRING "${hex}" 12 2 low)
  string(SUBSTRING "${hex}" 14 2 high)
  set(${prefix}_low ${low} PARENT_SCOPE)
  set(${prefix}_high ${high} PARENT_SCOPE)
  # A symbol's value from the map: "   VALUE   VALUE  NAME" lines.
  foreach(pair "Start;entry_code" "NoticeStart;entry_end" "CodeStart;code_start" "CodeEnd;code_end"
               "PageCapitals;page_capitals" "PageTyped;page_typed")
    list(GET pair 0 name)
    list(GET pair 1 out)
    file(STRINGS ${map} line REGEX "[ \t]${name}$")
    if(NOT line)
      message(FATAL_ERROR "${map}: no symbol ${name}")
    endif()
    string(REGEX MATCH "^[ \t]*([0-9A-Fa-f]+)" _ "${line}")
    set(${prefix}_${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  endforeach()
endfunction()

set(fields low high entry_code entry_end code_start code_end page_capitals page_typed)
if(IMAGE)
  read_viewer(classic ${IMAGE} ${MAP} "53735632")
  read_viewer(large ${LARGE_IMAGE} ${LARGE_MAP} "53735633")
else()
  foreach(prefix classic large)
    foreach(var ${fields})
      set(${prefix}_${var} 0)
    endforeach()
  endforeach()
endif()
foreach(var ${fields})
  set(${var} ${classic_${var}})
endforeach()
configure_file(${TEMPLATE} ${OUT_H} @ONLY)
