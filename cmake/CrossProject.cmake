# What the project of each part built for another machine starts with
# (cmake/CrossBuild.cmake configures them): C++20 without compiler
# extensions, `root` the source tree, the products into SELFSHOW_OUTPUT_DIR,
# and the sources every viewer links: the core's (core_sources) and the
# shared cell screen's (screen_sources).
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
if(NOT SELFSHOW_OUTPUT_DIR)
  set(SELFSHOW_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR})
endif()

include(${root}/cmake/CoreLayers.cmake)
selfshow_core_sources(core_sources ${root})
file(GLOB screen_sources CONFIGURE_DEPENDS ${root}/backends/screen/*.cpp)
