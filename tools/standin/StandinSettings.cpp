/*
 * Loads the settings all or nothing: fromFile reads the whole file and hands its text to fromJson,
 * which checks every field before it gives back a value. On failure the result is empty and error
 * holds the reason. defaultPort has no error path, because anything it cannot use turns into the
 * caller's fallback.
 */
#include "tools/standin/StandinSettings.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <sstream>

namespace standin {

std::optional<Settings> Settings::fromJson(std::string_view json, std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test turns into an ordinary error.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the settings file is not a JSON object";
        return std::nullopt;
    }
    Settings s;
    const std::pair<const char*, std::string*> fields[] = {
        {"sid", &s.sid},
        {"rest_id", &s.restId},
        {"session_crypt_key", &s.sessionCryptKey},
        {"session_crypt_iv", &s.sessionCryptIv},
        {"gateway_host", &s.gatewayHost},
    };
    for (const auto& [name, out] : fields) {
        const auto it = doc.find(name);
        if (it == doc.end() || !it->is_string()) {
            error = std::string("the settings file has no text \"") + name + "\"";
            return std::nullopt;
        }
        *out = it->get<std::string>();
    }
    // The exchange is AES-256-CBC; a key or IV of another size could never be read by the client.
    if (s.sessionCryptKey.size() != 32 || s.sessionCryptIv.size() != 16) {
        error = "session_crypt_key must be 32 and session_crypt_iv 16 characters";
        return std::nullopt;
    }
    return s;
}

std::optional<Settings> Settings::fromFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the settings file " + path;
        return std::nullopt;
    }
    std::ostringstream os;
    os << in.rdbuf();
    return fromJson(os.str(), error);
}

int Settings::defaultPort(int fallback) const {
    const auto colon = gatewayHost.rfind(':');
    if (colon == std::string::npos) return fallback;
    const std::string host = gatewayHost.substr(0, colon);
    if (host != "127.0.0.1" && host != "localhost") return fallback;
    int port = 0;
    const char* first = gatewayHost.data() + colon + 1;
    const char* last = gatewayHost.data() + gatewayHost.size();
    const auto [end, ec] = std::from_chars(first, last, port);
    // The digits must reach the end of the text: "localhost:8443" gives 8443, while "localhost:",
    // "localhost:80x" and "localhost:70000" all give the fallback.
    if (ec != std::errc() || end != last || port <= 0 || port > 65535) return fallback;
    return port;
}

}  // namespace standin
