#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Random.h"
#include "tools/standin/PlayerStore.h"
#include "tools/standin/StandinClock.h"

namespace standin {

// What an operation's handler is given: the deciphered parameters and the
// server's state. Handlers run one at a time under the server's lock, so they
// may change the store freely but must not call back into the server.
struct OperationCall {
    const std::string& operation;
    const nlohmann::json& params;  // a JSON object: the operation's keys, "UID", "token"
    PlayerStore& players;
    StandinClock& clock;
    eng::Random& random;
    const nlohmann::json& clientInfo;

    [[nodiscard]] std::optional<std::string> text(const char* key) const;
    [[nodiscard]] std::optional<int64_t> integer(const char* key) const;
    // The player named by "UID", or null.
    Player* player() const;
};

// A handler gives the inner answer: one JSON object with "errorCode",
// "result" and the operation's blocks.
using Handler = std::function<nlohmann::json(OperationCall&)>;
using HandlerTable = std::map<std::string, Handler>;

namespace answer {

// errorCode 0 with the given blocks (an object) and result text.
nlohmann::json success(nlohmann::json blocks = nlohmann::json::object(), nlohmann::json result = "");
// The server declines: errorCode below 0 and the refusal marker as "result".
nlohmann::json refusal(std::string marker, int errorCode = -1);
// The server is in trouble: errorCode above 0.
nlohmann::json trouble(std::string marker, int errorCode = 1);

inline constexpr const char* kUserNotFound = "error_user_not_found";
inline constexpr const char* kInvalidParam = "error_invalid_param";
inline constexpr const char* kUnknownOperation = "error_unknown_operation";
inline constexpr const char* kHandlerFailed = "error_server_exception";

}  // namespace answer
}  // namespace standin
