# Clang 14 cannot emit its function-type check (part of UBSan) for the split
# parts of a coroutine ("Cannot represent a difference across sections").
# The scenario's fuzz target links the app frame and the start-up layers,
# whose routines are coroutines, and the interpreter's will be too, so the
# fuzz build leaves that one check out of all three (the server layer does
# the same for itself).
if(MURKLE_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(shell PRIVATE -fno-sanitize=function)
  target_compile_options(boot PRIVATE -fno-sanitize=function)
  target_compile_options(scenario PRIVATE -fno-sanitize=function)
endif()
