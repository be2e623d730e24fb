#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "server/ServerAPIManager.h"
#include "server/ServerOperations.h"
#include "server/ServerResCache.h"
#include "tests/server/ServerWorld.h"

using server_test::Json;
using server_test::LogCapture;
using server_test::ServerWorld;

namespace {

// An absent text and the literal text "null" come out the same here, so scripted results should
// avoid the word "null".
std::string text(const std::optional<std::string>& t) { return t ? *t : "null"; }

// Returns dumped JSON text rather than an object, because the UserData block travels as a string
// that holds the record. Passing the object itself makes the whole answer fail, as one row of
// AnAnswerThatFailsLeavesTheCacheExactlyAsItWas checks.
std::string userDataText(const std::string& uid) { return Json{{"UID", uid}, {"tutorialProgress", 1}}.dump(); }

// Answers an operation with the given inner answer every time.
void script(standin::StandinServer& server, const std::string& op, Json answer) {
    // The handler keeps its own copy of the answer, since it is called long after this function
    // has returned. Scripting the same operation again replaces the earlier answer, and tests with
    // a good run followed by a bad one depend on that.
    server.registerOperation(op, [answer](standin::OperationCall&) { return answer; });
}

// Takes the blocks by value, so a table row can be reused for several outcomes without being
// changed. An empty object gives an answer with just errorCode and result.
Json withBlocks(Json blocks, int errorCode, const std::string& result) {
    blocks["errorCode"] = errorCode;
    blocks["result"] = result;
    return blocks;
}

// A complete GetUserData answer. Tests spoil or replace single blocks of it, so the rest must stay
// valid or a failure would have more than one cause. The uid is the marker that tells which answer
// reached the cache, "before" or "written".
Json userDataBlocks(const std::string& uid) {
    return {{"UserData", userDataText(uid)},
            {"MotedoData", {{"motedo", 12}}},
            {"ItemData", Json::array({{{"itemID", 1}, {"count", 2}}})},
            {"SeriesRecords", Json::array({{{"seriesID", 100}, {"currentEpisodeID", 1}}})},
            {"EpisodeRecords", Json::array({{{"seriesID", 100}, {"episodeID", 1}, {"cleared", true}}})},
            {"FreeCoin", Json::array({{{"total", 10}, {"remain", 4}, {"endTime", "2030-01-01 00:00:00"}}})}};
}

// The calls an operation's callback received, written as text.
struct Calls {
    // Kept in order of arrival, so a test can check the number of calls as well as their
    // arguments; a callback that runs twice shows up as a second entry.
    std::vector<std::string> got;
    // The callbacks made here capture a pointer to this object, so it must not be moved or
    // destroyed while a run that could still call back is being pumped.
    ServerAPIManager::Callback plain() {
        return [this] { got.push_back("()"); };
    }
    // Writes "(null)" for a call without a text, which keeps it distinct from the "()" of a plain
    // callback and from no call at all.
    ServerAPIManager::TextCallback textCb() {
        return [this](std::optional<std::string> t) { got.push_back("(" + text(t) + ")"); };
    }
    // The result comes first and the error second: a win reads "(r-ok,null)", a refusal
    // "(null,error_x)".
    ServerAPIManager::DrawCallback draw() {
        return [this](std::optional<std::string> r, std::optional<std::string> e) {
            got.push_back("(" + text(r) + "," + text(e) + ")");
        };
    }
};

// The null check matters because the record is absent until some answer has been written. Only
// answers built with the uid "written" make this true, so a record seeded by a test does not
// count.
bool userWritten() {
    const auto& u = ServerResCache::UserData();
    return u && u->UID == "written";
}

}  // namespace

// What every callback group gets for each kind of outcome.
TEST(Operations, EachGroupCallsBackOrRaisesTheDialogAsItsTableSays) {
    // The values index situationNames through int(s), so both must keep the same order.
    enum class Situation { Success, Refusal, Trouble, TransportFailure, Maintenance };
    struct Case {
        const char* name;
        const char* posted;
        // Starts the operation with the kind of callback its group takes; the Calls object turns
        // the different signatures into comparable text.
        std::function<void(ServerAPIManager&, Calls&)> start;
        Json blocks;
        // Tells whether the answer's blocks reached the cache. Left null where the answer has no
        // blocks, and the cache check is then skipped.
        std::function<bool()> written;
        const char* onSuccess;
        const char* onRefusal;  // "dialog", "nothing" or the callback's text
        // Turns the dialog into "nothing" for trouble and transport failures. It has no say over
        // refusals, which go by onRefusal alone.
        bool silent;
    };
    // One operation stands for each callback group. The groups differ mostly in how they treat a
    // refusal: the check point calls back just as after a success, login raises the dialog
    // although it takes a text, and the login bonus hands the refusal text to its callback.
    const Case cases[] = {
        {"plain", "GetUserData", [](ServerAPIManager& m, Calls& c) { m.GetUserData(c.plain()); },
         userDataBlocks("written"), userWritten, "()", "dialog", false},
        {"check point", "StoryCheckPoint",
         [](ServerAPIManager& m, Calls& c) { m.StoryCheckPoint(10000101, "L1", 2, c.plain()); }, Json::object(), nullptr,
         "()", "()", false},
        {"refusable", "ChangeUserName",
         [](ServerAPIManager& m, Calls& c) { m.ChangeUserName("真", "白", c.textCb()); },
         {{"UserData", userDataText("written")}}, userWritten, "(null)", "(error_x)", false},
        {"login bonus", "ReceiveLoginBonus", [](ServerAPIManager& m, Calls& c) { m.ReceiveLoginBonus(false, c.textCb()); },
         {{"UserData", userDataText("written")}, {"LoginBonusList", Json::array()}}, userWritten, "(r-ok)",
         "(error_x)", false},
        {"login", "Login", [](ServerAPIManager& m, Calls& c) { m.Login("guest", "id-1", c.textCb()); },
         {{"UserData", userDataText("written")}, {"FlagData", Json::array({"f"})}}, userWritten, "(r-ok)", "dialog",
         false},
        {"draw", "StartAdsGachaForTicket", [](ServerAPIManager& m, Calls& c) { m.StartAdsGachaForTicket(c.draw()); },
         {{"UserData", userDataText("written")}}, userWritten, "(r-ok,null)", "(null,error_x)", false},
        {"silent", "SetFlag", [](ServerAPIManager& m, Calls& c) { m.SetFlag("f", c.plain()); },
         {{"flagSaved", "f"}}, [] { return !ServerResCache::FlagData().empty(); }, "()", "nothing", true},
    };
    const Situation situations[] = {Situation::Success, Situation::Refusal, Situation::Trouble,
                                    Situation::TransportFailure, Situation::Maintenance};
    // Same order as Situation: TransportFailure is 3 and picks "transport failure".
    const char* situationNames[] = {"errorCode 0", "errorCode -1", "errorCode 1", "transport failure", "maintenance"};

    for (const Case& c : cases) {
        for (const Situation s : situations) {
            SCOPED_TRACE(std::string(c.name) + ", " + situationNames[int(s)]);
            // A new world for each pair of row and situation, so that dialog counts start at zero
            // and the cache starts empty. Sharing one would let an earlier success satisfy a later
            // written check.
            ServerWorld w;
            // Success gives 0, Refusal -1, the rest 1. For a transport failure or maintenance the
            // scripted code hardly matters, since the request is turned away before this answer
            // counts.
            const int code = s == Situation::Success ? 0 : s == Situation::Refusal ? -1 : 1;
            script(*w.server, c.posted,
                   withBlocks(c.blocks, code, s == Situation::Success ? "r-ok" : code < 0 ? "error_x" : "error_t"));
            // One failure is enough, because nobody presses OK here and so no second request
            // follows.
            if (s == Situation::TransportFailure) w.server->failWithHttpError(1);
            if (s == Situation::Maintenance) w.server->setMaintenance("維護");

            Calls calls;
            c.start(*ServerAPIManager::GetInstance(), calls);
            // Waits for the routines to end rather than for a callback, since several outcomes
            // never call back. This also shows that a failed run is not a suspended routine: it
            // has ended and is merely remembered for a retry.
            ASSERT_TRUE(w.pumpUntil([&] { return w.engine().runningRoutineCount() == 0; }));

            std::string expected;
            if (s == Situation::Success) {
                expected = c.onSuccess;
            } else if (s == Situation::Refusal) {
                expected = c.onRefusal;
            } else {
                // Maintenance never raises the connection dialog, whatever the group. For example,
                // "plain" with a transport failure expects "dialog", "silent" with the same
                // failure expects "nothing", and both expect "nothing" under maintenance.
                expected = c.silent || s == Situation::Maintenance ? "nothing" : "dialog";
            }
            if (expected == "dialog") {
                EXPECT_EQ(w.dialogs.connectionShows, 1);
                EXPECT_EQ(w.dialogs.connectionText, "連線失敗，請確定網路環境正常並按OK重試");
                // While the dialog is open the operation counts as unfinished, so its caller must
                // not hear of it yet.
                EXPECT_THAT(calls.got, testing::IsEmpty());
            } else if (expected == "nothing") {
                EXPECT_EQ(w.dialogs.connectionShows, 0);
                EXPECT_THAT(calls.got, testing::IsEmpty());
            } else {
                EXPECT_EQ(w.dialogs.connectionShows, 0);
                EXPECT_THAT(calls.got, testing::ElementsAre(expected));
            }
            // Counted apart from the connection dialog, so that maintenance can expect "nothing"
            // above and still be seen to raise its own dialog once.
            EXPECT_EQ(w.dialogs.maintenanceShows, s == Situation::Maintenance ? 1 : 0);
            if (c.written) {
                // The refusal and trouble answers carry the very same blocks as the success, so a
                // false here proves that the blocks were present and ignored.
                EXPECT_EQ(c.written(), s == Situation::Success);
            }
        }
    }
}

TEST(Operations, TheDialogsOkRepeatsTheWholeOperationUntilOneRunCompletes) {
    ServerWorld w;
    // A by-value capture is const inside the handler, so the count sits behind a shared pointer to
    // let each request raise it.
    auto runs = std::make_shared<std::atomic<int>>(0);
    w.server->registerOperation("GetUserData", [runs](standin::OperationCall&) {
        // Runs 1 to 3 are refused and run 4 succeeds. GetUserData takes a plain callback, which
        // has no way to pass on a refusal, so each refusal raises the dialog.
        return ++*runs <= 3 ? standin::answer::refusal("error_busy") : withBlocks(userDataBlocks("written"), 0, "");
    });
    Calls calls;
    ServerAPIManager::GetInstance()->GetUserData(calls.plain());
    for (int press = 1; press <= 3; ++press) {
        // The count of dialogs equals the number of failed runs so far. Waiting for it before
        // pressing makes sure that the run to be repeated has really failed.
        ASSERT_TRUE(w.pumpUntil([&] { return w.dialogs.connectionShows == press; })) << press;
        EXPECT_THAT(calls.got, testing::IsEmpty());
        w.dialogs.pressOk();
    }
    ASSERT_TRUE(w.pumpUntil([&] { return !calls.got.empty(); }));
    // The condition can never hold, so this pumps on for the whole limit and gives an unwanted
    // second callback the chance to appear before the calls are counted.
    w.pumpUntil([] { return false; }, 20);
    EXPECT_THAT(calls.got, testing::ElementsAre("()"));
    EXPECT_TRUE(userWritten());
    std::set<int64_t> tokens;
    // Requests without a token all count as 0 and collapse into one entry, so four distinct values
    // prove that the three refused runs and the last one each sent their own token.
    for (const auto& r : w.requestsOf("GetUserData")) tokens.insert(r.token.value_or(0));
    EXPECT_EQ(tokens.size(), 4u) << "every repetition is a new run with a new token";
}

TEST(Operations, TwoRunsFailingUnderOneOpenDialogAreBothRepeatedByItsOk) {
    ServerWorld w;
    // Both handlers share this switch with the test, so one assignment later heals the two
    // operations together.
    auto failing = std::make_shared<std::atomic<bool>>(true);
    w.server->registerOperation("GetUserData", [failing](standin::OperationCall&) {
        return *failing ? standin::answer::trouble("error_t") : withBlocks(userDataBlocks("written"), 0, "");
    });
    w.server->registerOperation("EnterMyPage", [failing](standin::OperationCall&) {
        return *failing ? standin::answer::trouble("error_t")
                        : withBlocks({{"MyPageData", {{"presentBoxCount", 3}}}}, 0, "");
    });
    // Separate records, so that one operation calling back twice cannot pass for both calling back
    // once.
    Calls user, page;
    ServerAPIManager::GetInstance()->GetUserData(user.plain());
    ServerAPIManager::GetInstance()->EnterMyPage(page.plain());
    // The failure hook runs once for each failed run, even if a dialog is already open, hence 2
    // shows for what the player sees as one dialog.
    ASSERT_TRUE(w.pumpUntil([&] { return w.dialogs.connectionShows == 2; }));
    EXPECT_EQ(ServerAPIManager::GetInstance()->FailedOperationCount(), 2u);

    *failing = false;
    // A single press must repeat the whole list of failed runs. If it took only the first, the
    // other callback would never come and the next wait would fail.
    w.dialogs.pressOk();
    ASSERT_TRUE(w.pumpUntil([&] { return !user.got.empty() && !page.got.empty(); }));
    // Still 2, so neither repeated run failed again, and the list of failed operations is empty
    // afterwards.
    EXPECT_EQ(w.dialogs.connectionShows, 2);
    EXPECT_EQ(ServerResCache::MyPageData()->presentBoxCount, 3);
    EXPECT_EQ(ServerAPIManager::GetInstance()->FailedOperationCount(), 0u);
}

TEST(Operations, WithoutADialogHookAFailedRunWaitsUntilItIsRetried) {
    ServerWorld w;
    // An empty function removes the hook. No dialog can then offer a retry, and the failed run
    // must be kept until someone asks for it rather than dropped.
    ServerUiHooks::SetConnectionFailureHook({});
    ServerUiHooks::SetMaintenanceHook({});
    w.server->failWithHttpError(1);
    // The scripted answer is good from the start; the one HTTP failure is used up by the first
    // request, so the repeat gets through to it.
    script(*w.server, "GetUserData", withBlocks(userDataBlocks("written"), 0, ""));
    Calls calls;
    ServerAPIManager::GetInstance()->GetUserData(calls.plain());
    ASSERT_TRUE(w.pumpUntil([] { return ServerAPIManager::GetInstance()->FailedOperationCount() == 1; }));
    // The callback stays silent after the failure. Without a dialog the caller has no sign of it
    // but FailedOperationCount.
    EXPECT_THAT(calls.got, testing::IsEmpty());

    ServerAPIManager::GetInstance()->RetryFailedOperations();
    ASSERT_TRUE(w.pumpUntil([&] { return !calls.got.empty(); }));
    EXPECT_TRUE(userWritten());
}

TEST(Operations, MaintenanceWithoutHooksEndsTheRunWithoutAnswer) {
    ServerWorld w;
    ServerUiHooks::SetConnectionFailureHook({});
    ServerUiHooks::SetMaintenanceHook({});
    w.server->setMaintenance("維護");
    Calls calls;
    ServerAPIManager::GetInstance()->GetUserData(calls.plain());
    // Checks that something does not happen, so there is no event to wait for and the pump has to
    // use up its limit.
    w.pumpUntil([] { return false; }, 200);
    EXPECT_THAT(calls.got, testing::IsEmpty());
    // Unlike a transport failure, maintenance does not put the run on the failed list, so
    // RetryFailedOperations would find nothing to repeat.
    EXPECT_EQ(ServerAPIManager::GetInstance()->FailedOperationCount(), 0u);
    EXPECT_EQ(w.engine().runningRoutineCount(), 0u);
}

// A run that fails anywhere in its answer writes nothing at all.
TEST(Operations, AnAnswerThatFailsLeavesTheCacheExactlyAsItWas) {
    struct Case {
        const char* name;
        // Damages a complete and valid answer in place, so the one change is the sole reason for
        // the failure.
        std::function<void(Json&)> spoil;
    };
    // The first row leaves UserData and the other blocks valid and breaks only a number inside
    // FreeCoin; code that wrote blocks while reading would have replaced the player by then. In
    // the last row, 1 << 33 cut down to 32 bits would be 0, so a narrowing read would take the
    // answer for a success.
    const Case cases[] = {
        {"a later block of the wrong type", [](Json& a) { a["FreeCoin"][0]["remain"] = "4"; }},
        {"a required block missing", [](Json& a) { a.erase("EpisodeRecords"); }},
        {"a record-text block given as an object", [](Json& a) { a["UserData"] = Json{{"UID", "written"}}; }},
        {"a required record null", [](Json& a) { a["MotedoData"] = nullptr; }},
        {"a record text that is not JSON", [](Json& a) { a["UserData"] = "{\"UID\":"; }},
        {"an errorCode that is text", [](Json& a) { a["errorCode"] = "0"; }},
        {"an errorCode beyond 32 bits", [](Json& a) { a["errorCode"] = int64_t(1) << 33; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerWorld w;
        // A good run first, so there are cached records that a half-applied answer could
        // overwrite.
        script(*w.server, "GetUserData", withBlocks(userDataBlocks("before"), 0, ""));
        Calls first;
        ServerAPIManager::GetInstance()->GetUserData(first.plain());
        ASSERT_TRUE(w.pumpUntil([&] { return !first.got.empty(); }));
        // These are copies of the shared pointers, so the comparisons further down test identity.
        // A new record with the same contents would fail them too.
        const auto user = ServerResCache::UserData();
        const auto items = ServerResCache::ItemData();
        const auto series = ServerResCache::StorySeriesRecords();
        const auto coins = ServerResCache::FreeCoinData().size();

        Json spoiled = withBlocks(userDataBlocks("written"), 0, "");
        // The spoiled answer has errorCode 0 in the rows that damage a block, so the failure must
        // come from reading the blocks and not from the server's verdict.
        c.spoil(spoiled);
        script(*w.server, "GetUserData", spoiled);
        Calls second;
        ServerAPIManager::GetInstance()->GetUserData(second.plain());
        // An answer that cannot be read is handled like trouble: the dialog opens and the callback
        // waits.
        ASSERT_TRUE(w.pumpUntil([&] { return w.dialogs.connectionShows == 1; }));
        EXPECT_THAT(second.got, testing::IsEmpty());
        EXPECT_EQ(ServerResCache::UserData(), user);
        EXPECT_EQ(ServerResCache::UserData()->UID, "before");
        EXPECT_EQ(ServerResCache::ItemData(), items);
        EXPECT_EQ(ServerResCache::StorySeriesRecords(), series);
        EXPECT_EQ(ServerResCache::FreeCoinData().size(), coins);
    }
}

// Calls ReadAnswer directly on raw text, without a server or an engine, so answers that are not
// even JSON can be tried.
TEST(Operations, AnInnerAnswerWithoutAnObjectOrErrorCodeIsNotValid) {
    using Outcome = server_op::AnswerReading::Outcome;
    struct Case {
        const char* name;
        std::string answer;
        Outcome outcome;
    };
    // A negative code is a refusal and must bring its text, since callers tell refusals apart by
    // it; a positive code such as 3 is trouble and needs none. The code 0.5 must be rejected,
    // because cutting it to 0 would make it a success. The success row's "{}" is a valid record
    // text, as missing keys keep their defaults.
    const Case cases[] = {
        {"empty", "", Outcome::Unreadable},
        {"not JSON", "{\"errorCode\":", Outcome::Unreadable},
        {"an array", "[0]", Outcome::Unreadable},
        {"no errorCode", R"({"result":"x"})", Outcome::Unreadable},
        {"a fractional errorCode", R"({"errorCode":0.5})", Outcome::Unreadable},
        {"a refusal without its text", R"({"errorCode":-1})", Outcome::Unreadable},
        {"a refusal", R"({"errorCode":-1,"result":"error_no_enough_coin"})", Outcome::Refusal},
        {"trouble", R"({"errorCode":3})", Outcome::Trouble},
        {"success", R"({"errorCode":0,"UserData":"{}"})", Outcome::Success},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The operation's real description is used, so its own list of blocks decides what the
        // success row must contain.
        const auto r = server_op::ReadAnswer(*server_op::ops::ChangeUserName(), c.answer);
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome != Outcome::Success) {
            EXPECT_THAT(r.writes, testing::IsEmpty());
        }
    }
}

TEST(Operations, GetClientInfoJudgesTheErrorCodeBeforeReadingTheResultAsItsRecord) {
    ServerWorld w;
    // In a successful answer to this operation the result holds the client info. Here it is the
    // refusal text, which would fail to decode if it were read before the errorCode.
    script(*w.server, "GetClientInfo", standin::answer::refusal("error_x"));
    LogCapture log;
    Calls calls;
    ServerAPIManager::GetInstance()->GetClientInfo(calls.plain());
    ASSERT_TRUE(w.pumpUntil([&] { return w.dialogs.connectionShows == 1; }));
    // The dialog looks the same for a refusal and for an unreadable answer, so the log is the
    // place that shows which of the two was found.
    EXPECT_TRUE(log.contains("RESTCall ERROR error_x"));
    EXPECT_FALSE(log.contains("not valid"));
    EXPECT_THAT(calls.got, testing::IsEmpty());
    EXPECT_FALSE(ServerResCache::ClientInfo());
}

TEST(Operations, GetClientInfoKeepsTheOffsetBetweenTheDeviceAndServerClocks) {
    ServerWorld w;
    // The device clock runs 60 s ahead of the server's.
    const int64_t serverTicks = deviceUtcMillisNow() - 60000;
    w.server->setClientInfoField("cdn_url", "http://127.0.0.1:9/cdn");
    w.server->registerOperation("GetClientInfo", [serverTicks](standin::OperationCall& call) {
        Json info = call.clientInfo;
        info["timeTicks"] = serverTicks;
        return standin::answer::success(Json::object(), info);
    });
    // 0 stands for "not called yet"; the clock is read inside the callback, right after the offset
    // has been stored.
    int64_t utcAtCallback = 0;
    ServerAPIManager::GetInstance()->GetClientInfo([&] { utcAtCallback = deviceUtcMillisNow(); });
    ASSERT_TRUE(w.pumpUntil([&] { return utcAtCallback != 0; }));
    const auto info = ServerResCache::ClientInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->cdn_url, "http://127.0.0.1:9/cdn");
    EXPECT_EQ(info->ad_admob_ios_appeal_time_bonus, "standin-ad_admob_ios_appeal_time_bonus");
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(info->diffTimeWithServer).count(),
              utcAtCallback - serverTicks);
    // At least 60 s rather than exactly, because the device clock can move on between the choice
    // of serverTicks and the arrival of the answer.
    EXPECT_GE(info->diffTimeWithServer, std::chrono::seconds(60));
    const eng::LocalTime local = w.harness.wallClock().now();
    // The server time must come from the game's wall clock and the stored offset. With an offset
    // of 60 s, a local 12:01:00 gives 12:00:00.
    EXPECT_EQ(info->GetServerTime().ms,
              local.ms - std::chrono::duration_cast<std::chrono::milliseconds>(info->diffTimeWithServer).count());
}

TEST(Operations, LoginStoresThePlayerAndFlagsAndPassesTheAccountText) {
    struct Case {
        const char* name;
        Json flags;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"flags", Json::array({"a", "b"}), {"a", "b"}},
        {"an empty list", Json::array(), {}},
        {"null", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerWorld w;
        // Seeded with a flag that no answer contains, so that null and an empty list can be told
        // from a list that was simply never written.
        ServerResCache::FlagData() = {"old"};
        // The login sends whatever this hook returns as deviceToken; the expected parameters below
        // contain "push-1" for that reason.
        ServerUiHooks::SetPushTokenHook([] { return std::string("push-1"); });
        script(*w.server, "Login",
               withBlocks({{"UserData", userDataText("written")}, {"FlagData", c.flags}}, 0, "account-9"));
        Calls calls;
        ServerAPIManager::GetInstance()->Login("pevo", "login-7", calls.textCb());
        ASSERT_TRUE(w.pumpUntil([&] { return !calls.got.empty(); }));
        EXPECT_THAT(calls.got, testing::ElementsAre("(account-9)"));
        EXPECT_EQ(ServerResCache::FlagData(), c.expected);
        EXPECT_TRUE(userWritten());
        const auto sent = w.requestsOf("Login");
        ASSERT_EQ(sent.size(), 1u);
        // Compared as text up to the token, which differs for each run. This fixes the order of
        // the parameters as well as their values.
        EXPECT_THAT(w.paramText(sent[0]),
                    testing::StartsWith(
                        R"({"loginType":"pevo","loginToken":"login-7","deviceType":"Android","deviceToken":"push-1","token":)"));
    }
}

TEST(Operations, SetFlagAppendsTheServersFlagOnceAndFailsSilently) {
    ServerWorld w;
    ServerAPIManager::GetInstance()->SetFlag("tutorial_gift1");
    ServerAPIManager::GetInstance()->SetFlag("tutorial_gift1");
    // Waits for two requests as well as for the end of the routines. No callback was given and a
    // silent operation raises no dialog, so these are the signs that both runs are over.
    w.pumpUntil([&] { return w.requestsOf("SetFlag").size() == 2 && w.engine().runningRoutineCount() == 0; });
    // The stand-in knows no player yet, so both are refused and nothing is written.
    EXPECT_THAT(ServerResCache::FlagData(), testing::IsEmpty());

    // From here on the answer names the saved flag itself, and the client stores that text rather
    // than its own argument.
    script(*w.server, "SetFlag", withBlocks({{"flagSaved", "tutorial_gift1"}}, 0, ""));
    Calls calls;
    ServerAPIManager::GetInstance()->SetFlag("tutorial_gift1", calls.plain());
    ServerAPIManager::GetInstance()->SetFlag("tutorial_gift1", calls.plain());
    // Both runs call back, although the second finds its flag already in the list and adds
    // nothing.
    ASSERT_TRUE(w.pumpUntil([&] { return calls.got.size() == 2; }));
    EXPECT_THAT(ServerResCache::FlagData(), testing::ElementsAre("tutorial_gift1"));
    const auto sent = w.requestsOf("SetFlag");
    EXPECT_THAT(w.paramText(sent.back()), testing::StartsWith(R"({"flag":"tutorial_gift1","token":)"));

    // More failures than the single request needs. SetFlag is silent, so the run just ends: no
    // dialog, and no third callback.
    w.server->failWithHttpError(5);
    ServerAPIManager::GetInstance()->SetFlag("x", calls.plain());
    w.pumpUntil([&] { return w.engine().runningRoutineCount() == 0; });
    EXPECT_EQ(calls.got.size(), 2u);
    EXPECT_EQ(w.dialogs.connectionShows, 0);
}

TEST(Operations, GetUserDataKeepsTheFreeCoinsWhenNoneDecode) {
    struct Case {
        const char* name;
        Json freeCoin;
        size_t expected;
    };
    // The seeded list has one batch and the answers give null, none or two, so the three results
    // have different sizes and the size alone tells which rule applied. Null counts as "nothing
    // decoded", while an empty array is a real value.
    const Case cases[] = {
        {"null keeps the old list", nullptr, 1},
        {"an empty array empties it", Json::array(), 0},
        {"a list replaces it", Json::array({{{"remain", 1}}, {{"remain", 2}}}), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerWorld w;
        // Seeded after the world is made, since a new world starts with an empty cache.
        ServerResCache::FreeCoinData() = {FreeCoinData{5, 5, {}}};
        Json answer = withBlocks(userDataBlocks("written"), 0, "");
        answer["FreeCoin"] = c.freeCoin;
        script(*w.server, "GetUserData", answer);
        Calls calls;
        ServerAPIManager::GetInstance()->GetUserData(calls.plain());
        ASSERT_TRUE(w.pumpUntil([&] { return !calls.got.empty(); }));
        EXPECT_EQ(ServerResCache::FreeCoinData().size(), c.expected);
    }
}

TEST(Operations, GetUserDataReplacesTheRecordsAFreshRecordForAScreenThatKeptTheOld) {
    ServerWorld w;
    script(*w.server, "GetUserData", withBlocks(userDataBlocks("written"), 0, ""));
    ServerResCache::UserData() = std::make_shared<ResGetUserData>();
    // The answer does not mention commonStamina, so a new record shows the default 0. If the
    // client decoded into the old record instead, the missing key would leave 99 standing.
    ServerResCache::UserData()->commonStamina = 99;
    // Holds the old record the way a screen would. The write has to put a new record in the slot,
    // or the screen's values would change under it.
    const auto kept = ServerResCache::UserData();
    Calls calls;
    ServerAPIManager::GetInstance()->GetUserData(calls.plain());
    ASSERT_TRUE(w.pumpUntil([&] { return !calls.got.empty(); }));
    EXPECT_EQ(ServerResCache::UserData()->commonStamina, 0) << "the server's value again";
    EXPECT_EQ(kept->commonStamina, 99);
    EXPECT_EQ(ServerResCache::MotedoData()->motedo, 12);
    EXPECT_EQ(ServerResCache::ItemData()->GetItemCount(1), 2);
    EXPECT_TRUE(ServerResCache::StorySeriesRecords()->GetSeriesRecord(100));
    EXPECT_TRUE(ServerResCache::StoryEpisodeRecords()->GetEpisodeRecord(100, 1)->cleared);
}

TEST(Operations, EnterMyPageClearsTheHuntEventWhenTheAnswerHasNone) {
    ServerWorld w;
    // Seeded so that the missing block has something to clear. For this block absence is a message
    // of its own, unlike most others, where it leaves the slot alone or fails the answer.
    ServerResCache::HuntData() = std::make_shared<ResGetHuntData>();
    script(*w.server, "EnterMyPage", withBlocks({{"MyPageData", {{"missionCount", 2}}}}, 0, ""));
    Calls calls;
    ServerAPIManager::GetInstance()->EnterMyPage(calls.plain());
    ASSERT_TRUE(w.pumpUntil([&] { return !calls.got.empty(); }));
    EXPECT_FALSE(ServerResCache::HuntData());
    EXPECT_EQ(ServerResCache::MyPageData()->missionCount, 2);
}

TEST(Operations, TutorialCompleteRefusedStillTakesTheServersProgressBeforeTheCallback) {
    ServerWorld w;
    ServerResCache::UserData() = std::make_shared<ResGetUserData>();
    Json refusal = standin::answer::refusal("error_wrong_tutorial_id");
    // Sent next to errorCode and result. This operation takes the number even from a refusal, so
    // that a client whose progress is out of step gets back in line.
    refusal["tutorialProgress"] = 2;
    script(*w.server, "TutorialComplete", refusal);
    // -1 cannot be mistaken for the record's default 0 or for the server's 2.
    int progressAtCallback = -1;
    std::optional<std::string> got;
    ServerAPIManager::GetInstance()->TutorialComplete(0, "真", "白", [&](std::optional<std::string> t) {
        // Read inside the callback and not after it, because the caller may act on the progress at
        // once; a write that came later would still look right at the end of the test.
        progressAtCallback = ServerResCache::UserData()->tutorialProgress;
        got = t;
    });
    ASSERT_TRUE(w.pumpUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, "error_wrong_tutorial_id");
    EXPECT_EQ(progressAtCallback, 2);
}

TEST(Operations, ALoginBonusAlreadyReceivedRefreshesThePlayerAndCalendar) {
    ServerWorld w;
    ServerResCache::MyPageData() = std::make_shared<ResEnterMyPageData>();
    // 4 is the client's own value, so the 9 in the refusal would show if it were stored.
    ServerResCache::MyPageData()->presentBoxCount = 4;
    // The writes depend on this refusal text: a refusal with "error_x" leaves the cache alone even
    // when it brings a UserData block.
    Json refusal = standin::answer::refusal("error_login_bonus_already_received");
    refusal["UserData"] = userDataText("written");
    refusal["LoginBonusList"] = Json::array({{{"day", 1}, {"reward_type", "coin"}, {"reward_quantity", 5}}});
    refusal["presentBoxCount"] = 9;
    script(*w.server, "ReceiveLoginBonus", refusal);
    Calls calls;
    ServerAPIManager::GetInstance()->ReceiveLoginBonus(false, calls.textCb());
    ASSERT_TRUE(w.pumpUntil([&] { return !calls.got.empty(); }));
    EXPECT_THAT(calls.got, testing::ElementsAre("(error_login_bonus_already_received)"));
    EXPECT_TRUE(userWritten());
    ASSERT_EQ(ServerResCache::LoginBonusData().size(), 1u);
    EXPECT_EQ(ServerResCache::LoginBonusData()[0].reward_type, "coin");
    // The player and the bonus list are taken from this refusal but the box count is not, so 4
    // stays although 9 was sent.
    EXPECT_EQ(ServerResCache::MyPageData()->presentBoxCount, 4);
}

TEST(Operations, TheTicketDrawPassesTheResultOrTheRefusal) {
    struct Case {
        const char* name;
        Json answer;
        const char* expected;
        bool written;
    };
    // Both refusals bring the same UserData block, so the difference in what is written can come
    // only from the refusal text.
    Json cooldown = standin::answer::refusal("error_ads_gacha_cd_time");
    cooldown["UserData"] = userDataText("written");
    Json limit = standin::answer::refusal("error_ads_gahca_for_ticket_reach_limit");
    limit["UserData"] = userDataText("written");
    const Case cases[] = {
        {"won", withBlocks({{"UserData", userDataText("written")}}, 0, "YES"), "(YES,null)", true},
        {"cool-down refusal refreshes the player", cooldown, "(null,error_ads_gacha_cd_time)", true},
        {"other refusals write nothing", limit, "(null,error_ads_gahca_for_ticket_reach_limit)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerWorld w;
        script(*w.server, "StartAdsGachaForTicket", c.answer);
        Calls calls;
        ServerAPIManager::GetInstance()->StartAdsGachaForTicket(calls.draw());
        ASSERT_TRUE(w.pumpUntil([&] { return !calls.got.empty(); }));
        // The callback always gets one side filled and the other null, so a caller can branch on
        // either.
        EXPECT_THAT(calls.got, testing::ElementsAre(c.expected));
        EXPECT_EQ(userWritten(), c.written);
    }
}

TEST(Operations, TwoRunsInOneFrameSendTwoRequestsAndCallBackTwice) {
    ServerWorld w;
    script(*w.server, "GetUserData", withBlocks(userDataBlocks("written"), 0, ""));
    Calls calls;
    // Started without pumping in between. Equal operations are not merged: each has its own
    // request, token and callback, even though they write the same records.
    ServerAPIManager::GetInstance()->GetUserData(calls.plain());
    ServerAPIManager::GetInstance()->GetUserData(calls.plain());
    ASSERT_TRUE(w.pumpUntil([&] { return calls.got.size() == 2; }));
    const auto sent = w.requestsOf("GetUserData");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].token, sent[1].token);
}

TEST(Operations, ANullCallbackStillWritesTheBlocks) {
    ServerWorld w;
    script(*w.server, "GetUserData", withBlocks(userDataBlocks("written"), 0, ""));
    // With no callback to wait for, the cache is the only sign that the run has finished.
    ServerAPIManager::GetInstance()->GetUserData({});
    ASSERT_TRUE(w.pumpUntil([] { return userWritten(); }));
}

namespace {

// Runs an operation inside a routine of its own and notes the order of events.
class Waiter final : public eng::Component {
public:
    ENG_COMPONENT(Waiter)
    std::vector<std::string> order;
    // Awaits _GetUserData directly, so the operation runs as part of this routine instead of being
    // started by the manager as GetUserData does. The callback is a named local, so it stays alive
    // in the routine's frame while the operation is awaited.
    eng::Routine waitForUserData() {
        auto noted = [this] { order.push_back("callback"); };
        co_await ServerAPIManager::GetInstance()->_GetUserData(noted);
        order.push_back("resumed");
    }
};

}  // namespace

TEST(Operations, ARoutineRunningAnOperationResumesAfterItsCallback) {
    ServerWorld w;
    script(*w.server, "GetUserData", withBlocks(userDataBlocks("written"), 0, ""));
    auto* waiter = eng::Object::create("waiter")->addComponent<Waiter>();
    auto handle = waiter->startRoutine(waiter->waitForUserData());
    // Waits for the outer routine, so a "resumed" that never came would fail here instead of
    // leaving a shorter list.
    ASSERT_TRUE(w.pumpUntil([&] { return !handle.running(); }));
    // Code after the await may rely on whatever the callback has done.
    EXPECT_THAT(waiter->order, testing::ElementsAre("callback", "resumed"));
}

TEST(Operations, TheRealStandinAnswersLoginUserDataAndFlags) {
    ServerWorld w;
    Calls calls;
    auto* api = ServerAPIManager::GetInstance();
    api->Login("guest", "nobody-yet", calls.textCb());
    ASSERT_TRUE(w.pumpUntil([&] { return calls.got.size() == 1; }));
    ASSERT_TRUE(ServerResCache::UserData());
    // A copy of the text, because the next answer replaces the record it came from.
    const std::string uid = ServerResCache::UserData()->UID;
    EXPECT_EQ(calls.got[0], "(" + uid + ")");
    EXPECT_EQ(ServerResCache::UserData()->freeTicket, 5);

    api->GetUserData(calls.plain());
    ASSERT_TRUE(w.pumpUntil([&] { return calls.got.size() == 2; }));
    EXPECT_EQ(ServerResCache::UserData()->UID, uid);
    EXPECT_GT(ServerResCache::UserData()->freeCoin(), 0);
    EXPECT_TRUE(ServerResCache::ItemData());

    api->SetFlag("pevo_tutorial", calls.plain());
    ASSERT_TRUE(w.pumpUntil([&] { return calls.got.size() == 3; }));
    EXPECT_THAT(ServerResCache::FlagData(), testing::ElementsAre("pevo_tutorial"));
    EXPECT_EQ(w.dialogs.connectionShows, 0);
}

// The stand-in's answers to the account operations decode into the client's
// records, and its refusals reach the callbacks that take a text.
TEST(Operations, TheRealStandinNamesRenamesAndOpensTheHomePage) {
    ServerWorld w;
    Calls calls;
    auto* api = ServerAPIManager::GetInstance();
    // n is the total number of callbacks so far, not the number since the last step, so
    // calls.got[n - 1] belongs to the step just awaited. Adding a step shifts the numbers of the
    // later ones.
    auto answered = [&](size_t n) { return w.pumpUntil([&] { return calls.got.size() == n; }); };
    api->Login("pevo", "device-session", calls.textCb());
    ASSERT_TRUE(answered(1));
    ASSERT_EQ(ServerResCache::UserData()->tutorialProgress, 0);

    // Step 0 matches the new player's progress of 0, so it is accepted and the progress becomes 1.
    api->TutorialComplete(0, "小美", "林", calls.textCb());
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(calls.got[1], "(null)");
    EXPECT_EQ(ServerResCache::UserData()->tutorialProgress, 1);
    EXPECT_EQ(ServerResCache::UserData()->lastName, "林");

    // The same step again no longer matches the progress of 1. The server refuses it, and the
    // client's progress stays where the server has it.
    api->TutorialComplete(0, "小美", "林", calls.textCb());
    ASSERT_TRUE(answered(3));
    EXPECT_EQ(calls.got[2], "(error_wrong_tutorial_id)");
    EXPECT_EQ(ServerResCache::UserData()->tutorialProgress, 1);

    api->ChangeUserName("GM", "王", calls.textCb());
    ASSERT_TRUE(answered(4));
    EXPECT_EQ(calls.got[3], "(error_illegal_user_name)");
    EXPECT_EQ(ServerResCache::UserData()->firstName, "小美") << "a refusal leaves the cache";
    api->ChangeUserName("大明", "王", calls.textCb());
    ASSERT_TRUE(answered(5));
    EXPECT_EQ(ServerResCache::UserData()->firstName, "大明");

    ServerResCache::HuntData() = std::make_shared<ResGetHuntData>();
    api->EnterMyPage(calls.plain());
    ASSERT_TRUE(answered(6));
    EXPECT_TRUE(ServerResCache::MyPageData());
    EXPECT_FALSE(ServerResCache::HuntData());

    // These two are started together, so the count goes from 6 to 8 in one wait and their order
    // does not matter: both add the same "()".
    api->WatchPevoAD("ticket_gacha", calls.plain());
    api->CustomerSupport("A", "bug", "卡住了", "a@b.invalid", "886-1", calls.plain());
    ASSERT_TRUE(answered(8));
    api->TransferAccount("device-session", "bound-login", calls.textCb());
    ASSERT_TRUE(answered(9));
    EXPECT_EQ(calls.got[8], "(null)");
    // Even the refused steps raise no dialog, since TutorialComplete and ChangeUserName hand their
    // refusals to the callback.
    EXPECT_EQ(w.dialogs.connectionShows, 0);
}

TEST(Operations, GetInstanceMakesOnePersistentManagerAndANewOneOnceItIsGone) {
    ServerWorld w;
    ServerAPIManager* first = ServerAPIManager::GetInstance();
    EXPECT_EQ(ServerAPIManager::GetInstance(), first);
    EXPECT_EQ(first->object().name(), "ServerAPIManager");
    EXPECT_TRUE(first->object().persistent());
    first->object().destroy();
    // One frame lets the engine carry out the destruction, so the next GetInstance has to notice
    // that its manager is gone.
    w.frame();
    ServerAPIManager* second = ServerAPIManager::GetInstance();
    // Not compared with the first pointer, because a new object may be placed at the address of
    // the old one.
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->object().persistent());
}
