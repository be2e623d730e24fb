#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "server/BuildSettings.h"
#include "tests/standin/ProtocolClient.h"
#include "tests/support/Harness.h"
#include "tools/standin/StandinServer.h"

using namespace standin_test;
using standin::StandinServer;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh server, client and session, so no players carry over from one test to
// another.
class AccountOperations : public ::testing::Test {
protected:
    // The server starts first because the client needs the address it was bound to. The clock
    // stands still until a test advances it, which lets dates such as 2026-03-14 09:30:00 be
    // compared exactly. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        clock = std::make_shared<standin::ManualStandinClock>(eng::LocalTime::fromFields({2026, 3, 14, 9, 30, 0, 0}),
                                                              8 * 3600 * 1000);
        StandinServer::Options options;
        options.clock = clock;
        options.seed = 3;
        options.cdnUrl = "http://127.0.0.1:47999";
        server = std::make_unique<StandinServer>(settings, options);
        const auto bound = server->start();
        ASSERT_TRUE(bound);
        client = std::make_unique<ProtocolClient>(*bound, settings);
        auto s = client->createSession(nextToken++);
        ASSERT_TRUE(s);
        session = *s;
    }
    // The client goes before the server it talks to. This also runs when SetUp failed; the server
    // object exists by then, and resetting an empty client does nothing.
    void TearDown() override {
        client.reset();
        server->stop();
    }

    // One call as the transport makes it: the operation's keys, then "UID" once known, then "token".
    Json call(const std::string& operation, Json params = Json::object()) {
        // The UID is added only when one is known and the caller gave none. A test can therefore
        // act as another player by passing its own, or send no UID at all while uid is empty.
        if (!uid.empty() && !params.contains("UID")) params["UID"] = uid;
        params["token"] = nextToken++;
        auto inner = client->call(session, operation, params);
        // A call that fails in transport is recorded as a test failure and comes back as a null
        // Json. A refusal by the server is an ordinary answer with a negative errorCode.
        EXPECT_TRUE(inner) << operation;
        return inner.value_or(Json());
    }

    // Goes through call, so a login made while uid is set carries that UID as well.
    Json login(const std::string& type, const std::string& token) {
        return call("Login", {{"loginType", type}, {"loginToken", token}, {"deviceType", "Android"}, {"deviceToken", ""}});
    }

    // A record-text block: a JSON string holding the record's JSON.
    static Json recordText(const Json& block) {
        EXPECT_TRUE(block.is_string()) << block;
        return block.is_string() ? Json::parse(block.get<std::string>()) : Json();
    }

    // Comparing whole sets makes a missing field and an extra one both fail, whatever their order.
    static std::set<std::string> keysOf(const Json& record) {
        std::set<std::string> keys;
        for (const auto& [k, v] : record.items()) keys.insert(k);
        return keys;
    }

    const standin::Settings settings = testSettings();
    std::shared_ptr<standin::ManualStandinClock> clock;
    std::unique_ptr<StandinServer> server;
    std::unique_ptr<ProtocolClient> client;
    ClientSession session;
    // Empty until a test takes it from a login result, and then sent with the calls that follow.
    std::string uid;
    // Shared by the session request and the calls and raised each time, so no token is used twice
    // within a test.
    int64_t nextToken = 1000;
};

}  // namespace

TEST_F(AccountOperations, ClientInfoCarriesTheServerClockAndEveryAdvertisingUnit) {
    const Json answer = call("GetClientInfo");
    EXPECT_EQ(answer["errorCode"], 0);
    const Json& info = answer["result"];
    ASSERT_TRUE(info.is_object());
    EXPECT_EQ(info["timeTicks"].get<int64_t>(), clock->utcMillis());
    EXPECT_EQ(info["cdn_url"], "http://127.0.0.1:47999");
    EXPECT_TRUE(info["check_clientData_md5"].is_boolean());
    for (const char* key : {"server_id", "game_version_ios", "min_game_version_ios", "game_version_android",
                            "min_game_version_android", "terms_of_service_url", "app_store_url", "google_play_url",
                            "news_url", "how_to_play_in_game_url", "how_to_play_main_menu_url",
                            "consumer_support_email"}) {
        EXPECT_TRUE(info.contains(key) && info[key].is_string()) << key;
    }
    int adUnits = 0;
    for (const auto& [k, v] : info.items()) {
        // A search from the end limited to position 0 tests for a prefix. The interstitial names
        // do not begin with "ad_", so they need the second test, and no name is counted twice.
        if (k.rfind("ad_", 0) == 0 || k.rfind("interstitial_ad_", 0) == 0) ++adUnits;
    }
    EXPECT_EQ(adUnits, 40);
    EXPECT_TRUE(info.contains("ad_fb_android_double_login_bonus"));
    EXPECT_TRUE(info.contains("interstitial_ad_admob_ios_appeal_time_bonus"));
    EXPECT_TRUE(info.contains("ad_admob_android_additional_ticket_gacha"));

    // Both changes are made on the running server and must appear in the next answer: 60 seconds
    // forward is 60000 in timeTicks, and the field holds its new text.
    clock->advanceSeconds(60);
    server->setClientInfoField("min_game_version_android", "2.0.0");
    const Json later = call("GetClientInfo")["result"];
    EXPECT_EQ(later["timeTicks"].get<int64_t>() - info["timeTicks"].get<int64_t>(), 60000);
    EXPECT_EQ(later["min_game_version_android"], "2.0.0");
}

TEST_F(AccountOperations, LoginMakesANewPlayerOnceAndFindsItAgain) {
    const Json first = login("pevo", "sdk-account-1");
    EXPECT_EQ(first["errorCode"], 0);
    const Json user = recordText(first["UserData"]);
    EXPECT_EQ(first["result"], user["UID"]) << "the account text is the UID";
    EXPECT_EQ(first["FlagData"], Json::array());

    const Json again = login("pevo", "sdk-account-1");
    EXPECT_EQ(recordText(again["UserData"])["UID"], user["UID"]);
    const Json other = login("pevo", "sdk-account-2");
    EXPECT_NE(recordText(other["UserData"])["UID"], user["UID"]);
    // Three logins with two different tokens leave two players, so the repeated login created
    // none.
    EXPECT_EQ(server->withPlayers([](standin::PlayerStore& p) { return p.size(); }), 2u);
}

TEST_F(AccountOperations, NewPlayerRecordsUseTheProtocolFieldNamesAndAgree) {
    uid = login("pevo", "fresh")["result"].get<std::string>();
    const Json answer = call("GetUserData");
    ASSERT_EQ(answer["errorCode"], 0);
    const Json user = recordText(answer["UserData"]);
    const std::set<std::string> userKeys = {
        "UID", "publicID", "tutorialProgress", "firstName", "lastName", "chargeCoin_Android", "chargeCoin_iOS",
        "commonTicket", "freeTicket", "freeTicketLastUpdateTime", "commonStamina", "freeStamina",
        "freeStaminaLastUpdateTime", "currentSeason", "loginBonusTime", "loginBonusCount", "adsLoginBonusTime",
        "adsLoginBonusCount", "adsGachaForTicketTime", "adsGachaForTicketCount", "adsGachaForAdditionalTicketTime",
        "adsGachaForAdditionalTicketCount", "cardTotalPT", "cardBenefitLevel", "cardMyFile"};
    EXPECT_EQ(keysOf(user), userKeys);
    EXPECT_EQ(keysOf(answer["MotedoData"]),
              (std::set<std::string>{"motedo", "appealTimeFeverEndTime", "appealTimeAdsBonusEndTime",
                                     "appealTimeAdsBonusTime", "appealTimeAdsBonusCount"}));
    for (const auto& item : answer["ItemData"]) EXPECT_EQ(keysOf(item), (std::set<std::string>{"itemID", "count"}));
    ASSERT_TRUE(answer["SeriesRecords"].is_array());
    // This has to be fatal, because the next check reads the first element.
    ASSERT_FALSE(answer["SeriesRecords"].empty());
    EXPECT_EQ(keysOf(answer["SeriesRecords"][0]),
              (std::set<std::string>{"seriesID", "currentEpisodeID", "currentChapterID", "currentLabelID",
                                     "currentQuicklyFinishTime", "currentMotedoPass", "currentChapterDone",
                                     "openEpisode"}));
    EXPECT_EQ(answer["EpisodeRecords"], Json::array());
    for (const auto& batch : answer["FreeCoin"]) {
        EXPECT_EQ(keysOf(batch), (std::set<std::string>{"total", "remain", "endTime"}));
    }

    // A new player: no name yet, full free tickets and stamina counted from now, season 1's base story.
    EXPECT_EQ(user["UID"], uid);
    EXPECT_EQ(user["tutorialProgress"], 0);
    EXPECT_EQ(user["firstName"], "");
    EXPECT_EQ(user["freeTicket"], 5);
    EXPECT_EQ(user["freeStamina"], 5);
    EXPECT_EQ(user["freeTicketLastUpdateTime"], "2026-03-14 09:30:00");
    // The series number is the season times 100, so season 1 starts with series 100.
    EXPECT_EQ(answer["SeriesRecords"][0]["seriesID"], user["currentSeason"].get<int>() * 100);
    const auto expiry = eng::LocalTime::parse(answer["FreeCoin"][0]["endTime"].get<std::string>());
    ASSERT_TRUE(expiry);
    // A batch of free coins must still be valid when it is handed out, so its end lies after the
    // fixed local time.
    EXPECT_GT(*expiry, clock->localNow());
    // Every date the client reads must parse as one.
    for (const char* key : {"loginBonusTime", "adsLoginBonusTime", "adsGachaForTicketTime",
                            "adsGachaForAdditionalTicketTime", "freeStaminaLastUpdateTime"}) {
        EXPECT_TRUE(eng::LocalTime::parse(user[key].get<std::string>())) << key;
    }
}

TEST_F(AccountOperations, GuestLoginFindsThePlayerByTypedUserId) {
    const Json first = login("pevo", "sdk-1");
    const Json user = recordText(first["UserData"]);
    // The typed text may be the UID or the public ID, and both lead to the same player.
    for (const std::string& typed : {user["UID"].get<std::string>(), user["publicID"].get<std::string>()}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(login("guest", typed)["result"], user["UID"]);
    }
    // An unknown number must not end up at the existing player.
    EXPECT_NE(login("guest", "999")["result"], user["UID"]);
}

TEST_F(AccountOperations, RefusalsOfBadCalls) {
    struct Case {
        const char* name;
        const char* operation;
        Json params;
        const char* marker;
    };
    // No one has logged in yet, so uid is empty and the case without a UID really sends none. The
    // cases with U0 bring their own.
    const Case cases[] = {
        {"login without a token", "Login", {{"loginType", "pevo"}}, "error_invalid_param"},
        {"login with an empty type", "Login", {{"loginType", ""}, {"loginToken", "x"}}, "error_invalid_param"},
        {"user data of nobody", "GetUserData", {{"UID", "U0"}}, "error_user_not_found"},
        {"user data without UID", "GetUserData", Json::object(), "error_user_not_found"},
        {"flag of nobody", "SetFlag", {{"UID", "U0"}, {"flag", "x"}}, "error_user_not_found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json answer = call(c.operation, c.params);
        EXPECT_LT(answer["errorCode"].get<int>(), 0);
        EXPECT_EQ(answer["result"], c.marker);
    }
    uid = login("pevo", "someone")["result"].get<std::string>();
    // The player is known now and only the flag is missing, so the refusal changes from user not
    // found to invalid parameter.
    EXPECT_EQ(call("SetFlag")["result"], "error_invalid_param");
}

TEST_F(AccountOperations, SetFlagSavesEachNameOnceAndLoginHandsThemBack) {
    uid = login("pevo", "flagger")["result"].get<std::string>();
    // Saving the same flag again succeeds like the first time, yet the login below lists it once.
    for (int i = 0; i < 2; ++i) {
        const Json answer = call("SetFlag", {{"flag", "tutorial_gift1"}});
        EXPECT_EQ(answer["errorCode"], 0);
        EXPECT_EQ(answer["flagSaved"], "tutorial_gift1");
    }
    call("SetFlag", {{"flag", "pevo_tutorial"}});
    // The flags come back in the order they were saved. Two plain strings in braces make a JSON
    // array, since only a list of key and value pairs becomes an object.
    EXPECT_EQ(login("pevo", "flagger")["FlagData"], (Json{"tutorial_gift1", "pevo_tutorial"}));
}

TEST(StandinSettings, ReadsTheBuildsSettingsFile) {
    std::string error;
    const auto s = standin::Settings::fromFile(build_settings::settings_file_path(), error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->sid, build_settings::sid());
    EXPECT_EQ(s->restId, build_settings::rest_id());
    // On a mismatch EXPECT_TRUE reports just the expression, where EXPECT_EQ would print both
    // values.
    EXPECT_TRUE(s->sessionCryptKey == build_settings::session_crypt_key());
    EXPECT_TRUE(s->sessionCryptIv == build_settings::session_crypt_iv());
}

TEST(StandinSettings, RefusesSettingsItCannotServe) {
    struct Case {
        const char* name;
        const char* json;
    };
    // The short key case has an iv of 16 characters, which leaves the one-letter key as the value
    // to refuse.
    const Case cases[] = {
        {"not JSON", "{"},
        {"missing sid", R"({"rest_id":"r","session_crypt_key":"k","session_crypt_iv":"i","gateway_host":"h"})"},
        {"short key",
         R"({"sid":"s","rest_id":"r","session_crypt_key":"k","session_crypt_iv":"0123456789abcdef","gateway_host":"h"})"},
        {"number for text", R"({"sid":1,"rest_id":"r","session_crypt_key":"k","session_crypt_iv":"i","gateway_host":"h"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new string for each case, so a message left by an earlier one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(standin::Settings::fromJson(c.json, error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(standin::Settings::fromFile("/nonexistent/settings.json", error));
}

TEST(StandinSettings, DefaultPortComesFromALoopbackGateway) {
    struct Case {
        const char* host;
        int port;
    };
    // The argument 1 is the fallback. It comes back for a host that is not loopback, a missing
    // port, a port that is not a number, and 70000, which is above the highest port 65535.
    const Case cases[] = {{"127.0.0.1:47610", 47610}, {"localhost:5000", 5000}, {"game.example.com:443", 1},
                          {"127.0.0.1", 1},           {"127.0.0.1:http", 1},    {"127.0.0.1:70000", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        standin::Settings s;
        s.gatewayHost = c.host;
        EXPECT_EQ(s.defaultPort(1), c.port);
    }
}

TEST_F(AccountOperations, TheFirstNamingIsTutorialStepZeroAndIsRecordedOnce) {
    uid = login("pevo", "namer")["result"].get<std::string>();
    struct Case {
        const char* name;
        Json params;
        int errorCode;
        const char* result;
        // The progress expected in the stored record once the case has run, whether it was
        // accepted or refused.
        int progressAfter;
    };
    // The cases run in order on one player. The refused ones must leave the progress at 0 or the
    // valid name could not be accepted later, and once it is, step 0 is no longer the current
    // step. In the reserved word case param2 and param1 join to 管理員, family name first, although
    // neither part is the whole word. The name that is too long has eleven characters before the
    // family name.
    const Case cases[] = {
        {"a step other than 0", {{"tutorialID", 1}, {"param1", "小美"}, {"param2", "林"}}, -1, "error_wrong_tutorial_id", 0},
        {"an empty family name", {{"tutorialID", 0}, {"param1", "小美"}, {"param2", ""}}, -1, "error_illegal_user_name", 0},
        {"a reserved word across the parts", {{"tutorialID", 0}, {"param1", "員"}, {"param2", "管理"}}, -1,
         "error_illegal_user_name", 0},
        {"a name too long", {{"tutorialID", 0}, {"param1", "一二三四五六七八九十壹"}, {"param2", "林"}}, -1,
         "error_illegal_user_name", 0},
        {"a control character", {{"tutorialID", 0}, {"param1", "小\n美"}, {"param2", "林"}}, -1,
         "error_illegal_user_name", 0},
        {"the name", {{"tutorialID", 0}, {"param1", "小美"}, {"param2", "林"}}, 0, "", 1},
        {"the same step again", {{"tutorialID", 0}, {"param1", "小美"}, {"param2", "林"}}, -1, "error_wrong_tutorial_id", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json answer = call("TutorialComplete", c.params);
        EXPECT_EQ(answer["errorCode"], c.errorCode);
        EXPECT_EQ(answer["result"], c.result);
        if (c.errorCode == 0) {
            const Json user = recordText(answer["UserData"]);
            EXPECT_EQ(user["firstName"], "小美");
            EXPECT_EQ(user["lastName"], "林");
            EXPECT_EQ(user["tutorialProgress"], 1);
        } else if (std::string(c.result) == "error_wrong_tutorial_id") {
            EXPECT_EQ(answer["tutorialProgress"], c.progressAfter) << "the client reads the progress from the refusal";
        }
        // Reads the player again with a separate call, so a refusal that had changed the record
        // anyway would show up.
        EXPECT_EQ(recordText(call("GetUserData")["UserData"])["tutorialProgress"], c.progressAfter);
    }
}

TEST_F(AccountOperations, ARenameChangesOnlyTheNameAndObeysTheSameRule) {
    uid = login("pevo", "renamer")["result"].get<std::string>();
    // The first naming brings the progress to 1, which gives the last check a value that a rename
    // could disturb.
    ASSERT_EQ(call("TutorialComplete", {{"tutorialID", 0}, {"param1", "小美"}, {"param2", "林"}})["errorCode"], 0);
    EXPECT_EQ(call("ChangeUserName", {{"firstName", "GM"}, {"lastName", "王"}})["result"], "error_illegal_user_name");
    const Json renamed = call("ChangeUserName", {{"firstName", "大明"}, {"lastName", "王"}});
    ASSERT_EQ(renamed["errorCode"], 0);
    const Json user = recordText(renamed["UserData"]);
    EXPECT_EQ(user["firstName"], "大明");
    EXPECT_EQ(user["lastName"], "王");
    EXPECT_EQ(user["tutorialProgress"], 1);
}

TEST_F(AccountOperations, TransferAccountBindsANewLoginOnlyForTheHolderOfTheOldOne) {
    const std::string first = login("pevo", "old-login")["result"].get<std::string>();
    const std::string other = login("pevo", "someone-else")["result"].get<std::string>();
    // From here the calls act as the first player, while "someone-else" belongs to the other.
    uid = first;
    // The old token exists but leads to another player, so knowing some valid login is not enough.
    // The next call is refused for its new token, which is already bound to that other player.
    EXPECT_EQ(call("TransferAccount", {{"oldToken", "someone-else"}, {"newToken", "new-login"}})["result"],
              "error_wrong_old_token");
    EXPECT_EQ(call("TransferAccount", {{"oldToken", "old-login"}, {"newToken", "someone-else"}})["result"],
              "error_account_already_linked");
    EXPECT_EQ(call("TransferAccount", {{"oldToken", "old-login"}, {"newToken", ""}})["result"], "error_invalid_param");
    EXPECT_EQ(call("TransferAccount", {{"oldToken", "old-login"}, {"newToken", "new-login"}})["errorCode"], 0);
    // Without a UID in the request, the logins below can find their players by token alone.
    uid.clear();
    EXPECT_EQ(login("pevo", "new-login")["result"], first);
    // The transfer adds a login and keeps the old one, so both tokens now lead to the first
    // player.
    EXPECT_EQ(login("pevo", "old-login")["result"], first);
    EXPECT_EQ(login("pevo", "someone-else")["result"], other);
}

TEST_F(AccountOperations, HomeDataHouseAdsAndContactMessages) {
    uid = login("pevo", "home")["result"].get<std::string>();
    const Json home = call("EnterMyPage");
    ASSERT_EQ(home["errorCode"], 0);
    EXPECT_EQ(keysOf(home["MyPageData"]),
              (std::set<std::string>{"presentBoxCount", "missionCount", "notifyQueue", "bannerList", "marqueeList"}));
    EXPECT_FALSE(home.contains("HuntData")) << "no event runs on the stand-in";

    // A known advertisement key is accepted and an unknown one refused for the same player.
    EXPECT_EQ(call("WatchPevoAD", {{"adKey", "ticket_gacha"}})["errorCode"], 0);
    EXPECT_EQ(call("WatchPevoAD", {{"adKey", "free_coins"}})["result"], "error_invalid_param");

    const Json contact = {{"account", "A1"}, {"title", "bug"}, {"message", "卡住了"}, {"email", "a@b.invalid"},
                          {"phone", "886-912345678"}};
    EXPECT_EQ(call("CustomerSupport", contact)["errorCode"], 0);
    // A copy that differs only in its empty message, so that field alone causes the refusal.
    Json empty = contact;
    empty["message"] = "";
    EXPECT_EQ(call("CustomerSupport", empty)["result"], "error_invalid_param");
    // The lambda returns the messages by value, so the checks use a copy after withPlayers has
    // ended. A count of 1 shows that the refused message was not stored.
    const Json kept = server->withPlayers([&](standin::PlayerStore& p) { return p.find(uid)->supportMessages; });
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["message"], "卡住了");

    // The operations are called without their other parameters. Each must still answer that the
    // user is not found, so the player is looked up before the parameters are judged.
    uid = "U0";
    for (const char* op : {"EnterMyPage", "WatchPevoAD", "CustomerSupport", "TransferAccount", "ChangeUserName",
                           "TutorialComplete"}) {
        SCOPED_TRACE(op);
        EXPECT_EQ(call(op)["result"], "error_user_not_found");
    }
}

namespace {

// A stand-in keeping its players in a data folder, started and stopped at will.
struct StoredStandin {
    testing_support::TempDir dir;
    const standin::Settings settings = testSettings();
    std::unique_ptr<StandinServer> server;
    std::unique_ptr<ProtocolClient> client;
    ClientSession session;
    // Keeps rising across restarts and also serves as the seed. In the restart test the first
    // server gets seed 1 and the second seed 5, so an equal UID cannot come from a repeated random
    // sequence.
    int64_t token = 1;

    fs::path file() const { return dir.path() / StandinServer::kPlayerFile; }

    // Can be called again after stop on the same folder. It returns false when the server does not
    // start or no session is made, so callers have to check it before using client or session.
    bool start() {
        StandinServer::Options options;
        options.seed = uint64_t(token);
        options.dataDir = dir.path();
        server = std::make_unique<StandinServer>(settings, options);
        const auto bound = server->start();
        if (!bound) return false;
        client = std::make_unique<ProtocolClient>(*bound, settings);
        auto s = client->createSession(token++);
        if (!s) return false;
        session = *s;
        return true;
    }
    void stop() {
        client.reset();
        server.reset();
    }
    // Unlike the fixture's call, this adds no UID and records no failure: the caller passes the
    // UID, and a failed transport gives a null Json.
    Json call(const std::string& operation, Json params) {
        params["token"] = token++;
        return client->call(session, operation, params).value_or(Json());
    }
    Json login(const std::string& loginToken) {
        return call("Login", {{"loginType", "pevo"}, {"loginToken", loginToken}, {"deviceType", "Android"},
                              {"deviceToken", ""}});
    }
};

}  // namespace

TEST(PlayerStoreFile, APlayerComesBackAfterTheStandinRestarts) {
    StoredStandin s;
    ASSERT_TRUE(s.start());
    // Starting alone writes nothing; the file is expected only after a player has been changed.
    EXPECT_FALSE(fs::exists(s.file())) << "nothing changed yet";
    const std::string uid = s.login("device-session")["result"].get<std::string>();
    ASSERT_EQ(s.call("TutorialComplete", {{"UID", uid}, {"tutorialID", 0}, {"param1", "小美"}, {"param2", "林"}})["errorCode"], 0);
    s.call("SetFlag", {{"UID", uid}, {"flag", "pevo_tutorial"}});
    // The first server is gone before the file is examined, so the second can learn of the player
    // only from the folder.
    s.stop();

    ASSERT_TRUE(fs::exists(s.file()));
    for (const auto& e : fs::directory_iterator(s.dir.path()))
        EXPECT_EQ(e.path().filename(), StandinServer::kPlayerFile) << "no temporary file is left behind";

    ASSERT_TRUE(s.start());
    const Json again = s.login("device-session");
    EXPECT_EQ(again["result"], uid) << "the same account, not a new player";
    EXPECT_EQ(again["FlagData"], Json::array({"pevo_tutorial"}));
    const Json user = Json::parse(again["UserData"].get<std::string>());
    EXPECT_EQ(user["tutorialProgress"], 1);
    EXPECT_EQ(user["lastName"], "林");
    // A count of 1 shows that the login after the restart found the loaded player and added none.
    EXPECT_EQ(s.server->withPlayers([](standin::PlayerStore& p) { return p.size(); }), 1u);
}

TEST(PlayerStoreFile, ADamagedStoreIsKeptAsideAndTheStandinStartsEmpty) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text fails at a different depth: broken syntax, a version other than 1, text where
    // flags belongs, and a login naming U9 while the list of players is empty.
    const Case cases[] = {
        {"not JSON", "{\"version\": 1, \"players\": ["},
        {"another version", R"({"version": 2, "players": [], "logins": []})"},
        {"a field of the wrong type", R"({"version": 1, "players": [{"uid": "U1", "userData": {}, "flags": "x"}], "logins": []})"},
        {"a login of nobody", R"({"version": 1, "players": [], "logins": [["pevo", "t", "U9"]]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoredStandin s;
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before the server starts.
        std::ofstream(s.file()) << c.text;
        ASSERT_TRUE(s.start());
        // A damaged store is dropped as a whole. The third case does name a player U1, and still
        // none may be loaded.
        EXPECT_EQ(s.server->withPlayers([](standin::PlayerStore& p) { return p.size(); }), 0u);
        const fs::path aside = s.file().string() + standin::PlayerStore::kDamagedSuffix;
        ASSERT_TRUE(fs::exists(aside));
        std::ifstream in(aside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text) << "kept as it was";
        // A login creates a player, and that change makes the server write a new file under the
        // usual name, while the damaged one keeps its suffix.
        s.login("after");
        EXPECT_TRUE(fs::exists(s.file())) << "a new store is written beside it";
        s.stop();
    }
}
