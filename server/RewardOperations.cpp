/*
 * Describes server operations as data: an operation is a name, a group that decides how
 * ServerAPIManager answers the caller, and a list of blocks that turn members of the answer into
 * writes to ServerResCache. A spec is built on the first call of its function and shared from then
 * on, so the returned reference stays valid and the blocks must hold no state of a single run.
 * Decoding and writing are separate steps: the manager runs the writes only after the answer has
 * been read, and before the caller's callback.
 */
#include "server/RewardOperations.h"

namespace server_op::ops {
namespace {

// The same text fills the first two fields, which is why name is copied rather than moved; a row
// whose two names differ cannot use this helper and builds its spec directly, as GetPresentData
// does.
Spec make(std::string name, Group group, std::vector<Block> blocks, std::vector<Block> refresh = {},
          std::optional<std::string> marker = std::nullopt) {
    return std::make_shared<const OperationSpec>(
        OperationSpec{name, name, group, std::move(blocks), std::move(refresh), std::move(marker), true});
}

Block userData(Need need) {
    return replace<ResGetUserData>("UserData", Kind::RecordText, need, &ServerResCache::UserData);
}
Block motedoData(Need need) {
    return replace<ResGetMotedoData>("MotedoData", Kind::Object, need, &ServerResCache::MotedoData);
}
Block freeCoin() {
    return replaceListWhenDecoded<FreeCoinData>("FreeCoin", Need::Optional, &ServerResCache::FreeCoinData);
}
// The home page's record is made by "EnterMyPage"; before it there is nothing to count in.
Block presentBoxCount() {
    return intField("presentBoxCount", Need::Optional, [](int n) {
        // The count replaces the old one rather than adding to it: 3 from the server shows as 3
        // whatever the page held.
        if (auto& page = ServerResCache::MyPageData()) page->presentBoxCount = n;
    });
}

// What a bought ending unlocks in its episode.
struct BuyEndInfo {
    int seriesID = 0;
    int episodeID = 0;
    bool true_end_unlocked = false;
    bool secret_end_unlocked = false;
    bool love_end_unlocked = false;
    bool dameo_end_unlocked = false;

    // Pairs the member names of the block with the fields above; a new field needs its line here
    // too, or it keeps its default.
    template <class V>
    void fields(V& v) {
        v("seriesID", seriesID);
        v("episodeID", episodeID);
        v("true_end_unlocked", true_end_unlocked);
        v("secret_end_unlocked", secret_end_unlocked);
        v("love_end_unlocked", love_end_unlocked);
        v("dameo_end_unlocked", dameo_end_unlocked);
    }
};

// The four unlocks go into the cached episode with the same ids; an episode
// that is not cached is left alone (a whole record may follow the block).
Block endingUnlocks() {
    return {"BuyEndInfo", Need::Optional, [](const nlohmann::json* m) -> Staged {
                // An absent block or an explicit null stages nothing and is not a failure.
                if (!m || m->is_null()) return Staged::none();
                BuyEndInfo info;
                if (Staged s = detail::decodeRecord(*m, Kind::Object, info); !s.ok) return s;
                // info is captured by value because the local is gone by the time the write runs.
                // The episode is looked up inside the write, so it is the one cached at that
                // moment.
                return Staged::of([info] {
                    const auto& episodes = ServerResCache::StoryEpisodeRecords();
                    EpisodeRecord* record = episodes ? episodes->GetEpisodeRecord(info.seriesID, info.episodeID) : nullptr;
                    if (!record) return;
                    // The flags are assigned, not merged: a block with love_end_unlocked true and
                    // the other three false leaves only that one set of the four.
                    record->true_end_unlocked = info.true_end_unlocked;
                    record->secret_end_unlocked = info.secret_end_unlocked;
                    record->love_end_unlocked = info.love_end_unlocked;
                    record->dameo_end_unlocked = info.dameo_end_unlocked;
                });
            }};
}

// The server sends no new mission count: a reward received is one mission
// fewer to show, counted before the answer's blocks. The key names no member,
// so the write runs on every success.
Block oneMissionFewer() {
    return {"", Need::Optional, [](const nlohmann::json*) -> Staged {
                return Staged::of([] {
                    // The test keeps the count from going below zero: 3 becomes 2, 0 stays 0.
                    if (auto& page = ServerResCache::MyPageData(); page && page->missionCount > 0) --page->missionCount;
                });
            }};
}

}  // namespace

const Spec& ReceiveAdsLoginBonus() {
    // A refusal in this group still runs the writes its reading gave, then passes its text to the
    // caller.
    static const Spec s = make("ReceiveAdsLoginBonus", Group::LoginBonus, {userData(Need::Required), presentBoxCount()},
                               {userData(Need::Required)}, std::string("error_ads_login_bonus_already_received"));
    return s;
}

const Spec& StartAppealTime() {
    static const Spec s =
        make("StartAppealTime", Group::Refusable,
             {userData(Need::Required), motedoData(Need::Required), itemCounts("ItemData", Need::Required),
              replace<ResStartAppealTime>("StartAppealTime", Kind::Object, Need::Required,
                                          &ServerResCache::StartAppealTime)});
    return s;
}

const Spec& AppealTimeAdsBonus() {
    static const Spec s = make("AppealTimeAdsBonus", Group::Refusable, {motedoData(Need::Required)});
    return s;
}

const Spec& GetPresentData() {
    static const Spec s = std::make_shared<const OperationSpec>(OperationSpec{
        "GetPresentData",
        "GetPresentBox",
        Group::Plain,
        {replaceListWhenDecoded<PresentData>("PresentList", Need::Required, &ServerResCache::PresentListData)},
        {},
        {},
        true});
    return s;
}

const Spec& ReceivePresentBox() {
    // The group is Plain, so a refusal does not reach the caller as text; it raises the connection
    // dialog and the run can be repeated from there.
    static const Spec s =
        make("ReceivePresentBox", Group::Plain,
             {userData(Need::Optional), freeCoin(), itemCounts("ItemData", Need::Optional), presentBoxCount(),
              replace<ResReceivePresentData>("ReceivePresentData", Kind::Object, Need::Required,
                                             &ServerResCache::ReceivePresentData)});
    return s;
}

const Spec& GetCardList() {
    static const Spec s =
        make("GetCardList", Group::Plain,
             {replaceListWhenDecoded<CardData>("CardList", Need::Required, &ServerResCache::CardListData)});
    return s;
}

const Spec& GetCardRanking() {
    static const Spec s = make("GetCardRanking", Group::Plain,
                               {replaceWhenDecoded<ResGetCardRanking>("CardRankingData", Kind::Object, Need::Required,
                                                                      &ServerResCache::CardRankingData)});
    return s;
}

const Spec& SetMyFile() {
    static const Spec s = make("SetMyFile", Group::Plain, {userData(Need::Optional)});
    return s;
}

const Spec& GetMissionList() {
    static const Spec s =
        make("GetMissionList", Group::Plain,
             {replaceListWhenDecoded<MissionData>("MissionList", Need::Required, &ServerResCache::MissionListData)});
    return s;
}

const Spec& ReceiveMissionReward() {
    static const Spec s = make("ReceiveMissionReward", Group::Refusable,
                               {oneMissionFewer(), userData(Need::Optional), presentBoxCount()});
    return s;
}

const Spec& BuyFreeStaminaFullRecover() {
    static const Spec s = make("BuyFreeStaminaFullRecover", Group::Refusable, {userData(Need::Required), freeCoin()});
    return s;
}

const Spec& GetShopList() {
    static const Spec s =
        make("GetShopList", Group::Plain,
             {replaceListWhenDecoded<ShopListData>("ShopList", Need::Required, &ServerResCache::ShopListData)});
    return s;
}

const Spec& BuyShopItem() {
    // endingUnlocks stands before mergeEpisodeRecord so that a whole record, when the answer has
    // one, is applied after the four flags; keep this order.
    static const Spec s =
        make("BuyShopItem", Group::Refusable,
             {userData(Need::Optional), motedoData(Need::Optional), freeCoin(), itemCounts("ItemData", Need::Optional),
              endingUnlocks(), mergeEpisodeRecord("EpisodeRecord", Need::Optional)});
    return s;
}

const Spec& StartAdsGachaForAdditionalTicket() {
    // Draw passes success as the callback's first argument and a refusal's text as its second.
    static const Spec s = make("StartAdsGachaForAdditionalTicket", Group::Draw, {userData(Need::Required)},
                               {userData(Need::Required)}, std::string("error_ads_gacha_cd_time"));
    return s;
}

const Spec& RedeemPresentCode() {
    static const Spec s = make("RedeemPresentCode", Group::Refusable, {presentBoxCount()});
    return s;
}

}  // namespace server_op::ops
