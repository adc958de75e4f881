# A part built for another machine: a CMake project of its own (SOURCE, which
# starts with cmake/CrossProject.cmake), configured inside this build tree
# with a toolchain file from cmake/toolchains/ and the tree's warnings; its
# products go to the calling folder's binary folder; the code pages' tables
# are made first and found in SELFSHOW_GENERATED_DIR. Its build runs every
# time and relinks only what changed.
include(ExternalProject)
function(selfshow_cross_build name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE;TOOLCHAIN;COMPILER" "PRODUCTS;OPTIONS")
  string(REPLACE ";" "|" warnings "${SELFSHOW_WARNINGS}")
  ExternalProject_Add(${name}
    SOURCE_DIR ${arg_SOURCE}
    BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/${name}
    LIST_SEPARATOR |
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchains/${arg_TOOLCHAIN}.cmake
               -DCMAKE_CXX_COMPILER=${arg_COMPILER} -DCMAKE_BUILD_TYPE= -DSELFSHOW_WARNINGS=${warnings}
               -DSELFSHOW_OUTPUT_DIR=${CMAKE_CURRENT_BINARY_DIR} -DSELFSHOW_GENERATED_DIR=${CMAKE_BINARY_DIR}/generated
               ${arg_OPTIONS}
    DEPENDS codepage_tables
    BUILD_BYPRODUCTS ${arg_PRODUCTS}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
endfunction()
