#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "tools/standin/Operation.h"

namespace standin {

// The client information the title scene starts from (ResGetClientInfo by
// field name); "timeTicks" is filled in at every answer.
nlohmann::json defaultClientInfo(const std::string& cdnUrl);

// The refusal markers of the account operations.
inline constexpr const char* kWrongTutorialId = "error_wrong_tutorial_id";
inline constexpr const char* kIllegalUserName = "error_illegal_user_name";
inline constexpr const char* kWrongOldToken = "error_wrong_old_token";
inline constexpr const char* kAccountAlreadyLinked = "error_account_already_linked";
// The login type of a publisher-SDK login.
inline constexpr const char* kPublisherLogin = "pevo";

// "GetClientInfo", "Login", "TransferAccount", "GetUserData",
// "TutorialComplete", "ChangeUserName", "SetFlag", "WatchPevoAD",
// "EnterMyPage" and "CustomerSupport".
void addAccountOperations(HandlerTable& table);

}  // namespace standin
