# Writes the viewer image as a C++ byte array, and a header with its text
# position (read from the layout record, ImageLayout.h) that the hosted
# builder uses too, and the extents of the viewer's code from nasm's symbol
# map, for the 8086 checks. The header is rewritten only when it changes.
# Without IMAGE (no nasm) the image is empty and every position 0: the tool
# then refuses to build DOS files.
if(IMAGE)
  file(READ ${IMAGE} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # Layout record at 102h: signature, then TextStart as a little-endian word.
  string(SUBSTRING "${hex}" 4 8 signature)
  if(NOT signature STREQUAL "53735631")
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
  set(hex "")
  set(size 0)
  foreach(var low high entry_code entry_end code_start code_end)
    set(${var} 0)
  endforeach()
endif()

string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
if(size EQUAL 0)
  set(bytes "0")  # an array is never empty
endif()
file(WRITE ${OUT_CPP}.tmp
  "// Generated from VIEWER.BIN by backends/dos/Embed.cmake.\n"
  "#include \"backends/dos/ViewerLayout.h\"\n\n"
  "namespace selfshow {\n\n"
  "const uint8_t DosViewerImage[] = {\n${bytes}\n};\n"
  "const size_t DosViewerImageSize = ${size};\n\n"
  "}  // namespace selfshow\n")
file(COPY_FILE ${OUT_CPP}.tmp ${OUT_CPP} ONLY_IF_DIFFERENT)
file(WRITE ${OUT_H}.tmp
  "#pragma once\n"
  "// Generated from VIEWER.BIN by backends/dos/Embed.cmake.\n"
  "#include <cstddef>\n"
  "#include <cstdint>\n\n"
  "namespace selfshow {\n\n"
  "// The viewer image, from position 100h.\n"
  "extern const uint8_t DosViewerImage[];\n"
  "extern const size_t DosViewerImageSize;\n\n"
  "// The first position behind the DOS viewer: where its document text starts.\n"
  "constexpr uint16_t DosViewerTextStart = 0x${high}${low};\n"
  "// The viewer's code: the entry code behind the layout record, and the\n"
  "// routines, each region as [start, end) positions in the segment.\n"
  "constexpr uint16_t DosViewerEntryCode[2] = {0x${entry_code}, 0x${entry_end}};\n"
  "constexpr uint16_t DosViewerCode[2] = {0x${code_start}, 0x${code_end}};\n"
  "// The tool's version, named in the notice of every file it builds.\n"
  "constexpr char ToolVersion[] = \"${VERSION}\";\n\n"
  "}  // namespace selfshow\n")
file(COPY_FILE ${OUT_H}.tmp ${OUT_H} ONLY_IF_DIFFERENT)
