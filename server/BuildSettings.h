#pragma once

#include <string>

// Values fixed at build time from the settings file. They are secrets of the
// build: never log, show or store them.
namespace build_settings {
const std::string& gateway_host();
const std::string& audit_gateway_host();
const std::string& sid();
const std::string& rest_id();
const std::string& session_crypt_key();
const std::string& session_crypt_iv();
const std::string& data_crypt_key();
const std::string& data_crypt_iv();
const std::string& news_access_token();
// Where the settings came from, so the stand-in server can read the same file.
const std::string& settings_file_path();
}  // namespace build_settings
