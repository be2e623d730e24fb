# The application's built-in resources (interface sounds, the title music) are
# read from the source tree's resources/ folder unless the app names another.
target_compile_definitions(shell PRIVATE MURKLE_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources")
