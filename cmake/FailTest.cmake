# The test of a part left out of the build: fails, saying why.
message(FATAL_ERROR "${WHAT}")
