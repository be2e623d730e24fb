// The reward and spending operations of the server client: what each posts,
// what its answer writes into the cache before the callback, and the
// refusals; then every one of them played against the stand-in.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server/ServerAPIManager.h"
#include "server/ServerResCache.h"
#include "tests/server/ServerWorld.h"

using server_test::Json;
using server_test::ServerWorld;

namespace {

std::string text(const std::optional<std::string>& t) { return t ? *t : "null"; }

// The handler keeps its own copy of the answer and gives it to every post of this operation.
// Scripting the same operation again takes over from the earlier answer, which the
// refused-then-repeated test depends on.
void script(standin::StandinServer& server, const std::string& op, Json answer) {
    server.registerOperation(op, [answer](standin::OperationCall&) { return answer; });
}

// Takes the blocks by value, so a const set of blocks can serve many answers. Code 0 with an empty
// result is a plain success; the refusals here use -1 with the error's name as the result.
Json answerWith(Json blocks, int errorCode = 0, const std::string& result = "") {
    // Callers may pass {}, which arrives as a null Json; assigning the first key turns it into an
    // object.
    blocks["errorCode"] = errorCode;
    blocks["result"] = result;
    return blocks;
}

// The block travels as a string that itself holds JSON, not as a nested object, hence the dump().
std::string userText(const std::string& uid) { return Json{{"UID", uid}}.dump(); }

// Also JSON inside a string. It names only one of the unlocks, so a record built from it says
// nothing about the others.
std::string episodeText(int seriesID, int episodeID, bool trueEnd) {
    return Json{{"seriesID", seriesID}, {"episodeID", episodeID}, {"true_end_unlocked", trueEnd}}.dump();
}

// Every callback form, written as text.
struct Calls {
    // Empty means no callback has come yet. The waits test for that, so even a callback without
    // arguments has to push something.
    std::vector<std::string> got;
    // The lambdas made here and below hold a pointer to this Calls, so it must stay alive and in
    // place until the callback has run.
    ServerAPIManager::Callback plain() {
        return [this] { got.push_back("()"); };
    }
    // A missing text gives "(null)" while an empty one gives "()", so a text callback with an
    // empty string reads the same as a plain one.
    ServerAPIManager::TextCallback textCb() {
        return [this](std::optional<std::string> t) { got.push_back("(" + text(t) + ")"); };
    }
    ServerAPIManager::DrawCallback draw() {
        return [this](std::optional<std::string> r, std::optional<std::string> e) {
            got.push_back("(" + text(r) + "," + text(e) + ")");
        };
    }
};

using Start = std::function<void(ServerAPIManager&, Calls&)>;

}  // namespace

// All cases get the same successful answer with the result "done", which makes the callback groups
// visible: some pass the result on as "(done)", some report success as "(null)", plain ones give
// "()", and the draw gives the pair "(done,null)".
TEST(RewardOperations, EachPostsItsKeysInOrderAndCallsBackByItsGroup) {
    struct Case {
        // The operation's name on the wire, which can differ from the method's: GetPresentData
        // posts "GetPresentBox".
        const char* posted;
        Start start;
        const char* params;  // the posted keys before "UID" and "token"
        const char* callback;
    };
    // Arguments are picked so that a slip shows. StartAppealTime's four flags alternate, so
    // swapping two neighbours changes the text, and the gift code " A-1 " must arrive with its
    // spaces.
    const Case cases[] = {
        {"ReceiveAdsLoginBonus", [](auto& m, Calls& c) { m.ReceiveAdsLoginBonus(c.textCb()); }, R"({"token":)", "(done)"},
        {"StartAppealTime",
         [](auto& m, Calls& c) { m.StartAppealTime(5, "special", true, false, true, false, c.textCb()); },
         R"({"staminaRatio":5,"quizType":"special","answerCorrect":true,"item1Used":false,"item2Used":true,"item3Used":false,"token":)",
         "(null)"},
        {"AppealTimeAdsBonus", [](auto& m, Calls& c) { m.AppealTimeAdsBonus(c.textCb()); }, R"({"token":)", "(null)"},
        {"GetPresentBox", [](auto& m, Calls& c) { m.GetPresentData(c.plain()); }, R"({"token":)", "()"},
        {"ReceivePresentBox", [](auto& m, Calls& c) { m.ReceivePresentBox(c.plain()); }, R"({"token":)", "()"},
        {"GetCardList", [](auto& m, Calls& c) { m.GetCardList(c.plain()); }, R"({"token":)", "()"},
        {"GetCardRanking", [](auto& m, Calls& c) { m.GetCardRanking(1, c.plain()); }, R"({"targetFirstRank":1,"token":)",
         "()"},
        {"SetMyFile", [](auto& m, Calls& c) { m.SetMyFile(7, c.plain()); }, R"({"fileID":7,"token":)", "()"},
        {"GetMissionList", [](auto& m, Calls& c) { m.GetMissionList(c.plain()); }, R"({"token":)", "()"},
        {"ReceiveMissionReward", [](auto& m, Calls& c) { m.ReceiveMissionReward(3, c.textCb()); },
         R"({"missionID":3,"token":)", "(null)"},
        {"BuyFreeStaminaFullRecover", [](auto& m, Calls& c) { m.BuyFreeStaminaFullRecover(c.textCb()); }, R"({"token":)",
         "(null)"},
        {"GetShopList", [](auto& m, Calls& c) { m.GetShopList(c.plain()); }, R"({"token":)", "()"},
        {"BuyShopItem", [](auto& m, Calls& c) { m.BuyShopItem(12, c.textCb()); }, R"({"shopID":12,"token":)", "(null)"},
        {"StartAdsGachaForAdditionalTicket", [](auto& m, Calls& c) { m.StartAdsGachaForAdditionalTicket(c.draw()); },
         R"({"token":)", "(done,null)"},
        {"RedeemPresentCode", [](auto& m, Calls& c) { m.RedeemPresentCode(" A-1 ", c.textCb()); },
         R"({"presentCode":" A-1 ","token":)", "(null)"},
    };
    // Every block each operation needs, so one answer serves all.
    const Json blocks = {{"UserData", userText("written")},
                         {"MotedoData", {{"motedo", 3}}},
                         {"ItemData", Json::array()},
                         {"StartAppealTime", {{"motedoGain", 4}}},
                         {"PresentList", Json::array()},
                         {"ReceivePresentData", {{"freeCoin", 1}}},
                         {"CardList", Json::array()},
                         {"CardRankingData", {{"rank", 2}}},
                         {"MissionList", Json::array()},
                         {"ShopList", Json::array()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posted);
        // A new world for each case, so the request list and the dialog counters start from
        // nothing.
        ServerWorld w;
        script(*w.server, c.posted, answerWith(blocks, 0, "done"));
        Calls calls;
        c.start(*ServerAPIManager::GetInstance(), calls);
        // A failed ASSERT leaves the whole test, not just this round, so the cases after it do not
        // run; a failed EXPECT lets them go on.
        ASSERT_TRUE(w.pumpUntil([&] { return !calls.got.empty(); }));
        EXPECT_THAT(calls.got, testing::ElementsAre(c.callback));
        const auto sent = w.requestsOf(c.posted);
        // A repeated post would make this 2, and an empty list would make sent[0] below invalid.
        ASSERT_EQ(sent.size(), 1u);
        // The deciphered text is compared as it stands, not parsed, so the order of the keys
        // counts. The prefix stops at the token's key, leaving its value out; a bare {"token":
        // shows that no other key comes first.
        EXPECT_THAT(w.paramText(sent[0]), testing::StartsWith(c.params));
        EXPECT_EQ(w.dialogs.connectionShows, 0);
    }
}

// Each case seeds the cache if it needs to, scripts one answer, makes the call and looks at the
// cache. pumpUntil tests its condition before running another frame, so the check sees the cache
// as the callback's own frame left it.
TEST(RewardOperations, AnswersWriteTheirBlocksAsEachOperationSays) {
    struct Case {
        const char* name;
        const char* posted;
        Start start;
        Json answer;
        // May be empty, for cases that start from an unseeded cache.
        std::function<void()> before;
        std::function<void()> check;
    };
    // Puts a new home page record in the cache, so a case can tell a count that was changed from
    // one that was left alone.
    auto page = [](int presents, int missions) {
        ServerResCache::MyPageData() = std::make_shared<ResEnterMyPageData>();
        ServerResCache::MyPageData()->presentBoxCount = presents;
        ServerResCache::MyPageData()->missionCount = missions;
    };
    auto episodes = [] {
        ServerResCache::StoryEpisodeRecords() = std::make_shared<ResEpisodeRecords>();
        EpisodeRecord cached;
        cached.seriesID = 100;
        cached.episodeID = 1;
        // The one unlock set beforehand. endInfo says false for it, so the cases can see an unlock
        // being taken back as well as given.
        cached.dameo_end_unlocked = true;
        ServerResCache::StoryEpisodeRecords()->episodeRecords = {cached};
    };
    // Items 1, 2 and 3 with counts 4, 5 and 6: all different and none zero, so a lost or misplaced
    // row shows.
    auto items = [] {
        ServerResCache::ItemData() = std::make_shared<ResGetItemData>();
        ServerResCache::ItemData()->itemData = std::vector<ItemData>{{1, 4}, {2, 5}, {3, 6}};
    };
    const Json endInfo = {{"seriesID", 100}, {"episodeID", 1}, {"true_end_unlocked", true},
                          {"secret_end_unlocked", true}, {"love_end_unlocked", false}, {"dameo_end_unlocked", false}};
    // The last three cases are all refused with -1 and all carry a UserData block; the error's
    // name alone decides whether that block reaches the cache.
    const std::vector<Case> cases = {
        {"a mission reward counts one mission fewer", "ReceiveMissionReward",
         [](auto& m, Calls& c) { m.ReceiveMissionReward(1, c.textCb()); }, answerWith({}), [&] { page(0, 2); },
         [] { EXPECT_EQ(ServerResCache::MyPageData()->missionCount, 1); }},
        {"a mission reward with no mission counted keeps 0", "ReceiveMissionReward",
         [](auto& m, Calls& c) { m.ReceiveMissionReward(1, c.textCb()); }, answerWith({{"presentBoxCount", 3}}),
         [&] { page(0, 0); },
         [] {
             // Counting down from 0 without a floor would give -1 here.
             EXPECT_EQ(ServerResCache::MyPageData()->missionCount, 0);
             EXPECT_EQ(ServerResCache::MyPageData()->presentBoxCount, 3);
         }},
        {"a refused mission reward counts nothing", "ReceiveMissionReward",
         [](auto& m, Calls& c) { m.ReceiveMissionReward(1, c.textCb()); }, answerWith({}, -1, "error_no_mission"),
         [&] { page(0, 2); }, [] { EXPECT_EQ(ServerResCache::MyPageData()->missionCount, 2); }},
        {"an ending bought for an episode not cached changes none and the record is appended", "BuyShopItem",
         [](auto& m, Calls& c) { m.BuyShopItem(4, c.textCb()); },
         answerWith({{"BuyEndInfo", [&] {
                          // Works on a copy because endInfo is const and later cases need it for
                          // episode 1. Episode 2 is not in the seeded cache.
                          Json other = endInfo;
                          other["episodeID"] = 2;
                          return other;
                      }()},
                     {"EpisodeRecord", episodeText(100, 3, true)}}),
         episodes,
         [] {
             // One seeded row plus one appended makes 2: the unlocks for episode 2 match no row
             // and create none, while the record for episode 3 matches none and is added.
             const auto& list = ServerResCache::StoryEpisodeRecords()->episodeRecords;
             ASSERT_EQ(list.size(), 2u);
             EXPECT_FALSE(list[0].true_end_unlocked);
             EXPECT_EQ(list[1].episodeID, 3);
         }},
        {"an ending bought takes the four unlocks, and a whole record after it has the last word", "BuyShopItem",
         [](auto& m, Calls& c) { m.BuyShopItem(4, c.textCb()); },
         answerWith({{"BuyEndInfo", endInfo}, {"EpisodeRecord", episodeText(100, 1, false)}}), episodes,
         [] {
             // The record's series 100 and episode 1 match the cached row, so it takes that row's
             // place and the list stays at 1.
             const auto& list = ServerResCache::StoryEpisodeRecords()->episodeRecords;
             ASSERT_EQ(list.size(), 1u);
             EXPECT_FALSE(list[0].true_end_unlocked) << "the record came after the unlocks";
             // endInfo had set this to true, but episodeText leaves the key out, so the whole
             // record that replaces the row brings it back to false.
             EXPECT_FALSE(list[0].secret_end_unlocked);
         }},
        {"an ending bought without a record keeps the unlocks", "BuyShopItem",
         [](auto& m, Calls& c) { m.BuyShopItem(4, c.textCb()); }, answerWith({{"BuyEndInfo", endInfo}}), episodes,
         [] {
             const EpisodeRecord& e = ServerResCache::StoryEpisodeRecords()->episodeRecords[0];
             EXPECT_TRUE(e.true_end_unlocked);
             EXPECT_TRUE(e.secret_end_unlocked);
             // Seeded true and answered false: the unlocks are copied as they come, not merged
             // with those already held.
             EXPECT_FALSE(e.dameo_end_unlocked);
         }},
        {"a mini-game round listing only item 3 keeps the others", "StartAppealTime",
         [](auto& m, Calls& c) { m.StartAppealTime(1, "common", true, false, false, true, c.textCb()); },
         answerWith({{"UserData", userText("written")},
                     {"MotedoData", {{"motedo", 40}}},
                     {"ItemData", Json::array({{{"itemID", 3}, {"count", 0}}})},
                     {"StartAppealTime", {{"motedoGain", 10}, {"feverGain", true}, {"gainItemID", 2}}}}),
         items,
         [] {
             EXPECT_EQ(ServerResCache::ItemData()->GetItemCount(1), 4);
             EXPECT_EQ(ServerResCache::ItemData()->GetItemCount(2), 5);
             // The cached 6 gives way to 0, so a count of zero is written like any other and not
             // taken for a missing one.
             EXPECT_EQ(ServerResCache::ItemData()->GetItemCount(3), 0);
             // The round's gains are only reported. Item 2 stays at 5 although it is the item
             // gained, and motedo below is the 40 of its own block, without the 10 of motedoGain
             // added.
             EXPECT_EQ(ServerResCache::StartAppealTime()->gainItemID, 2);
             EXPECT_EQ(ServerResCache::MotedoData()->motedo, 40);
         }},
        {"a gift code without a count leaves the home page's record", "RedeemPresentCode",
         [](auto& m, Calls& c) { m.RedeemPresentCode("A", c.textCb()); }, answerWith({}), [&] { page(5, 0); },
         [] { EXPECT_EQ(ServerResCache::MyPageData()->presentBoxCount, 5); }},
        {"a received gift box writes the grant and the new balances", "ReceivePresentBox",
         [](auto& m, Calls& c) { m.ReceivePresentBox(c.plain()); },
         answerWith({{"FreeCoin", Json::array({{{"total", 9}, {"remain", 9}, {"endTime", "2030-01-01 00:00:00"}}})},
                     {"presentBoxCount", 0},
                     {"ReceivePresentData", {{"freeCoin", 9}, {"item", {{{"itemID", 5}, {"itemQuantity", 2}}}}}}}),
         [&] { page(4, 0); },
         [] {
             EXPECT_EQ(ServerResCache::ReceivePresentData()->freeCoin, 9);
             EXPECT_EQ(ServerResCache::ReceivePresentData()->item.at(0).itemID, 5);
             // The balance row comes from the FreeCoin block, separate from the grant of 9 checked
             // above.
             EXPECT_EQ(ServerResCache::FreeCoinData().size(), 1u);
             EXPECT_EQ(ServerResCache::MyPageData()->presentBoxCount, 0);
         }},
        {"an ad login bonus already received refreshes the player", "ReceiveAdsLoginBonus",
         [](auto& m, Calls& c) { m.ReceiveAdsLoginBonus(c.textCb()); },
         answerWith({{"UserData", userText("written")}}, -1, "error_ads_login_bonus_already_received"), {},
         [] { EXPECT_EQ(ServerResCache::UserData()->UID, "written"); }},
        {"another ad login bonus refusal writes nothing", "ReceiveAdsLoginBonus",
         [](auto& m, Calls& c) { m.ReceiveAdsLoginBonus(c.textCb()); },
         answerWith({{"UserData", userText("written")}}, -1, "error_something_else"), {},
         [] { EXPECT_FALSE(ServerResCache::UserData()); }},
        {"the home page's draw refused for its cool-down refreshes the player", "StartAdsGachaForAdditionalTicket",
         [](auto& m, Calls& c) { m.StartAdsGachaForAdditionalTicket(c.draw()); },
         answerWith({{"UserData", userText("written")}}, -1, "error_ads_gacha_cd_time"), {},
         [] { EXPECT_EQ(ServerResCache::UserData()->UID, "written"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case expecting no UserData follows one that wrote it, so it relies on each new world
        // starting with an empty cache. Seeding therefore has to come after this line.
        ServerWorld w;
        // Calling an empty std::function throws, hence the test.
        if (c.before) c.before();
        script(*w.server, c.posted, c.answer);
        Calls calls;
        c.start(*ServerAPIManager::GetInstance(), calls);
        ASSERT_TRUE(w.pumpUntil([&] { return !calls.got.empty(); }));
        EXPECT_EQ(w.dialogs.connectionShows, 0);
        c.check();
    }
}

// A plain callback has no argument that could carry an error, so the refusal goes to the dialog
// and the callback is held back until a later post succeeds.
TEST(RewardOperations, APlainOperationRefusedRaisesTheDialogWhoseOkPostsItAgain) {
    ServerWorld w;
    script(*w.server, "GetPresentBox", answerWith({}, -1, "error_whatever"));
    Calls calls;
    ServerAPIManager::GetInstance()->GetPresentData(calls.plain());
    ASSERT_TRUE(w.pumpUntil([&] { return w.dialogs.connectionOpen; }));
    EXPECT_TRUE(calls.got.empty());
    // Must come before the OK: the repeated post would otherwise meet the refusal again and only
    // reopen the dialog.
    script(*w.server, "GetPresentBox", answerWith({{"PresentList", Json::array({{{"uuid", 8}}})}}));
    w.dialogs.pressOk();
    ASSERT_TRUE(w.pumpUntil([&] { return !calls.got.empty(); }));
    // The refused post and its repeat.
    EXPECT_EQ(w.requestsOf("GetPresentBox").size(), 2u);
    ASSERT_EQ(ServerResCache::PresentListData().size(), 1u);
    EXPECT_EQ(ServerResCache::PresentListData()[0].uuid, 8);
}

// Every operation against the stand-in with the sample catalogue: the
// client's strict reading takes each answer, and the outcomes follow.
TEST(RewardOperations, EveryOperationPlaysAgainstTheStandinsSampleCatalogue) {
    // The catalogue is read from the source tree, so the test stops here when the variable is not
    // set.
    const char* root = std::getenv("MURKLE_SOURCE_DIR");
    ASSERT_TRUE(root);
    standin::StandinServer::Options options;
    options.rewardCatalogue = std::filesystem::path(root) / "content/sample";
    ServerWorld w(options);
    ServerAPIManager& m = *ServerAPIManager::GetInstance();
    Calls calls;
    // Runs one step and returns its first callback as text, or an empty string if none came in
    // time, which then fails the caller's comparison. It uses EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    auto run = [&](const char* name, Start start) {
        SCOPED_TRACE(name);
        calls.got.clear();
        start(m, calls);
        EXPECT_TRUE(w.pumpUntil([&] { return !calls.got.empty(); }));
        // The counter is never reset, so once a dialog has been shown every later step fails here
        // too; the first failing trace is the one to read.
        EXPECT_EQ(w.dialogs.connectionShows, 0) << "an answer the client could not read";
        return calls.got.empty() ? std::string() : calls.got[0];
    };
    // The order matters from here on: one account and one cache carry through all the steps, and
    // the counts below follow from those before them.
    run("Login", [](auto& m, Calls& c) { m.Login("guest", "rewards", c.textCb()); });
    run("GetUserData", [](auto& m, Calls& c) { m.GetUserData(c.plain()); });
    run("EnterMyPage", [](auto& m, Calls& c) { m.EnterMyPage(c.plain()); });
    EXPECT_EQ(ServerResCache::MyPageData()->presentBoxCount, 3);
    EXPECT_EQ(ServerResCache::MyPageData()->notifyQueue.size(), 2u);
    EXPECT_EQ(ServerResCache::MyPageData()->bannerList.size(), 3u);

    run("GetPresentData", [](auto& m, Calls& c) { m.GetPresentData(c.plain()); });
    EXPECT_EQ(ServerResCache::PresentListData().size(), 3u);
    run("ReceivePresentBox", [](auto& m, Calls& c) { m.ReceivePresentBox(c.plain()); });
    EXPECT_EQ(ServerResCache::ReceivePresentData()->freeCoin, 50);
    EXPECT_EQ(ServerResCache::MyPageData()->presentBoxCount, 0);
    EXPECT_EQ(run("RedeemPresentCode", [](auto& m, Calls& c) { m.RedeemPresentCode("MURKLE2026", c.textCb()); }),
              "(null)");
    // The code puts its gift in the box, just emptied, so the count goes from 0 to 1. The login
    // bonus, ad bonus and mission reward below raise it to 2, 3 and 4 in the same way.
    EXPECT_EQ(ServerResCache::MyPageData()->presentBoxCount, 1);
    EXPECT_EQ(run("RedeemPresentCode again", [](auto& m, Calls& c) { m.RedeemPresentCode("MURKLE2026", c.textCb()); }),
              "(error_code_is_already_redeemed)");

    // "()" here is a text callback given an empty string, not a missing one.
    EXPECT_EQ(run("ReceiveLoginBonus", [](auto& m, Calls& c) { m.ReceiveLoginBonus(true, c.textCb()); }), "()");
    EXPECT_EQ(ServerResCache::LoginBonusData().size(), 15u);
    EXPECT_EQ(ServerResCache::UserData()->loginBonusCount, 1);
    EXPECT_EQ(ServerResCache::MyPageData()->presentBoxCount, 2);
    EXPECT_EQ(run("ReceiveAdsLoginBonus", [](auto& m, Calls& c) { m.ReceiveAdsLoginBonus(c.textCb()); }), "()");
    EXPECT_EQ(ServerResCache::MyPageData()->presentBoxCount, 3);

    run("GetMissionList", [](auto& m, Calls& c) { m.GetMissionList(c.plain()); });
    ASSERT_FALSE(ServerResCache::MissionListData().empty());
    EXPECT_EQ(run("ReceiveMissionReward", [](auto& m, Calls& c) { m.ReceiveMissionReward(1, c.textCb()); }), "(null)");
    EXPECT_EQ(ServerResCache::MyPageData()->presentBoxCount, 4);
    run("ReceivePresentBox", [](auto& m, Calls& c) { m.ReceivePresentBox(c.plain()); });
    // Only this receipt's coins, 45 in all: the 50 of the first one is replaced, not added to. The
    // box held four gifts, and the login bonus's adds nothing to this sum.
    EXPECT_EQ(ServerResCache::ReceivePresentData()->freeCoin, 30 + 5 + 10) << "code, ad bonus and mission";

    run("GetShopList", [](auto& m, Calls& c) { m.GetShopList(c.plain()); });
    EXPECT_FALSE(ServerResCache::ShopListData().empty());
    // Read before the purchase, because the answer brings a new balance into the cache.
    const int coins = ServerResCache::UserData()->freeCoin();
    EXPECT_EQ(run("BuyShopItem", [](auto& m, Calls& c) { m.BuyShopItem(1, c.textCb()); }), "(null)");
    EXPECT_EQ(ServerResCache::UserData()->freeCoin(), coins - 30);
    // The refusal reaches the callback by name and, as run checks, raises no dialog.
    EXPECT_EQ(run("BuyShopItem real money", [](auto& m, Calls& c) { m.BuyShopItem(5, c.textCb()); }),
              "(error_item_isnt_for_coin)");

    EXPECT_EQ(run("StartAppealTime",
                  [](auto& m, Calls& c) { m.StartAppealTime(1, "common", true, false, false, false, c.textCb()); }),
              "(null)");
    EXPECT_EQ(ServerResCache::StartAppealTime()->motedoGain, 10);
    EXPECT_EQ(run("AppealTimeAdsBonus", [](auto& m, Calls& c) { m.AppealTimeAdsBonus(c.textCb()); }), "(null)");
    EXPECT_EQ(run("BuyFreeStaminaFullRecover", [](auto& m, Calls& c) { m.BuyFreeStaminaFullRecover(c.textCb()); }),
              "(null)");

    run("GetCardList", [](auto& m, Calls& c) { m.GetCardList(c.plain()); });
    run("GetCardRanking", [](auto& m, Calls& c) { m.GetCardRanking(0, c.plain()); });
    EXPECT_EQ(ServerResCache::CardRankingData()->HighList.size(), 3u) << "the sample's three rivals";
    run("SetMyFile", [](auto& m, Calls& c) { m.SetMyFile(0, c.plain()); });

    const std::string draw = run("StartAdsGachaForTicket", [](auto& m, Calls& c) { m.StartAdsGachaForTicket(c.draw()); });
    // The draw may be won or lost, so both forms are accepted.
    EXPECT_THAT(draw, testing::AnyOf("(YES,null)", testing::StartsWith("(lose;")));
    // Checks only that a callback came. Every recorded text starts with "(", while a step that
    // timed out returns an empty string, whose substr is empty too.
    EXPECT_EQ(run("StartAdsGachaForAdditionalTicket",
                  [](auto& m, Calls& c) { m.StartAdsGachaForAdditionalTicket(c.draw()); })
                  .substr(0, 1),
              "(");
}
