#pragma once

#include <memory>

#include "server/ServerOperation.h"

// The definitions of the game-server operations, one row each: the posted
// name, the callback group and the blocks. ServerAPIManager runs them; a new
// operation is a new row here and a starter there.
namespace server_op::ops {

using Spec = std::shared_ptr<const OperationSpec>;

const Spec& GetClientInfo();
const Spec& CustomerSupport();
const Spec& Login();
const Spec& TransferAccount();
const Spec& GetUserData();
const Spec& TutorialComplete();
const Spec& ChangeUserName();
const Spec& SetFlag();
const Spec& WatchPevoAD();
const Spec& EnterMyPage();
const Spec& StoryCheckPoint();
const Spec& ReceiveLoginBonus();
const Spec& StartAdsGachaForTicket();

}  // namespace server_op::ops
