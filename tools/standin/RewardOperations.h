#pragma once

#include <memory>

#include "tools/standin/Operation.h"
#include "tools/standin/RewardCatalogue.h"

namespace standin {

// The reward and spending operations: "ReceiveLoginBonus",
// "ReceiveAdsLoginBonus", "StartAppealTime", "AppealTimeAdsBonus",
// "GetPresentBox", "ReceivePresentBox", "RedeemPresentCode", "GetCardList",
// "GetCardRanking", "SetMyFile", "GetMissionList", "ReceiveMissionReward",
// "BuyFreeStaminaFullRecover", "GetShopList", "BuyShopItem",
// "StartAdsGachaForTicket" and "StartAdsGachaForAdditionalTicket"; and the
// home page's data of "EnterMyPage" gains the gift and mission counts, the
// login-bonus notices, the banners and the ticker.
//
// Each player's state is kept in the player store: the balances in the
// player's records, and in Player::rewards the gift box ("presents"), the
// cards ("cards"), the missions claimed ("missionsClaimed"), the counters
// that missions count ("counters": "loginBonus", "appealTime",
// "presentsReceived", "ticketGacha", "shopBought"), the gift codes redeemed
// ("codes") and the purchases per shop entry ("bought"). A new player finds
// the catalogue's welcome gifts in the box.
//
// The rules the client only follows:
// - a login bonus is once per calendar day, the day counting on through the
//   calendar and round again; doubled when asked for (after the ad);
// - the rewards of the login bonuses, missions and collection levels go into
//   the gift box (their answers carry its count), except cards and charm
//   points, which are given at once; draws, purchases and the mini-game give
//   at once and answer with the changed balances;
// - coins are spent from the free batches that expire first, then from the
//   bought ones; an expired batch is dropped;
// - stamina and tickets are spent free first, counting the free ones that
//   came back since their last update;
// - a ticket draw is limited per day and spaced by a cool-down; it wins a
//   story ticket by the catalogue's chance, else a consolation prize;
// - a card already owned is not given twice; points and the collection level
//   follow the cards, and a level reached gives its rewards;
// - in the card ranking other players are named by their public id, never
//   by the UID that identifies them to the server.
inline constexpr const char* kLoginBonusAlreadyReceived = "error_login_bonus_already_received";
inline constexpr const char* kAdsLoginBonusAlreadyReceived = "error_ads_login_bonus_already_received";
inline constexpr const char* kNoEnoughCoin = "error_no_enough_coin";
inline constexpr const char* kNoEnoughStamina = "error_no_enough_stamina";
inline constexpr const char* kNoEnoughItem = "error_no_enough_item";
inline constexpr const char* kStaminaIsFull = "error_stamina_is_full";
inline constexpr const char* kAdsBonusReachLimit = "error_ads_bonus_reach_limit";
inline constexpr const char* kNoMission = "error_no_mission";
inline constexpr const char* kMissionIsntCleared = "error_mission_isnt_cleared";
inline constexpr const char* kWrongPresentCode = "error_wrong_present_code";
inline constexpr const char* kCodeIsAlreadyRedeemed = "error_code_is_already_redeemed";
inline constexpr const char* kGachaCoolDown = "error_ads_gacha_cd_time";
inline constexpr const char* kGachaForTicketReachLimit = "error_ads_gahca_for_ticket_reach_limit";
inline constexpr const char* kGachaForAdditionalTicketReachLimit = "error_ads_gahca_for_additional_ticket_reach_limit";
inline constexpr const char* kNoShopItem = "error_no_shop_item";
inline constexpr const char* kNotForCoins = "error_item_isnt_for_coin";
inline constexpr const char* kReachBuyLimit = "error_reach_buy_limit";
inline constexpr const char* kCardNotOwned = "error_card_isnt_owned";
inline constexpr const char* kEpisodeNotPlayed = "error_episode_isnt_played";

// Registers the handlers; "EnterMyPage" must be registered already, since
// its answer is extended.
void addRewardOperations(HandlerTable& table, std::shared_ptr<const RewardCatalogue> catalogue);

}  // namespace standin
