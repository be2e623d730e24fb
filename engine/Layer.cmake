# The platform layer's own libraries.
target_link_libraries(engine PUBLIC
  nlohmann_json::nlohmann_json simdjson::simdjson CURL::libcurl PkgConfig::STB PkgConfig::LIBZIP
  PkgConfig::SDL2 PkgConfig::SDL2TTF PkgConfig::SDL2MIXER PkgConfig::FFMPEG OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB Threads::Threads)
