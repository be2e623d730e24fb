/*
 * Reads an operation's parameters by key and type, giving an empty optional instead of throwing
 * when a key is missing or holds another type, and builds the answers, where the sign of errorCode
 * tells success, refusal and trouble apart.
 */
#include "tools/standin/Operation.h"

#include <cassert>

namespace standin {

std::optional<std::string> OperationCall::text(const char* key) const {
    const auto it = params.find(key);
    if (it == params.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<int64_t> OperationCall::integer(const char* key) const {
    const auto it = params.find(key);
    if (it == params.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
}

Player* OperationCall::player() const {
    const auto uid = text("UID");
    return uid ? players.find(*uid) : nullptr;
}

namespace answer {

nlohmann::json success(nlohmann::json blocks, nlohmann::json result) {
    assert(blocks.is_object());
    // These two go in last, so blocks that carry either key themselves lose to the values set
    // here.
    blocks["errorCode"] = 0;
    blocks["result"] = std::move(result);
    return blocks;
}

nlohmann::json refusal(std::string marker, int errorCode) {
    assert(errorCode < 0);
    return {{"errorCode", errorCode}, {"result", std::move(marker)}};
}

nlohmann::json trouble(std::string marker, int errorCode) {
    assert(errorCode > 0);
    return {{"errorCode", errorCode}, {"result", std::move(marker)}};
}

}  // namespace answer
}  // namespace standin
