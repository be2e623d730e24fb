#pragma once

#include "server/ServerOperations.h"

// The operations of the player's rewards and spending, one row each: the ad
// login bonus, the mini-game's rounds and ad bonus, the gift box and gift
// codes, the cards and their ranking, missions, the stamina refill, the shop
// and the home page's ticket draw. (The daily login bonus and the story's
// ticket draw are rows of ServerOperations.)
namespace server_op::ops {

const Spec& ReceiveAdsLoginBonus();
const Spec& StartAppealTime();
const Spec& AppealTimeAdsBonus();
const Spec& GetPresentData();
const Spec& ReceivePresentBox();
const Spec& GetCardList();
const Spec& GetCardRanking();
const Spec& SetMyFile();
const Spec& GetMissionList();
const Spec& ReceiveMissionReward();
const Spec& BuyFreeStaminaFullRecover();
const Spec& GetShopList();
const Spec& BuyShopItem();
const Spec& StartAdsGachaForAdditionalTicket();
const Spec& RedeemPresentCode();

}  // namespace server_op::ops
