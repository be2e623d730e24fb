target_sources(server PRIVATE "${MURKLE_SETTINGS_SOURCE}")
target_link_libraries(server PUBLIC OpenSSL::Crypto ZLIB::ZLIB)
