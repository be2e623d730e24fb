/*
 * Builds each server operation as a constant row of data: its names, its callback group, the
 * blocks to stage on success and those to write on a refusal. Each function makes its row on the
 * first call, in a function-local static, and gives out the same shared object from then on. The
 * blocks hold cache accessors and not cache objects, so a row made once writes into the cache of
 * whichever engine runs at that time. The braces follow the field order of OperationSpec, so a
 * field added in its middle shifts the values of each row.
 */
#include "server/ServerOperations.h"

namespace server_op::ops {
namespace {

// Sharing the row as const lets a caller keep it without copying its blocks and without being able
// to change it.
Spec make(OperationSpec spec) { return std::make_shared<const OperationSpec>(std::move(spec)); }

// The member must be a JSON string that holds the record's text; a plain object under this key is
// refused by decodeRecord().
Block userData(Need need) {
    return replace<ResGetUserData>("UserData", Kind::RecordText, need, &ServerResCache::UserData);
}

// The page is looked up when the write runs, not when the row is made, so without a cached page
// the count is dropped.
Block presentBoxCount() {
    return intField("presentBoxCount", Need::Optional, [](int n) {
        if (auto& page = ServerResCache::MyPageData()) page->presentBoxCount = n;
    });
}

}  // namespace

const Spec& GetClientInfo() {
    // The two empty braces are the refusal blocks and their marker: a refusal writes nothing.
    static const Spec s = make({"GetClientInfo", "GetClientInfo", Group::Plain, {clientInfoResult()}, {}, {}, true});
    return s;
}

const Spec& CustomerSupport() {
    static const Spec s = make({"CustomerSupport", "CustomerSupport", Group::Silent, {}, {}, {}, true});
    return s;
}

const Spec& Login() {
    // Both blocks must be there, or neither is written. A null "FlagData" is still accepted and
    // empties the flag list.
    static const Spec s = make({"Login",
                                "Login",
                                Group::Login,
                                {userData(Need::Required),
                                 replaceList<std::string>("FlagData", Need::Required, &ServerResCache::FlagData)},
                                {},
                                {},
                                true});
    return s;
}

const Spec& TransferAccount() {
    // No block is read, so a success leaves the cached player as it was.
    static const Spec s = make({"TransferAccount", "TransferAccount", Group::Refusable, {}, {}, {}, true});
    return s;
}

const Spec& GetUserData() {
    // If one of the six keys is missing, the answer is unreadable and none of the others is
    // written. "FreeCoin" may be null, which keeps the cached coins; a null "UserData" fails the
    // answer.
    static const Spec s = make({"GetUserData",
                                "GetUserData",
                                Group::Plain,
                                {userData(Need::Required),
                                 replace<ResGetMotedoData>("MotedoData", Kind::Object, Need::Required,
                                                           &ServerResCache::MotedoData),
                                 newItemContainer("ItemData", Need::Required),
                                 newSeriesContainer("SeriesRecords", Need::Required),
                                 newEpisodeContainer("EpisodeRecords", Need::Required),
                                 replaceListWhenDecoded<FreeCoinData>("FreeCoin", Need::Required,
                                                                      &ServerResCache::FreeCoinData)},
                                {},
                                {},
                                true});
    return s;
}

const Spec& TutorialComplete() {
    // Any refusal that carries the tutorial progress updates it on a cached player.
    static const Spec s = make({"TutorialComplete",
                                "TutorialComplete",
                                Group::Refusable,
                                {userData(Need::Required)},
                                {intField("tutorialProgress", Need::Optional,
                                          [](int n) {
                                              // Changes the cached object in place, so a screen
                                              // that already holds it sees the new progress.
                                              if (auto& user = ServerResCache::UserData()) user->tutorialProgress = n;
                                          })},
                                {},
                                true});
    return s;
}

const Spec& ChangeUserName() {
    static const Spec s =
        make({"ChangeUserName", "ChangeUserName", Group::Refusable, {userData(Need::Required)}, {}, {}, true});
    return s;
}

const Spec& SetFlag() {
    // With "a" cached, an answer of "a" changes nothing and an answer of "b" gives "a", "b".
    static const Spec s = make({"SetFlag",
                                "SetFlag",
                                Group::Silent,
                                {appendTextWhenAbsent("flagSaved", Need::Required, &ServerResCache::FlagData)},
                                {},
                                {},
                                false});
    return s;
}

const Spec& WatchPevoAD() {
    static const Spec s = make({"WatchPevoAD", "WatchPevoAD", Group::Silent, {}, {}, {}, false});
    return s;
}

const Spec& EnterMyPage() {
    // "HuntData" may be missing, and then its slot is cleared, so hunt data of an earlier answer
    // does not stay behind a newer page.
    static const Spec s = make({"EnterMyPage",
                                "EnterMyPage",
                                Group::Plain,
                                {replace<ResEnterMyPageData>("MyPageData", Kind::Object, Need::Required,
                                                             &ServerResCache::MyPageData),
                                 replaceOrClear<ResGetHuntData>("HuntData", Kind::Object, &ServerResCache::HuntData)},
                                {},
                                {},
                                true});
    return s;
}

const Spec& StoryCheckPoint() {
    static const Spec s = make({"StoryCheckPoint", "StoryCheckPoint", Group::CheckPoint, {}, {}, {}, true});
    return s;
}

const Spec& ReceiveLoginBonus() {
    // A refusal with the marker result refreshes the player and the bonus list as a success does,
    // but not the present count; a refusal with another result leaves the cache alone.
    static const Spec s = make(
        {"ReceiveLoginBonus",
         "ReceiveLoginBonus",
         Group::LoginBonus,
         {userData(Need::Required),
          replaceList<LoginBonusData>("LoginBonusList", Need::Required, &ServerResCache::LoginBonusData),
          presentBoxCount()},
         {userData(Need::Required),
          replaceList<LoginBonusData>("LoginBonusList", Need::Required, &ServerResCache::LoginBonusData)},
         std::string("error_login_bonus_already_received"),
         true});
    return s;
}

const Spec& StartAdsGachaForTicket() {
    // The player is written on success and also on a refusal with this one marker.
    static const Spec s = make({"StartAdsGachaForTicket",
                                "StartAdsGachaForTicket",
                                Group::Draw,
                                {userData(Need::Required)},
                                {userData(Need::Required)},
                                std::string("error_ads_gacha_cd_time"),
                                true});
    return s;
}

}  // namespace server_op::ops
