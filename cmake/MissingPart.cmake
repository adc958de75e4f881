# A part of the build whose dependency is missing is left out, with a
# configure-time warning and a test that fails saying what to install, so a
# test run on such a machine is never green by leaving things out.
# (scripts/install-deps installs every one of them.)
# The reason may come in several strings, joined as one.
function(selfshow_missing_part part)
  string(JOIN "" what ${ARGN})
  message(WARNING "${part} left out: ${what}")
  add_test(NAME missing_${part} COMMAND ${CMAKE_COMMAND} "-DWHAT=${part} was left out of this build: ${what}"
           -P ${CMAKE_SOURCE_DIR}/cmake/FailTest.cmake)
endfunction()
