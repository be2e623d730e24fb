#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace standin {

// What the stand-in shares with the client: the two request-header
// credentials and the pre-session AES key and IV, read from the same settings
// file the client is built from. Secrets: never print them.
struct Settings {
    std::string sid;
    std::string restId;
    std::string sessionCryptKey;
    std::string sessionCryptIv;
    std::string gatewayHost;  // "host:port" of the normal gateway, for the default port

    [[nodiscard]] static std::optional<Settings> fromJson(std::string_view json, std::string& error);
    [[nodiscard]] static std::optional<Settings> fromFile(const std::string& path, std::string& error);
    // The port of gatewayHost when it names loopback, else fallback.
    int defaultPort(int fallback) const;
};

}  // namespace standin
