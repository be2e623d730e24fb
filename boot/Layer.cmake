target_compile_definitions(boot PRIVATE MURKLE_BUILTIN_FILMS_DIR="${CMAKE_BINARY_DIR}/films")
