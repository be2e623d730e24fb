/*
 * Drives the reward operations of a running StandinServer through a real ProtocolClient and checks
 * both the answers and the stored player data. The fixture writes a catalogue and card tables to a
 * temporary folder, starts the server on them with a manual clock and a fixed seed, then opens a
 * session and logs in one player. Tests send operations through call(), which adds the player's
 * UID and a fresh token, and reach into the player store directly when they need a state that
 * would take many requests to build. Days, deadlines and cool-downs pass only when a test advances
 * the shared clock. The last test needs no server: it feeds spoilt catalogues to the parser and
 * checks the error text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "tests/standin/ProtocolClient.h"
#include "tests/support/Harness.h"
#include "tools/standin/RewardOperations.h"

using namespace standin_test;
using standin::StandinServer;

namespace {

// A small catalogue: a three-day login calendar, one welcome gift, a gift
// code, two missions (one giving a card), four shop entries, a draw that a
// seeded source decides, and two other players for the ranking.
Json catalogue() {
    // Tests depend on these numbers and on the array positions: the spoiling cases at the end of
    // the file index entries directly, such as shop[3] for the ending. Append new entries rather
    // than inserting them, and expect list sizes asserted in the tests to change.
    return Json::parse(R"({
      "freeCoinDays": 10, "presentDays": 7,
      "loginBonus": [{"day": 1, "reward_type": "stamina", "reward_quantity": 1},
                     {"day": 2, "reward_type": "coin", "reward_quantity": 10},
                     {"day": 3, "reward_type": "item_2", "reward_quantity": 1}],
      "adsLoginBonus": {"days": 2, "reward_type": "ticket", "reward_quantity": 1},
      "welcomePresents": [{"title": "歡迎", "message": "見面禮", "type": "coin", "quantity": 50}],
      "presentCodes": [{"code": "HELLO", "presents": [{"title": "序號", "message": "", "type": "item_1", "quantity": 2},
                                                      {"title": "序號", "message": "", "type": "stamina", "quantity": 3}]}],
      "missions": [
        {"missionID": 1, "type": "Normal", "name": "登入", "info": "", "iconImgName": "i", "BGImgName": "b",
         "mission_value": 1, "order": 1, "counter": "loginBonus", "resources": [{"type": "coin", "value": 10}]},
        {"missionID": 2, "type": "Special", "name": "抽獎", "info": "", "iconImgName": "i", "BGImgName": "b",
         "mission_value": 2, "order": 2, "counter": "ticketGacha", "resources": [{"type": "card", "value": 2}]}],
      "shop": [
        {"shopID": 1, "label": "Ticket", "title": "票", "message": "", "iconAtlas": "a", "iconName": "n",
         "saleType": "Coin", "salePrice": 30, "productID": "t1", "limit": 0, "order": 1, "gives": {"ticket": 1}},
        {"shopID": 2, "label": "Sale", "title": "禮包", "message": "", "iconAtlas": "a", "iconName": "n",
         "saleType": "Coin", "salePrice": 10, "productID": "p1", "limit": 1, "order": 1,
         "gives": {"stamina": 2, "motedo": 5, "item_3": 1}},
        {"shopID": 3, "label": "Coin", "title": "鑽石", "message": "", "iconAtlas": "a", "iconName": "n",
         "saleType": "NTD", "salePrice": 30, "productID": "tw.coin", "limit": 0, "order": 1, "gives": {"coin": 60}},
        {"shopID": 4, "label": "", "title": "真結局", "message": "", "iconAtlas": "", "iconName": "",
         "saleType": "Coin", "salePrice": 20, "productID": "end_100_1_true", "limit": 1, "order": 0,
         "gives": {"ending": {"seriesID": 100, "episodeID": 1, "kind": "true"}}}],
      "staminaFullRecover": {"coin": 100},
      "ticketGacha": {"winPercent": 50, "coolDownSeconds": 30, "dailyLimit": 2, "additionalDailyLimit": 3,
                      "consolation": [{"type": "coin", "value": 5}]},
      "appealTime": {"common": {"correct": 10, "wrong": 2}, "special": {"correct": 30, "wrong": 5},
                     "feverMinutes": 3, "itemPercent": 0, "adsBonusMotedo": 30, "adsBonusDailyLimit": 2},
      "rankingPlayers": [{"UID": "rival-1", "firstName": "甲", "lastName": "", "cardTotalPT": 50, "cardMyFile": 1},
                         {"UID": "rival-2", "firstName": "乙", "lastName": "", "cardTotalPT": 5, "cardMyFile": 1}],
      "home": {"banners": [{"bannerID": 7, "command": "ShowPOPUPImg", "commandParam": "Web/a.png,Web/b.png",
                            "commandParam2": "https://example.invalid/x,", "imageURL": "Web/banner.png"},
                           {"bannerID": 3, "command": "GoShop", "commandParam": "coin", "commandParam2": "",
                            "imageURL": "https://example.invalid/shop.png"}],
               "marquee": ["一", "二"]}
    })");
}
// The two cards are worth 10 and 20 points, so a player who owns both has 30.
Json cards() {
    return Json::parse(R"([{"fileID": 1, "filePT": 10}, {"fileID": 2, "filePT": 20}])");
}
// Level 1 needs 20 points, which card 2 alone reaches. Its reward includes card 1, whose 10 points
// bring the total to 30, still short of the 100 for level 2, so the chain of rewards ends there.
Json levels() {
    return Json::parse(R"([{"point": 0, "coin": 0}, {"point": 20, "coin": 7, "card": 1}, {"point": 100, "coin": 0}])");
}

// Creates missing parent folders first, because opening an ofstream does not.
void writeJson(const std::filesystem::path& path, const Json& j) {
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the function returns.
    std::ofstream(path, std::ios::binary) << j.dump(2);
}

// Public, so the tables' lambdas can reach it.
class RewardOperations : public ::testing::Test {
public:
    // The order matters: the files must exist before the server gets their folder, the client
    // needs the bound port, and login() needs the session. A failed ASSERT here makes GoogleTest
    // skip the test body, but TearDown still runs.
    void SetUp() override {
        writeJson(source.path() / "standin" / "catalogue.json", catalogue());
        writeJson(source.path() / "clientData" / "card.json", cards());
        writeJson(source.path() / "clientData" / "card_benefit.json", levels());
        StandinServer::Options options;
        options.clock = clock;
        // A fixed seed makes the ticket draws come out the same on each run.
        options.seed = 11;
        options.rewardCatalogue = source.path();
        server = std::make_unique<StandinServer>(settings, options);
        const auto bound = server->start();
        ASSERT_TRUE(bound);
        client = std::make_unique<ProtocolClient>(*bound, settings);
        auto s = client->createSession(nextToken++);
        ASSERT_TRUE(s);
        session = *s;
        uid = login("rewards");
    }
    // Drops the client before stopping the server it is connected to.
    void TearDown() override {
        client.reset();
        server->stop();
    }

    // Returns the new player's UID without storing it, so the caller has to assign it to uid
    // before making further calls. A different token gives a different player, as the ranking test
    // uses.
    std::string login(const std::string& token) {
        // With uid empty, call() leaves the UID parameter out, so the login is not sent in the
        // name of the player who was logged in before.
        uid.clear();
        return call("Login", {{"loginType", "guest"}, {"loginToken", token}, {"deviceType", "Android"},
                              {"deviceToken", ""}})["result"]
            .get<std::string>();
    }
    // Takes params by value, as it adds the UID and the token to its own copy. When there is no
    // readable answer it records a failure that does not end the test and returns a null Json.
    Json call(const std::string& operation, Json params = Json::object()) {
        if (!uid.empty()) params["UID"] = uid;
        // A repeated token would get the stored answer of the earlier request instead of running
        // the operation, so each call takes a new one.
        params["token"] = nextToken++;
        auto inner = client->call(session, operation, params);
        EXPECT_TRUE(inner) << operation;
        return inner.value_or(Json());
    }
    // Runs f on the current player inside the server's store and hands back what f returns. The
    // result is returned by value, so a test holds a copy that later requests don't alter. The
    // lookup is dereferenced unchecked: uid must name a player who has logged in.
    template <class F>
    auto player(F&& f) {
        return server->withPlayers([&](standin::PlayerStore& store) { return f(*store.find(uid)); });
    }
    // A snapshot of the user data, which lets a test compare the state before and after a request.
    Json user() {
        return player([](standin::Player& p) { return p.userData; });
    }
    // Adds up what remains in the free batches without looking at their endTime, so an expired
    // batch that is still stored counts too. Bought coins are not included.
    int freeCoins() {
        return player([](standin::Player& p) {
            int sum = 0;
            for (const Json& b : p.freeCoin) sum += b["remain"].get<int>();
            return sum;
        });
    }
    // Replaces the whole purse: one free batch, or none when free is 0, plus the bought coins. The
    // batch's end date lies a month after the clock's start, so it can be spent.
    void setCoins(int free, int charged) {
        player([&](standin::Player& p) {
            p.freeCoin = Json::array();
            if (free > 0)
                p.freeCoin.push_back({{"total", free}, {"remain", free}, {"endTime", "2026-02-01 00:00:00"}});
            // Bought coins are kept per platform; this key matches the Android device type that
            // login() sends.
            p.userData["chargeCoin_Android"] = charged;
            return 0;
        });
    }
    // Turns an answer into one comparable text, so a failed check prints the marker the server
    // gave. A missing errorCode counts as 1, a refusal: {"errorCode": 0} gives "ok", while code 1
    // with result "error_invalid_param" gives "refused error_invalid_param".
    static std::string outcome(const Json& answer) {
        return answer.value("errorCode", 1) == 0 ? "ok" : "refused " + answer.value("result", "");
    }
    // Records such as UserData travel as JSON text inside the JSON answer and need a second parse.
    // A block that is not text gives null, so a field looked up in it is null and the comparison
    // fails.
    static Json recordText(const Json& block) {
        return block.is_string() ? Json::parse(block.get<std::string>()) : Json();
    }
    // A full 86400 seconds keeps the time of day and moves the date by one, which is what the
    // daily limits look at.
    void nextDay() { clock->advanceSeconds(86400); }

    // The folder, settings and clock are declared before the server, so they are destroyed after
    // it.
    testing_support::TempDir source;
    standin::Settings settings = testSettings();
    // Shared with the server through its options; advancing it here moves the server's time.
    std::shared_ptr<standin::ManualStandinClock> clock = std::make_shared<standin::ManualStandinClock>();
    std::unique_ptr<StandinServer> server;
    std::unique_ptr<ProtocolClient> client;
    ClientSession session;
    // The player that call() and player() act for. Assigning another UID switches both to that
    // player.
    std::string uid;
    // Supplies the tokens for creating the session as well as for the operations, so none is used
    // twice in a test.
    int64_t nextToken = 100;
};

// Takes the bonus on four days in a row from a three-day calendar, so the fourth day has to start
// again at day 1.
TEST_F(RewardOperations, TheLoginBonusIsOncePerDayCountsThroughTheCalendarAndComesRound) {
    struct Day {
        bool isDouble;
        int count;
        const char* type;
        int quantity;
    };
    // Day 1 is taken doubled, so its 1 stamina becomes 2. The fourth row is the same calendar day
    // without doubling and gives 1.
    const Day days[] = {{true, 1, "stamina", 2}, {false, 2, "coin", 10}, {false, 3, "item_2", 1}, {false, 1, "stamina", 1}};
    // The welcome gift waits in the box already.
    EXPECT_EQ(call("GetPresentBox")["PresentList"].size(), 1u);
    for (size_t i = 0; i < std::size(days); ++i) {
        SCOPED_TRACE(i);
        const Json got = call("ReceiveLoginBonus", {{"isDouble", days[i].isDouble}});
        ASSERT_EQ(outcome(got), "ok");
        EXPECT_EQ(recordText(got["UserData"])["loginBonusCount"], days[i].count);
        EXPECT_EQ(got["LoginBonusList"].size(), 3u);
        // The welcome gift plus one reward for each day so far: at i = 0 that is 1 + 1 = 2, at i =
        // 3 it is 5. No gift reaches its seven-day deadline within the loop.
        EXPECT_EQ(got["presentBoxCount"], int(i) + 2) << "the day's reward goes into the box";
        // New gifts are appended, so the last entry is the one just received.
        const Json newest = call("GetPresentBox")["PresentList"].back();
        EXPECT_EQ(newest["type"], days[i].type);
        EXPECT_EQ(newest["quantity"], days[i].quantity);
        // Asked again on the same date, before the clock moves on.
        const Json again = call("ReceiveLoginBonus", {{"isDouble", false}});
        EXPECT_EQ(outcome(again), std::string("refused ") + standin::kLoginBonusAlreadyReceived);
        EXPECT_EQ(recordText(again["UserData"])["loginBonusCount"], days[i].count) << "the refusal carries the state";
        EXPECT_EQ(again["LoginBonusList"].size(), 3u);
        nextDay();
    }
    // The loop has just moved to a fresh day, so this refusal comes from the missing isDouble and
    // not from a bonus already taken.
    EXPECT_EQ(outcome(call("ReceiveLoginBonus")), "refused error_invalid_param");
}

// Unlike the daily bonus, this one gives the same reward on each of its days and only counts them.
TEST_F(RewardOperations, TheAdLoginBonusHasItsOwnDayAndCalendar) {
    const Json first = call("ReceiveAdsLoginBonus");
    ASSERT_EQ(outcome(first), "ok");
    EXPECT_EQ(recordText(first["UserData"])["adsLoginBonusCount"], 1);
    // The welcome gift and the ticket just received.
    EXPECT_EQ(first["presentBoxCount"], 2);
    EXPECT_EQ(call("GetPresentBox")["PresentList"].back()["type"], "ticket");
    const Json again = call("ReceiveAdsLoginBonus");
    EXPECT_EQ(outcome(again), std::string("refused ") + standin::kAdsLoginBonusAlreadyReceived);
    EXPECT_EQ(recordText(again["UserData"])["adsLoginBonusCount"], 1);
    // The catalogue sets two days, so after 1 the count goes to 2 and then back to 1.
    for (int expected : {2, 1}) {
        nextDay();
        EXPECT_EQ(recordText(call("ReceiveAdsLoginBonus")["UserData"])["adsLoginBonusCount"], expected);
    }
    // The clock now stands on the third date and ad bonuses were taken on all three, yet the daily
    // bonus is still open.
    EXPECT_EQ(outcome(call("ReceiveLoginBonus", {{"isDouble", false}})), "ok") << "the daily bonus is apart";
}

// The rounds build on each other: stamina, items and motedo left by one are the starting point of
// the next. The clock stands still throughout.
TEST_F(RewardOperations, AMiniGameRoundSpendsFreeStaminaFirstAndReportsItsGains) {
    player([](standin::Player& p) {
        p.userData["freeStamina"] = 3;
        p.userData["commonStamina"] = 4;
        // Index 2 is the third item, the one that item3Used spends.
        p.itemData[2]["count"] = 1;
        return 0;
    });
    auto round = [&](int ratio, const char* kind, bool correct, bool fever) {
        return call("StartAppealTime", {{"staminaRatio", ratio}, {"quizType", kind}, {"answerCorrect", correct},
                                        {"item1Used", false}, {"item2Used", false}, {"item3Used", fever}});
    };
    const Json first = round(1, "common", true, false);
    ASSERT_EQ(outcome(first), "ok");
    // Ratio 1 times 10 for a correct common answer.
    EXPECT_EQ(first["StartAppealTime"]["motedoGain"], 10);
    EXPECT_EQ(first["StartAppealTime"]["feverGain"], false);
    EXPECT_EQ(recordText(first["UserData"])["freeStamina"], 2);
    EXPECT_EQ(first["ItemData"].size(), 3u) << "every item count comes back";

    // The ratio is also the stamina price. Five are due: the 2 left of the free stamina go first,
    // then 3 of the 4 common ones, leaving 1.
    const Json feverRound = round(5, "special", false, true);
    ASSERT_EQ(outcome(feverRound), "ok");
    // Ratio 5 times 5 for a wrong special answer is 25, and the fever makes it 50.
    EXPECT_EQ(feverRound["StartAppealTime"]["motedoGain"], 5 * 5 * 2) << "the fever doubles the gain at once";
    EXPECT_EQ(feverRound["StartAppealTime"]["feverGain"], true);
    EXPECT_EQ(recordText(feverRound["UserData"])["freeStamina"], 0);
    EXPECT_EQ(recordText(feverRound["UserData"])["commonStamina"], 1) << "five hearts: two free, three bought";
    EXPECT_EQ(feverRound["ItemData"][2]["count"], 0);
    EXPECT_EQ(feverRound["MotedoData"]["motedo"], 10 + 50);

    // Taken after both paid rounds, when 1 stamina and no fever item are left.
    const Json before = user();
    // Ratio 5 needs five stamina and only one is left.
    EXPECT_EQ(outcome(round(5, "common", true, false)), std::string("refused ") + standin::kNoEnoughStamina);
    // One stamina is enough for ratio 1, so it is the used-up item that causes this refusal.
    EXPECT_EQ(outcome(round(1, "common", true, true)), std::string("refused ") + standin::kNoEnoughItem);
    // Ratio 2 is not accepted. With 1 stamina left the round would be too dear as well, so the
    // answer also shows that parameters are checked before stamina.
    EXPECT_EQ(outcome(round(2, "common", true, false)), "refused error_invalid_param");
    EXPECT_EQ(outcome(round(1, "hard", true, false)), "refused error_invalid_param");
    // This compares the user data alone; the item counts are stored apart from it.
    EXPECT_EQ(user(), before) << "a refused round changes nothing";
}

// Two bonuses of 30 are allowed per day, so the total goes 30, 60, then a refusal until the date
// changes.
TEST_F(RewardOperations, TheMiniGamesAdBonusStopsAtItsDailyLimit) {
    for (int i = 0; i < 2; ++i) {
        const Json got = call("AppealTimeAdsBonus");
        ASSERT_EQ(outcome(got), "ok");
        EXPECT_EQ(got["MotedoData"]["motedo"], 30 * (i + 1));
    }
    EXPECT_EQ(outcome(call("AppealTimeAdsBonus")), std::string("refused ") + standin::kAdsBonusReachLimit);
    nextDay();
    EXPECT_EQ(outcome(call("AppealTimeAdsBonus")), "ok");
}

// Fills the box from two sources, the welcome gift and a code, empties it in one request and then
// checks that a second request finds nothing.
TEST_F(RewardOperations, TheGiftBoxGivesEverythingOnceAndGiftCodesFillIt) {
    EXPECT_EQ(outcome(call("RedeemPresentCode", {{"presentCode", "hello"}})),
              std::string("refused ") + standin::kWrongPresentCode) << "codes compare exactly";
    const Json redeemed = call("RedeemPresentCode", {{"presentCode", "HELLO"}});
    ASSERT_EQ(outcome(redeemed), "ok");
    // The welcome gift plus the code's two presents. The refused "hello" added nothing.
    EXPECT_EQ(redeemed["presentBoxCount"], 3);
    EXPECT_EQ(outcome(call("RedeemPresentCode", {{"presentCode", "HELLO"}})),
              std::string("refused ") + standin::kCodeIsAlreadyRedeemed);

    const Json box = call("GetPresentBox")["PresentList"];
    ASSERT_EQ(box.size(), 3u);
    EXPECT_EQ(box[0]["type"], "coin");
    // The clock starts at 2026-01-01 12:00:00, and presentDays is 7.
    EXPECT_EQ(box[0]["endTime"], "2026-01-08 12:00:00") << "seven days to take it";
    // Read before the box is emptied, since a new player's starting stamina is not set by this
    // test.
    const int stamina = user()["commonStamina"];
    const Json got = call("ReceivePresentBox");
    ASSERT_EQ(outcome(got), "ok");
    // The answer sums the gifts by type: 50 coins from the welcome gift, 3 stamina and 2 of item 1
    // from the code. Types that were not in the box are reported as 0.
    EXPECT_EQ(got["ReceivePresentData"],
              Json({{"freeCoin", 50}, {"commonTicket", 0}, {"commonStamina", 3}, {"item", {{{"itemID", 1}, {"itemQuantity", 2}}}}}));
    EXPECT_EQ(got["presentBoxCount"], 0);
    EXPECT_EQ(recordText(got["UserData"])["commonStamina"], stamina + 3);
    // Received coins form a batch of their own beside the one the player started with, because
    // each batch has its own end time.
    EXPECT_EQ(got["FreeCoin"].size(), 2u) << "the welcome batch and the gift's";
    EXPECT_TRUE(call("GetPresentBox")["PresentList"].empty());
    // Receiving from an empty box is no error; it answers with zero amounts.
    EXPECT_EQ(call("ReceivePresentBox")["ReceivePresentData"]["freeCoin"], 0) << "nothing is given twice";
}

// The first request proves that the gift was there, so the empty list afterwards is due to the
// deadline.
TEST_F(RewardOperations, AGiftLeftPastItsDeadlineIsGone) {
    ASSERT_EQ(call("GetPresentBox")["PresentList"].size(), 1u);
    // One second beyond the seven days that a gift is kept.
    clock->advanceSeconds(7 * 86400 + 1);
    EXPECT_TRUE(call("GetPresentBox")["PresentList"].empty());
    EXPECT_EQ(call("ReceivePresentBox")["ReceivePresentData"]["freeCoin"], 0);
}

// Follows mission 1 from no progress through cleared to claimed. Its goal is one login bonus.
TEST_F(RewardOperations, MissionsCountTheirProgressAndGiveTheirRewardOnce) {
    // Asks the server anew at each use, so the checks see the present progress and not an old
    // list.
    auto missions = [&] { return call("GetMissionList")["MissionList"]; };
    ASSERT_EQ(missions().size(), 2u);
    EXPECT_EQ(missions()[0]["currentValue"], 0);
    EXPECT_FALSE(missions()[0].contains("counter")) << "the counter is the stand-in's own";
    EXPECT_EQ(outcome(call("ReceiveMissionReward", {{"missionID", 1}})),
              std::string("refused ") + standin::kMissionIsntCleared);
    // missionCount is the number of missions ready to claim, not the number on the list: the list
    // has two here and the count is 0.
    EXPECT_EQ(call("EnterMyPage")["MyPageData"]["missionCount"], 0);

    // Taking the bonus raises the "loginBonus" counter that mission 1 names in the catalogue, from
    // 0 to its goal of 1.
    ASSERT_EQ(outcome(call("ReceiveLoginBonus", {{"isDouble", false}})), "ok");
    EXPECT_EQ(missions()[0]["currentValue"], 1);
    EXPECT_EQ(call("EnterMyPage")["MyPageData"]["missionCount"], 1);
    const Json claimed = call("ReceiveMissionReward", {{"missionID", 1}});
    ASSERT_EQ(outcome(claimed), "ok");
    // One gift from each of three sources, 1 + 1 + 1. A mission's coins go through the box and not
    // straight into the purse.
    EXPECT_EQ(claimed["presentBoxCount"], 3) << "the welcome gift, the login bonus and the mission's coins";
    EXPECT_EQ(call("GetPresentBox")["PresentList"].back()["quantity"], 10);
    // A claimed mission and an id that doesn't exist get the same marker.
    EXPECT_EQ(outcome(call("ReceiveMissionReward", {{"missionID", 1}})), std::string("refused ") + standin::kNoMission);
    EXPECT_EQ(outcome(call("ReceiveMissionReward", {{"missionID", 99}})), std::string("refused ") + standin::kNoMission);
    ASSERT_EQ(missions().size(), 1u) << "a claimed mission leaves the list";
    // Mission 2 has moved up to index 0, as the list holds only what is still unclaimed.
    EXPECT_EQ(missions()[0]["missionID"], 2);
}

TEST_F(RewardOperations, ACardRaisesPointsAndLevelAndTheLevelGivesItsRewards) {
    // Sets the draw counter to mission 2's goal directly, without making two draws.
    player([](standin::Player& p) {
        p.rewards["counters"]["ticketGacha"] = 2;
        return 0;
    });
    ASSERT_EQ(outcome(call("ReceiveMissionReward", {{"missionID", 2}})), "ok");
    // The mission gives card 2 for 20 points, which reaches level 1. That level gives 7 coins and
    // card 1, whose 10 points make 30. Both cards are in the list at once, without passing through
    // the gift box.
    const Json list = call("GetCardList")["CardList"];
    ASSERT_EQ(list.size(), 2u) << "card 2, then card 1 from the level it reached";
    EXPECT_EQ(list[0]["fileID"], 2);
    EXPECT_EQ(list[1]["fileID"], 1);
    EXPECT_EQ(user()["cardTotalPT"], 30);
    EXPECT_EQ(user()["cardBenefitLevel"], 1);
    const Json box = call("GetPresentBox")["PresentList"];
    EXPECT_EQ(box.back()["type"], "coin") << "the level's coins wait in the box";
    EXPECT_EQ(box.back()["quantity"], 7);

    // File 5 is not among the player's two cards.
    EXPECT_EQ(outcome(call("SetMyFile", {{"fileID", 5}})), std::string("refused ") + standin::kCardNotOwned);
    const Json set = call("SetMyFile", {{"fileID", 2}});
    ASSERT_EQ(outcome(set), "ok");
    EXPECT_EQ(recordText(set["UserData"])["cardMyFile"], 2);
}

// Ranks four players: rival-1 with 50 points, the first player with 20, and the second player and
// rival-2 with 5 each.
TEST_F(RewardOperations, TheRankingNamesOtherPlayersByTheirPublicIdAndPlacesThePlayer) {
    // Both values are read now, because the login below replaces uid.
    const std::string first = uid;
    const std::string publicId = user()["publicID"];
    player([](standin::Player& p) {
        p.userData["cardTotalPT"] = 20;
        return 0;
    });
    // From here on calls and edits apply to the second player.
    uid = login("second player");
    player([](standin::Player& p) {
        p.userData["cardTotalPT"] = 5;
        return 0;
    });
    // A targetFirstRank of 0 asks for the part of the ranking around the player, and 1 for the
    // top.
    const Json around = call("GetCardRanking", {{"targetFirstRank", 0}})["CardRankingData"];
    EXPECT_EQ(around["cardTotalPT"], 5);
    // The rank is one more than the number of players with more points: 50 and 20 are ahead, so 2
    // + 1 = 3.
    EXPECT_EQ(around["rank"], 3) << "shares rank 3 with the rival of equal points";
    ASSERT_EQ(around["HighList"].size(), 2u);
    EXPECT_EQ(around["HighList"][0]["UID"], "rival-1");
    EXPECT_EQ(around["HighList"][1]["UID"], publicId) << "never the other player's UID";
    // Searches the whole answer as text, so the UID would be found in whatever field it appeared.
    EXPECT_EQ(around.dump().find(first), std::string::npos) << "the first player's UID is not sent";
    ASSERT_EQ(around["LowList"].size(), 1u);
    EXPECT_EQ(around["LowList"][0]["rank"], 3);
    const Json top = call("GetCardRanking", {{"targetFirstRank", 1}})["CardRankingData"];
    // Both lists together hold three entries although four players exist.
    EXPECT_EQ(top["HighList"].size() + top["LowList"].size(), 3u);
    EXPECT_EQ(outcome(call("GetCardRanking", {{"targetFirstRank", 2}})), "refused error_invalid_param");
}

// Pays 30 coins from 20 live free coins and 20 bought ones. The batches are deliberately stored
// out of date order.
TEST_F(RewardOperations, CoinsAreSpentFromTheBatchesThatExpireFirstThenTheBoughtOnes) {
    player([](standin::Player& p) {
        // The batch of 99 ended twelve hours before the clock's start. If it counted, it would
        // cover the price alone and the bought coins would stay at 20.
        p.freeCoin = Json::array({{{"total", 10}, {"remain", 10}, {"endTime", "2026-03-01 00:00:00"}},
                                  {{"total", 10}, {"remain", 10}, {"endTime", "2026-02-01 00:00:00"}},
                                  {{"total", 99}, {"remain", 99}, {"endTime", "2026-01-01 00:00:00"}}});
        p.userData["chargeCoin_Android"] = 20;
        return 0;
    });
    const Json got = call("BuyShopItem", {{"shopID", 1}});
    ASSERT_EQ(outcome(got), "ok");
    EXPECT_TRUE(got["FreeCoin"].empty()) << "the two live batches are spent, the expired one dropped";
    // The free batches give 10 + 10, so 10 of the 20 bought coins are needed and 10 remain.
    EXPECT_EQ(recordText(got["UserData"])["chargeCoin_Android"], 10);
    EXPECT_EQ(recordText(got["UserData"])["commonTicket"], 1);
    // Only 10 coins are left for a price of 30.
    EXPECT_EQ(outcome(call("BuyShopItem", {{"shopID", 1}})), std::string("refused ") + standin::kNoEnoughCoin);
    EXPECT_EQ(recordText(call("GetUserData")["UserData"])["chargeCoin_Android"], 10) << "a refusal spends nothing";
}

// Goes through the shop's refusals in turn with a purse that could afford each coin entry, so
// money is not the reason for any of them.
TEST_F(RewardOperations, TheShopSellsForCoinsWithinItsLimitsAndUnlocksEndings) {
    const Json shop = call("GetShopList")["ShopList"];
    ASSERT_EQ(shop.size(), 4u);
    EXPECT_FALSE(shop[0].contains("gives")) << "what an entry gives is the stand-in's own";
    setCoins(100, 0);
    const Json pack = call("BuyShopItem", {{"shopID", 2}});
    ASSERT_EQ(outcome(pack), "ok");
    EXPECT_EQ(pack["MotedoData"]["motedo"], 5);
    // The pack's item_3 is at index 2, as the items are listed from 1.
    EXPECT_EQ(pack["ItemData"][2]["count"], 1);
    EXPECT_FALSE(pack.contains("BuyEndInfo"));
    EXPECT_EQ(outcome(call("BuyShopItem", {{"shopID", 2}})), std::string("refused ") + standin::kReachBuyLimit);
    // Entry 3 is priced in NTD, and this operation takes coins only.
    EXPECT_EQ(outcome(call("BuyShopItem", {{"shopID", 3}})), std::string("refused ") + standin::kNotForCoins);
    EXPECT_EQ(outcome(call("BuyShopItem", {{"shopID", 9}})), std::string("refused ") + standin::kNoShopItem);
    // An ending can be bought only once the player has a record of its episode; none exists yet.
    EXPECT_EQ(outcome(call("BuyShopItem", {{"shopID", 4}})), std::string("refused ") + standin::kEpisodeNotPlayed);

    // The secret ending is already unlocked here, to show that the purchase turns on the true
    // ending and leaves the other flags as they were.
    player([](standin::Player& p) {
        p.episodeRecords.push_back({{"seriesID", 100}, {"episodeID", 1}, {"true_end_unlocked", false},
                                    {"secret_end_unlocked", true}, {"love_end_unlocked", false},
                                    {"dameo_end_unlocked", false}});
        return 0;
    });
    const Json ending = call("BuyShopItem", {{"shopID", 4}});
    ASSERT_EQ(outcome(ending), "ok");
    EXPECT_EQ(ending["BuyEndInfo"], Json({{"seriesID", 100}, {"episodeID", 1}, {"true_end_unlocked", true},
                                          {"secret_end_unlocked", true}, {"love_end_unlocked", false},
                                          {"dameo_end_unlocked", false}}));
    EXPECT_EQ(recordText(ending["EpisodeRecord"])["true_end_unlocked"], true);
    // The pack cost 10 and the ending 20, leaving 70 of 100. The four refusals in between took
    // nothing.
    EXPECT_EQ(freeCoins(), 100 - 10 - 20);
}

// Covers both refusals before the purchase: no room for a full player, then too few coins.
TEST_F(RewardOperations, AStaminaRefillNeedsRoomAndCoins) {
    EXPECT_EQ(outcome(call("BuyFreeStaminaFullRecover")), std::string("refused ") + standin::kStaminaIsFull);
    player([](standin::Player& p) {
        p.userData["freeStamina"] = 1;
        return 0;
    });
    // The next refusal is about coins and not about full stamina, so an hour has not filled the
    // player up from 1.
    clock->advanceSeconds(3600);
    setCoins(60, 30);
    // Free and bought coins are counted together: 60 + 30 = 90, short of the price of 100.
    EXPECT_EQ(outcome(call("BuyFreeStaminaFullRecover")), std::string("refused ") + standin::kNoEnoughCoin);
    setCoins(60, 50);
    const Json got = call("BuyFreeStaminaFullRecover");
    ASSERT_EQ(outcome(got), "ok");
    EXPECT_EQ(recordText(got["UserData"])["freeStamina"], 5);
    // The free 60 go first, then 40 of the 50 bought coins, leaving 10.
    EXPECT_EQ(recordText(got["UserData"])["chargeCoin_Android"], 10);
    EXPECT_TRUE(got["FreeCoin"].empty()) << "the spent batch is gone";
}

TEST_F(RewardOperations, TicketDrawsAreSpacedByTheCoolDownAndLimitedPerDay) {
    // One row per kind of draw. Both follow the same rules but have their own counter, limit and
    // refusal marker.
    struct Draw {
        const char* operation;
        // The user data key that holds the number of draws made today; despite the name it is not
        // a time.
        const char* timeKey;
        int limit;
        const char* limitMarker;
    };
    for (const Draw& d : {Draw{"StartAdsGachaForTicket", "adsGachaForTicketCount", 2, standin::kGachaForTicketReachLimit},
                          Draw{"StartAdsGachaForAdditionalTicket", "adsGachaForAdditionalTicketCount", 3,
                               standin::kGachaForAdditionalTicketReachLimit}}) {
        SCOPED_TRACE(d.operation);
        std::vector<std::string> results;
        for (int i = 0; i < d.limit; ++i) {
            const Json got = call(d.operation);
            ASSERT_EQ(outcome(got), "ok");
            results.push_back(got["result"]);
            EXPECT_EQ(recordText(got["UserData"])[d.timeKey], i + 1);
            // Left out after the last permitted draw, where the daily limit would apply as well as
            // the cool-down.
            if (i + 1 < d.limit) {
                const Json tooSoon = call(d.operation);
                EXPECT_EQ(outcome(tooSoon), std::string("refused ") + standin::kGachaCoolDown);
                // The refusal still carries the user data, with the count unchanged.
                EXPECT_EQ(recordText(tooSoon["UserData"])[d.timeKey], i + 1);
            }
            // One second more than the 30-second cool-down. It also runs after the last draw, so
            // the refusal below the loop can only come from the daily limit.
            clock->advanceSeconds(31);
        }
        // Which of the two texts comes depends on the seed. A miss names its consolation as type
        // and value, here 5 coins.
        for (const std::string& r : results) EXPECT_THAT(r, testing::AnyOf("YES", "lose;coin;5"));
        EXPECT_EQ(outcome(call(d.operation)), std::string("refused ") + d.limitMarker);
        nextDay();
        EXPECT_EQ(outcome(call(d.operation)), "ok") << "a new day counts from 0";
        // Leaves the cool-down of this last draw behind before the other kind of draw begins.
        clock->advanceSeconds(31);
    }
}

// Draws once a day for twenty days, which keeps clear of both the cool-down and the daily limit.
TEST_F(RewardOperations, ASeededDrawWinsAndLosesByTheCatalogueChance) {
    int wins = 0;
    int tickets = user()["commonTicket"];
    const int coins = freeCoins();
    for (int day = 0; day < 20; ++day) {
        const Json got = call("StartAdsGachaForAdditionalTicket");
        ASSERT_EQ(outcome(got), "ok");
        wins += got["result"] == "YES";
        nextDay();
    }
    // A 50 percent chance makes about 10 wins likely. The bounds accept 4 to 16, wide enough for a
    // seed or generator change yet tight enough to catch a draw that nearly always goes one way.
    EXPECT_GT(wins, 3);
    EXPECT_LT(wins, 17);
    // Wins and misses must account for all twenty draws. With 8 wins, for example, the player has
    // 8 more tickets and 5 * 12 = 60 more free coins.
    EXPECT_EQ(user()["commonTicket"], tickets + wins);
    EXPECT_EQ(freeCoins(), coins + 5 * (20 - wins)) << "every miss gives the consolation";
}

TEST_F(RewardOperations, TheHomePageDataCountsGiftsAndMissionsAndCarriesTheNoticesBannersAndTicker) {
    const Json page = call("EnterMyPage")["MyPageData"];
    EXPECT_EQ(page["presentBoxCount"], 1);
    // A notice is queued for each bonus that is still open today, so a new player gets both.
    const Json notices = page["notifyQueue"];
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0]["command"], "ShowLoginBonus");
    EXPECT_EQ(notices[1]["command"], "ShowAdsLoginBonus");
    // The fixture doesn't set cdnUrl, so the server runs with the default read here.
    const std::string cdn = StandinServer::Options{}.cdnUrl;
    ASSERT_EQ(page["bannerList"].size(), 2u);
    // Banners keep the catalogue's order and are not sorted by id: 7 comes before 3.
    const Json& popup = page["bannerList"][0];
    EXPECT_EQ(popup["imageURL"], cdn + "/Web/banner.png");
    // The parameter is a comma-separated list, and each relative path in it gets its own CDN
    // prefix.
    EXPECT_EQ(popup["commandParam"], cdn + "/Web/a.png," + cdn + "/Web/b.png");
    // An absolute address is left alone, and so is the empty part after its trailing comma.
    EXPECT_EQ(popup["commandParam2"], "https://example.invalid/x,");
    EXPECT_EQ(page["bannerList"][1]["commandParam"], "coin") << "a shop tab is no address";
    EXPECT_EQ(page["bannerList"][1]["imageURL"], "https://example.invalid/shop.png");
    EXPECT_EQ(page["marqueeList"], Json::array({"一", "二"}));

    ASSERT_EQ(outcome(call("ReceiveLoginBonus", {{"isDouble", false}})), "ok");
    ASSERT_EQ(outcome(call("ReceiveAdsLoginBonus")), "ok");
    EXPECT_TRUE(call("EnterMyPage")["MyPageData"]["notifyQueue"].empty()) << "both bonuses taken today";
}

TEST(RewardCatalogue, TheSampleCatalogueReadsAndEveryCatalogueMistakeIsNamed) {
    // The test runner has to set this variable to the source tree; without it the test fails at
    // once.
    const char* root = std::getenv("MURKLE_SOURCE_DIR");
    ASSERT_TRUE(root);
    std::string error;
    const auto sample = standin::RewardCatalogue::fromFolder(std::filesystem::path(root) / "content/sample", error);
    ASSERT_TRUE(sample) << error;
    EXPECT_EQ(sample->loginBonus.size(), 15u);
    EXPECT_FALSE(sample->shop.empty());

    // One mistake: spoil applies it to a valid catalogue, and why is a piece of the error text
    // that must come back.
    struct Case {
        const char* name;
        std::function<void(Json&)> spoil;
        const char* why;
    };
    // Each edit breaks one rule. The first makes the calendar's days 1, 3, 3; the third names card
    // 9, where the card table has only 1 and 2; the fourth gives shop[1] the id of shop[0].
    const Case cases[] = {
        {"a calendar out of order", [](Json& c) { c["loginBonus"][1]["day"] = 3; }, "count from 1"},
        {"an unknown reward", [](Json& c) { c["loginBonus"][0]["reward_type"] = "gem"; }, "unknown reward type \"gem\""},
        {"a mission's unknown card", [](Json& c) { c["missions"][1]["resources"][0]["value"] = 9; }, "card.json lacks"},
        {"a repeated shop id", [](Json& c) { c["shop"][1]["shopID"] = 1; }, "repeated shopID"},
        {"an ending kind", [](Json& c) { c["shop"][3]["gives"]["ending"]["kind"] = "bad"; }, "ending kind"},
        {"a gift of a card", [](Json& c) { c["welcomePresents"][0]["type"] = "card"; }, "gives no card"},
        {"no draw prize", [](Json& c) { c["ticketGacha"]["consolation"] = Json::array(); }, "no consolation"},
        {"a missing block", [](Json& c) { c.erase("appealTime"); }, "\"appealTime\" must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so the mistakes don't pile up and each error belongs to its
        // own edit.
        Json spoilt = catalogue();
        c.spoil(spoilt);
        std::string why;
        // The card and level tables stay valid, which leaves the spoilt catalogue as the only
        // reason to fail.
        EXPECT_FALSE(standin::RewardCatalogue::fromJson(spoilt, cards(), levels(), why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

}  // namespace
