target_sources(server PRIVATE "${MURKLE_SETTINGS_SOURCE}")
target_link_libraries(server PUBLIC OpenSSL::Crypto ZLIB::ZLIB)
# Clang 14 cannot emit its function-type check (part of UBSan) for the split
# parts of a coroutine ("Cannot represent a difference across sections");
# the transport and the operations are coroutines, so the fuzz build leaves
# that one check out here.
if(MURKLE_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(server PRIVATE -fno-sanitize=function)
endif()
