#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "tools/standin/Operation.h"

namespace standin {

// The client information the title scene starts from (ResGetClientInfo by
// field name); "timeTicks" is filled in at every answer.
nlohmann::json defaultClientInfo(const std::string& cdnUrl);

// "GetClientInfo", "Login", "GetUserData" and "SetFlag".
void addAccountOperations(HandlerTable& table);

}  // namespace standin
