# Linux on the processor SELFSHOW_STUB_CPU (x86_64, aarch64), with that
# processor's GNU compiler (<cpu>-linux-gnu-g++, the host's own or a cross
# compiler) linking against musl through musl's specs file, which the project
# names: the compiler's own C library is never linked, so a test program is
# not linked either.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${SELFSHOW_STUB_CPU})
if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER ${SELFSHOW_STUB_CPU}-linux-gnu-g++)
endif()
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
