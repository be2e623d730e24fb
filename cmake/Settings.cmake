# Build settings (gateway hosts, ids and keys) are read from a JSON settings
# file and compiled into one generated source of the server library; nothing
# else in the tree holds them. The committed file holds development values.
file(READ "${MURKLE_SETTINGS_FILE}" _settings_json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${MURKLE_SETTINGS_FILE}")

set(_settings_keys gateway_host audit_gateway_host sid rest_id session_crypt_key session_crypt_iv
    data_crypt_key data_crypt_iv news_access_token)
set(_settings_body "")
foreach(key IN LISTS _settings_keys)
  string(JSON value ERROR_VARIABLE err GET "${_settings_json}" ${key})
  if(err)
    message(FATAL_ERROR "settings file ${MURKLE_SETTINGS_FILE}: ${key} is missing")
  endif()
  if(value MATCHES "[\"\\\\\n]")
    message(FATAL_ERROR "settings file ${MURKLE_SETTINGS_FILE}: ${key} holds a character that is not allowed")
  endif()
  string(APPEND _settings_body "const std::string& ${key}() {\n    static const std::string v = \"${value}\";\n    return v;\n}\n")
endforeach()

set(MURKLE_SETTINGS_SOURCE "${CMAKE_BINARY_DIR}/generated/BuildSettings.cpp")
file(CONFIGURE OUTPUT "${MURKLE_SETTINGS_SOURCE}" CONTENT
"// Generated from the build's settings file. Do not log or show these values.
#include \"server/BuildSettings.h\"

namespace build_settings {
${_settings_body}
const std::string& settings_file_path() {
    static const std::string v = \"${MURKLE_SETTINGS_FILE}\";
    return v;
}
}  // namespace build_settings
" @ONLY)
