# DOS programs in real mode (they need a 386): the host's g++ generates
# 16-bit x86 code with -m16, freestanding, with no C library to link.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER g++)
endif()
if(NOT CMAKE_ASM_COMPILER)
  set(CMAKE_ASM_COMPILER ${CMAKE_CXX_COMPILER})
endif()
set(CMAKE_CXX_FLAGS_INIT "-m16 -march=i386")
set(CMAKE_ASM_FLAGS_INIT "-m16")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
