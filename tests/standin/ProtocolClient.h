#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

#include "server/DeEncode.h"
#include "tools/standin/StandinServer.h"
#include "tools/standin/StandinSettings.h"

namespace standin_test {

using Json = nlohmann::json;

// Settings of the same form as the build's, made up for the tests.
inline standin::Settings testSettings() {
    standin::Settings s;
    s.sid = "TESTsidA1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6Q";
    s.restId = "TESTrestZ9y8X7w6V5u4T3s2R1q0P9o8N7m6L5k4";
    s.sessionCryptKey = "k3y0f32lowercasecharsanddigits01";
    s.sessionCryptIv = "iv16lowerdigits0";
    s.gatewayHost = "127.0.0.1:47610";
    return s;
}

// The id is kept already decoded from Base64, while the key is kept as the text that came in the
// payload.
struct ClientSession {
    std::string id;
    std::string key;
};

// What the game's transport does on the wire, done directly with a raw
// HTTP client and the cipher helpers, so the stand-in can be tested alone.
class ProtocolClient {
public:
    ProtocolClient(std::unique_ptr<httplib::Client> http, standin::Settings settings)
        : m_http(std::move(http)), m_settings(std::move(settings)) {
        // Uses the member, since the parameter has been moved from and is null by now.
        m_http->set_read_timeout(20, 0);
    }
    ProtocolClient(int port, standin::Settings settings)
        : ProtocolClient(std::make_unique<httplib::Client>("127.0.0.1", port), std::move(settings)) {}

    httplib::Headers headers() const {
        return {{"X-Parse-Application-Id", m_settings.sid}, {"X-Parse-REST-API-Key", m_settings.restId}};
    }

    httplib::Result post(const std::string& operation, const std::string& body) {
        return post(operation, body, headers());
    }
    // Takes the caller's headers in place of the usual two ids, so a test can send wrong ones or
    // none.
    httplib::Result post(const std::string& operation, const std::string& body, const httplib::Headers& h) {
        return m_http->Post(("/" + operation).c_str(), h, body, "application/json;charset=utf-8");
    }

    // No session key exists yet, so the token is sealed with the key and IV from the settings.
    std::string createSessionBody(int64_t token) const {
        const auto sealed = DeEncode::EncryptString(Json{{"token", token}}.dump(), m_settings.sessionCryptKey,
                                                    m_settings.sessionCryptIv);
        return Json{{"param", sealed.value}}.dump();
    }

    // The session id travels in the clear beside the sealed parameters, so the server can tell
    // which key to use. It must be valid UTF-8, or dump() throws.
    std::string sessionBody(const ClientSession& s, const Json& params) const {
        const auto sealed = DeEncode::EncryptFast(params.dump(), s.key, DeEncode::Compression::None);
        return Json{{"sessionID", s.id}, {"param", sealed.value}}.dump();
    }

    // The session an answer to "CreateSession" gives, or nothing.
    std::optional<ClientSession> sessionOf(const std::string& replyBody) const {
        // With exceptions turned off, bad JSON gives a discarded value, which is_object() then
        // rejects.
        const Json envelope = Json::parse(replyBody, nullptr, false);
        if (!envelope.is_object() || !envelope.contains("result") || !envelope["result"].is_string()) {
            return std::nullopt;
        }
        const auto plain = DeEncode::Decrypt(envelope["result"].get<std::string>(), m_settings.sessionCryptKey,
                                             m_settings.sessionCryptIv);
        if (!plain) return std::nullopt;
        const Json payload = Json::parse(plain.value, nullptr, false);
        if (!payload.is_object() || !payload.contains("sessionID") || !payload.contains("sessionKey")) {
            return std::nullopt;
        }
        const auto id = DeEncode::FromBase64(payload["sessionID"].get<std::string>());
        if (!id) return std::nullopt;
        return ClientSession{std::string(id->begin(), id->end()), payload["sessionKey"].get<std::string>()};
    }

    std::optional<ClientSession> createSession(int64_t token) {
        auto res = post("CreateSession", createSessionBody(token));
        // The result is false when no HTTP reply came, so it is tested before the status is read.
        if (!res || res->status != 200) return std::nullopt;
        return sessionOf(res->body);
    }

    // The inner answer inside a session's reply, or nothing.
    static std::optional<Json> innerAnswer(const std::string& replyBody, const ClientSession& s) {
        const Json envelope = Json::parse(replyBody, nullptr, false);
        if (!envelope.is_object() || !envelope.contains("result") || !envelope["result"].is_string()) {
            return std::nullopt;
        }
        const auto plain =
            DeEncode::DecryptFast(envelope["result"].get<std::string>(), s.key, DeEncode::Compression::None);
        if (!plain) return std::nullopt;
        const Json payload = Json::parse(plain.value, nullptr, false);
        if (!payload.is_object() || !payload.contains("output") || !payload["output"].is_string()) {
            return std::nullopt;
        }
        // The answer is JSON, in Base64, inside another JSON object, which is itself the encrypted
        // "result".
        const auto output = DeEncode::FromBase64(payload["output"].get<std::string>());
        if (!output) return std::nullopt;
        Json inner = Json::parse(std::string(output->begin(), output->end()), nullptr, false);
        // Only unparsable text is turned down; a bare number, a list or a JSON null counts as an
        // answer.
        if (inner.is_discarded()) return std::nullopt;
        return inner;
    }

    // An empty result doesn't tell a failed connection from a status other than 200 or an
    // unreadable reply; post() with sessionBody() shows which it was.
    std::optional<Json> call(const ClientSession& s, const std::string& operation, const Json& params) {
        auto res = post(operation, sessionBody(s, params));
        if (!res || res->status != 200) return std::nullopt;
        return innerAnswer(res->body, s);
    }

private:
    std::unique_ptr<httplib::Client> m_http;
    standin::Settings m_settings;
};

}  // namespace standin_test
