# A part built for another machine, or by another compiler for this one: a
# CMake project of its own (SOURCE, which starts with cmake/CrossProject.cmake),
# configured inside this build tree with a toolchain file from
# cmake/toolchains/ (none: this machine) and the tree's warnings; its products
# go to the calling folder's binary folder; the code pages' tables and
# whatever DEPENDS names are made first, and the tables are found in
# SELFSHOW_GENERATED_DIR. BUILD_TYPE is the project's (none by default: the
# project's own options); JOBS bounds its parallel compiles. Its build runs
# every time and relinks only what changed.
include(ExternalProject)
function(selfshow_cross_build name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE;TOOLCHAIN;COMPILER;BUILD_TYPE;JOBS" "PRODUCTS;OPTIONS;DEPENDS")
  string(REPLACE ";" "|" warnings "${SELFSHOW_WARNINGS}")
  set(toolchain)
  if(arg_TOOLCHAIN)
    set(toolchain -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchains/${arg_TOOLCHAIN}.cmake)
  endif()
  set(build)
  if(arg_JOBS)
    set(build BUILD_COMMAND ${CMAKE_COMMAND} --build ${CMAKE_CURRENT_BINARY_DIR}/${name} -j ${arg_JOBS})
  endif()
  ExternalProject_Add(${name}
    SOURCE_DIR ${arg_SOURCE}
    BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/${name}
    LIST_SEPARATOR |
    CMAKE_ARGS ${toolchain}
               -DCMAKE_CXX_COMPILER=${arg_COMPILER} -DCMAKE_BUILD_TYPE=${arg_BUILD_TYPE} -DSELFSHOW_WARNINGS=${warnings}
               -DSELFSHOW_OUTPUT_DIR=${CMAKE_CURRENT_BINARY_DIR} -DSELFSHOW_GENERATED_DIR=${CMAKE_BINARY_DIR}/generated
               ${arg_OPTIONS}
    DEPENDS codepage_tables ${arg_DEPENDS}
    BUILD_BYPRODUCTS ${arg_PRODUCTS}
    ${build}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
endfunction()
