/*
 * Plays a story season against a running server and checks both the answers and the player state
 * behind them. The fixture writes two series tables to a temporary folder, starts a server on them
 * and logs a guest in. Requests then go through the helpers built on call, while player and series
 * reach past the protocol into the server's store to arrange or inspect state. Most tests reduce
 * an answer to one short line with step and compare that. Tests that need a fresh or differently
 * configured server call TearDown first and then build the next one, since the fixture has already
 * started one by the time a test body runs.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/standin/ProtocolClient.h"
#include "tests/support/Harness.h"
#include "tools/standin/StoryOperations.h"

using namespace standin_test;
using standin::StandinServer;

namespace {

// A season's story tables as the content source holds them: the prologue in
// two halves, an episode with a gated chapter, the culprit selection and two
// endings, a second episode, a third whose gate asks for no points, and a
// love series.
Json baseTable() {
    // The three cases of needMotedo differ: null means no gate, 30 means a gate that thirty points
    // pass, and 0 is still a gate, which stops the story once although any count satisfies it.
    // Chapter ids carry their place: 10002001 reads as series 100, episode 02, chapter 001, so an
    // id must match the position of its episode in the list, counted from 0.
    auto chapter = [](int id, std::optional<int> needMotedo = std::nullopt) {
        return Json{{"chapter_id", id}, {"chapter_name", "章"}, {"needMotedo", needMotedo ? Json(*needMotedo) : Json()}};
    };
    // The culprit chapter 10001003 closes the main line, and the two endings sit in a part of
    // their own. Rank S needs 90 judgement points and unlocks the true ending; rank C needs none
    // and unlocks nothing, which leaves the bad ending.
    return {
        {"type", "Base"},
        {"episodes",
         {{{"parts", {{{"part_name", "序章"}, {"chapters", {chapter(10000902), chapter(10000912)}}}}}},
          {{"parts",
            {{{"part_name", "本篇"}, {"chapters", {chapter(10001001), chapter(10001002, 30), chapter(10001003)}}},
             {{"part_name", "結局"}, {"chapters", {chapter(10001004), chapter(10001005)}}}}},
           {"murkle_chapter", 10001003},
           {"true_end_chapter", 10001004},
           {"bad_end_chapter", 10001005},
           {"rank_s_mirume", 90},
           {"rank_s_motedo", 0},
           {"rank_s_result_chapter", {"true"}},
           {"rank_c_mirume", 0},
           {"rank_c_motedo", 0},
           {"rank_c_result_chapter", Json::array()}},
          {{"parts", {{{"part_name", "本篇"}, {"chapters", {chapter(10002001)}}}}}},
          {{"parts", {{{"part_name", "本篇"}, {"chapters", {chapter(10003001, 0)}}}}}}}},
    };
}

// These chapters have no needMotedo key at all, and the episode names no culprit chapter and no
// endings. A love episode therefore runs straight from its first chapter to its last without a
// gate or a result.
Json loveTable() {
    return {{"type", "Love"},
            {"episodes",
             {{{"parts", {{{"part_name", "第一部"}, {"chapters", {{{"chapter_id", 10100001}}, {{"chapter_id", 10100002}}}}}}}}}}};
}

void writeJson(const std::filesystem::path& path, const Json& j) {
    // The stream closes when the function returns, so the table is complete on disk before the
    // server is started on the folder.
    std::ofstream out(path, std::ios::binary);
    out << j.dump(2);
}

// Public, so the step tables' lambdas can reach it.
class StoryOperations : public ::testing::Test {
public:
    // Also called by tests in mid-body to get a new server and player. The clock, nextToken and
    // the previous uid survive such a call, and a uid that is not empty goes along with the Login
    // as its UID.
    void SetUp() override {
        // The file name gives the series id. Both tables have to be in place before the server
        // starts with storyTables pointing at the folder.
        writeJson(tables.path() / "100.json", baseTable());
        writeJson(tables.path() / "101.json", loveTable());
        StandinServer::Options options;
        options.clock = clock;
        options.seed = 5;
        options.storyTables = tables.path();
        server = std::make_unique<StandinServer>(settings, options);
        const auto bound = server->start();
        ASSERT_TRUE(bound);
        client = std::make_unique<ProtocolClient>(*bound, settings);
        auto s = client->createSession(nextToken++);
        ASSERT_TRUE(s);
        session = *s;
        uid = call("Login", {{"loginType", "guest"}, {"loginToken", "story"}, {"deviceType", "Android"},
                             {"deviceToken", ""}})["result"]
                  .get<std::string>();
    }
    // The client goes before the server it is connected to. The stopped server object stays in its
    // pointer until the next one replaces it, so client and server must both be rebuilt before
    // another request is made.
    void TearDown() override {
        client.reset();
        server->stop();
    }

    Json call(const std::string& operation, Json params = Json::object()) {
        // Before the first login there is no uid and the key is left out. Tests that log in as
        // someone else clear uid first, so that the old one is not sent with the Login.
        if (!uid.empty()) params["UID"] = uid;
        // Every request takes a number of its own from the counter that also serves createSession.
        params["token"] = nextToken++;
        auto inner = client->call(session, operation, params);
        // A call without an answer is recorded as a failure under the operation's name, and the
        // caller gets a null Json.
        EXPECT_TRUE(inner) << operation;
        return inner.value_or(Json());
    }

    // The player's own state of record, changed or read under the server's lock.
    template <class F>
    auto player(F&& f) {
        // The uid must belong to a player in the store, because the result of find is
        // dereferenced. The plain auto return type drops references, so a lambda ending in an
        // assignment such as p.motedoData["motedo"] = 30 hands back a copy that can be used after
        // the lock is released.
        return server->withPlayers([&](standin::PlayerStore& store) { return f(*store.find(uid)); });
    }
    // Past the prologue with the first episode open, as the first tests need.
    void pastPrologue(int freeTickets = 5, int motedo = 0) {
        // The prologue's chapters are not entered as done, which is why the lists of done chapters
        // checked later begin with 10001001. Only the first series record is opened, for episodes
        // 0 and 1.
        player([&](standin::Player& p) {
            p.userData["tutorialProgress"] = 2;
            p.userData["freeTicket"] = freeTickets;
            p.motedoData["motedo"] = motedo;
            p.seriesRecords[0]["openEpisode"] = Json::array({0, 1});
            return 0;
        });
    }
    // Unlike player, this accepts a uid the store does not know and returns null. The refusal test
    // relies on that when it compares the series before and after a request from an unknown
    // player.
    Json series(int seriesID = 100) {
        return server->withPlayers([&](standin::PlayerStore& store) {
            const standin::Player* p = store.find(uid);
            if (p)
                for (const Json& r : p->seriesRecords)
                    if (r["seriesID"] == seriesID) return r;
            return Json();
        });
    }
    // Returns null when the player has no record of that episode yet.
    Json episodeRecord(int seriesID, int episodeID) {
        return player([&](standin::Player& p) {
            for (const Json& r : p.episodeRecords)
                if (r["seriesID"] == seriesID && r["episodeID"] == episodeID) return r;
            return Json();
        });
    }

    // Answers carry their records as JSON text inside a string, so a record has to be parsed a
    // second time. A block that is not a string gives null, which then fails the comparison
    // instead of the parse.
    static Json recordText(const Json& block) {
        return block.is_string() ? Json::parse(block.get<std::string>()) : Json();
    }
    // "GoAdventure 10001001 L2": the command, chapter and label of an answer,
    // or "refused error_x".
    static std::string step(const Json& answer) {
        // A missing errorCode counts as 1, so an answer without one reads as a refusal and cannot
        // pass for a success.
        if (answer.value("errorCode", 1) != 0) return "refused " + answer.value("result", "");
        const Json& d = answer["StoryStartData"];
        // Answers that point at no particular chapter have the id 0, as in "GoMyPage 0". The label
        // is appended only when there is one, which tells a resumed start from a fresh one.
        std::string out = d["command"].get<std::string>() + " " + std::to_string(d["chapterID"].get<int>());
        if (!d["labelID"].get<std::string>().empty()) out += " " + d["labelID"].get<std::string>();
        return out;
    }

    // payTicket is the player's consent to pay. Without it a chapter that costs a ticket is not
    // refused but answered with GoRequestPayTicket, and nothing is needed for the prologue or for
    // resuming.
    Json startNext(int seriesID, int episodeID, bool payTicket) {
        return call("StoryStartNext", {{"seriesID", seriesID}, {"episodeID", episodeID}, {"payTicket", payTicket}});
    }
    // The penalties of an episode add up and are taken from 100 at its result. An empty label is
    // accepted.
    Json checkPoint(int chapterID, const std::string& label, int penaltyScore) {
        return call("StoryCheckPoint", {{"chapterID", chapterID}, {"labelID", label}, {"penaltyScore", penaltyScore}});
    }
    // The endEvent is kept in the player's story under the chapter id. The chapter must be the one
    // being played.
    Json finish(int chapterID, int endEvent) {
        return call("StoryFinish", {{"chapterID", chapterID}, {"endEvent", endEvent}});
    }

    // Declared ahead of the server and client because members are destroyed in reverse order: the
    // folder is removed after both of them are gone.
    testing_support::TempDir tables;
    const standin::Settings settings = testSettings();
    std::shared_ptr<standin::ManualStandinClock> clock = std::make_shared<standin::ManualStandinClock>();
    std::unique_ptr<StandinServer> server;
    std::unique_ptr<ProtocolClient> client;
    ClientSession session;
    // Empty until the first login, and kept when a server is replaced, so the same player can be
    // asked for again.
    std::string uid;
    // Never reset within a test, so numbers are not reused even when the server behind them
    // changes.
    int64_t nextToken = 1000;
};

}  // namespace

// One continuous playthrough: each step depends on the state the steps before it left, so none can
// be moved or removed alone.
TEST_F(StoryOperations, AnEpisodeGoesFromItsFirstChapterThroughTheGateAndTheResultToItsEnding) {
    pastPrologue(5, 10);
    // An empty expected string means the request must succeed without any StoryStartData, as a
    // check point does. The name may be empty too, and for that reason both strings go into the
    // trace.
    struct Step {
        const char* name;
        std::function<Json(StoryOperations&)> call;
        const char* expected;
    };
    const Step steps[] = {
        {"a chapter costs a ticket the player did not agree to", [](auto& t) { return t.startNext(100, 1, false); },
         "GoRequestPayTicket 10001001"},
        {"with the ticket", [](auto& t) { return t.startNext(100, 1, true); }, "GoAdventure 10001001"},
        {"a decision", [](auto& t) { return t.checkPoint(10001001, "L2", 4); }, ""},
        {"a start resumes at the last decision without a ticket", [](auto& t) { return t.startNext(100, 1, false); },
         "GoAdventure 10001001 L2"},
        {"the end goes on", [](auto& t) { return t.finish(10001001, 1); }, "GoNextChapter 10001002"},
        {"the next chapter asks for charm points", [](auto& t) { return t.startNext(100, 1, true); },
         "GoMotedoMission 10001002"},
        {"ten charm points are not thirty",
         [](auto& t) { return t.call("StoryCompleteMotedoMission", {{"chapterID", 10001002}}); },
         "refused error_no_enough_motedo"},
        {"with thirty the gate passes",
         [](auto& t) {
             t.player([](standin::Player& p) { return p.motedoData["motedo"] = 30; });
             return t.call("StoryCompleteMotedoMission", {{"chapterID", 10001002}});
         },
         "GoNextChapter 10001002"},
        {"and the chapter starts", [](auto& t) { return t.startNext(100, 1, true); }, "GoAdventure 10001002"},
        {"", [](auto& t) { return t.finish(10001002, 2); }, "GoNextChapter 10001003"},
        {"", [](auto& t) { return t.startNext(100, 1, true); }, "GoAdventure 10001003"},
        {"the culprit", [](auto& t) { return t.checkPoint(10001003, "", 10); }, ""},
        {"the culprit selection's end leads to the result", [](auto& t) { return t.finish(10001003, 2); },
         "GoEpisodeResult 10001003"},
        {"an ending the rank did not unlock", [](auto& t) { return t.call("StoryResultSelect", {{"chapterID", 10001004}}); },
         "refused error_episode_isnt_opened"},
        {"the bad ending is always there", [](auto& t) { return t.call("StoryResultSelect", {{"chapterID", 10001005}}); },
         "GoAdventure 10001005"},
        {"the ending closes the episode", [](auto& t) { return t.finish(10001005, 1); }, "GoStoryMap 10001005"},
        {"the next episode is open", [](auto& t) { return t.startNext(100, 2, true); }, "GoAdventure 10002001"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.expected);
        SCOPED_TRACE(s.name);
        const Json answer = s.call(*this);
        // step cannot be used on such an answer, since it reads StoryStartData from every success.
        if (std::string(s.expected).empty()) {
            EXPECT_EQ(answer["errorCode"], 0);
            EXPECT_FALSE(answer.contains("StoryStartData")) << "a check point answers nothing";
        } else {
            EXPECT_EQ(step(answer), s.expected);
        }
        if (std::string(s.expected) == "GoEpisodeResult 10001003") {
            // 100 judgement points less the penalties 4 and 10 fall short of S's 90.
            EXPECT_EQ(answer["StoryResult"]["penalyScore"], 14);
            EXPECT_EQ(answer["StoryResult"]["mirumeMurkle"], 86);
            EXPECT_EQ(answer["StoryResult"]["gainRank"], "C");
        }
    }
    EXPECT_EQ(player([](standin::Player& p) { return p.userData["freeTicket"].get<int>(); }), 1)
        << "four chapters cost four of five tickets; the resumed start and the ending cost none";
    const Json s = series();
    // The ending that was played counts as a done chapter like the others. The current chapter
    // already belongs to episode 2, because the last step started it.
    EXPECT_EQ(s["currentChapterDone"], Json::array({10001001, 10001002, 10001003, 10001005}));
    EXPECT_EQ(s["openEpisode"], Json::array({0, 1, 2}));
    EXPECT_EQ(s["currentChapterID"], 10002001);
    const Json ep = episodeRecord(100, 1);
    EXPECT_TRUE(ep["cleared"].get<bool>());
    EXPECT_EQ(ep["highest_rank"], "C");
    EXPECT_FALSE(ep["true_end_unlocked"].get<bool>());
    const Json story = player([](standin::Player& p) { return p.story; });
    // The values are the endEvent numbers the steps passed to finish, keyed by chapter id as text.
    EXPECT_EQ(story["endings"], (Json{{"10001001", 1}, {"10001002", 2}, {"10001003", 2}, {"10001005", 1}}));
    ASSERT_EQ(story["checkPoints"].size(), 2u);
    EXPECT_EQ(story["checkPoints"][0]["labelID"], "L2");
    EXPECT_EQ(story["checkPoints"][1]["penaltyScore"], 10);
}

TEST_F(StoryOperations, AGateMakesItsChapterCurrentUntilPassedAndKeepsThePass) {
    pastPrologue(5, 10);
    // Episode 3 is opened out of turn so that its gate of zero points can be tried without playing
    // episode 2.
    player([](standin::Player& p) { return p.seriesRecords[0]["openEpisode"] = Json::array({0, 1, 3}); });
    ASSERT_EQ(step(startNext(100, 1, true)), "GoAdventure 10001001");
    finish(10001001, 1);
    const Json gated = startNext(100, 1, true);
    ASSERT_EQ(step(gated), "GoMotedoMission 10001002");
    EXPECT_EQ(gated["StoryStartData"]["motedoRequest"], 30);
    const Json sent = recordText(gated["SeriesRecord"]);
    EXPECT_EQ(sent["currentChapterID"], 10001002) << "the client reads the needed points at the current chapter";
    EXPECT_EQ(sent["currentMotedoPass"], false);
    EXPECT_EQ(series(), sent) << "what is sent is what is kept";
    EXPECT_EQ(step(startNext(100, 1, true)), "GoMotedoMission 10001002") << "until the gate is passed";

    player([](standin::Player& p) { return p.motedoData["motedo"] = 30; });
    const Json passed = call("StoryCompleteMotedoMission", {{"chapterID", 10001002}});
    ASSERT_EQ(step(passed), "GoNextChapter 10001002");
    EXPECT_EQ(recordText(passed["SeriesRecord"])["currentMotedoPass"], true);
    EXPECT_EQ(series()["currentMotedoPass"], true);
    EXPECT_EQ(player([](standin::Player& p) { return p.motedoData["motedo"].get<int>(); }), 30)
        << "passing a gate spends no charm points";
    EXPECT_EQ(step(startNext(100, 1, true)), "GoAdventure 10001002");

    // A gate that asks for no points still stops the story once.
    player([](standin::Player& p) { return p.motedoData["motedo"] = 0; });
    // The pass earned at 10001002 does not carry over: a different chapter's gate asks again, even
    // though zero points already meet it.
    EXPECT_EQ(step(startNext(100, 3, true)), "GoMotedoMission 10003001");
    EXPECT_EQ(step(call("StoryCompleteMotedoMission", {{"chapterID", 10003001}})), "GoNextChapter 10003001");
    EXPECT_EQ(step(startNext(100, 3, true)), "GoAdventure 10003001");
}

// Changed records travel back with the answer. Starting the chapter brings the user with four of
// five tickets left, the series with its new current chapter, and the episode; an ordinary
// chapter's end brings no StoryResult.
TEST_F(StoryOperations, TheAnswersCarryTheRecordsTheClientMerges) {
    pastPrologue();
    const Json started = startNext(100, 1, true);
    ASSERT_EQ(step(started), "GoAdventure 10001001");
    EXPECT_EQ(started["StoryStartData"]["seriesID"], 100);
    EXPECT_EQ(started["StoryStartData"]["episodeID"], 1);
    EXPECT_EQ(recordText(started["UserData"])["freeTicket"], 4) << "the spent ticket";
    EXPECT_EQ(recordText(started["SeriesRecord"])["currentChapterID"], 10001001);
    EXPECT_EQ(recordText(started["EpisodeRecord"])["episodeID"], 1);

    const Json finished = finish(10001001, 1);
    EXPECT_EQ(recordText(finished["SeriesRecord"])["currentChapterDone"], Json::array({10001001}));
    EXPECT_FALSE(finished.contains("StoryResult"));
}

TEST_F(StoryOperations, RefusesWhatThePlayerCannotDo) {
    // before prepares the player after the login and may be null. The first case leaves it out
    // because a new player has only the prologue to play, so episode 1 is still closed.
    struct Case {
        const char* name;
        std::function<void(StoryOperations&)> before;
        std::function<Json(StoryOperations&)> call;
        const char* expected;
    };
    // Series 300 has no table in the folder, and episode 9 lies beyond the four episodes of series
    // 100. The numeric payTicket goes through call directly, because startNext takes a bool and
    // would send a proper flag. The last case swaps the uid itself, so the request names a player
    // the store does not hold.
    const Case cases[] = {
        {"an episode not open", nullptr, [](auto& t) { return t.startNext(100, 1, true); },
         "refused error_episode_isnt_opened"},
        {"a series without tables", [](auto& t) { t.pastPrologue(); }, [](auto& t) { return t.startNext(300, 0, true); },
         "refused error_episode_isnt_opened"},
        {"an episode past the table's end", [](auto& t) { t.pastPrologue(); },
         [](auto& t) { return t.startNext(100, 9, true); }, "refused error_episode_isnt_opened"},
        {"no ticket left", [](auto& t) { t.pastPrologue(0); }, [](auto& t) { return t.startNext(100, 1, true); },
         "refused error_no_enough_ticket"},
        {"the end of a chapter that is not being played", [](auto& t) { t.pastPrologue(); },
         [](auto& t) { return t.finish(10001002, 1); }, "refused error_chapter_isnt_playing"},
        {"a check point of a chapter that is not being played", [](auto& t) { t.pastPrologue(); },
         [](auto& t) { return t.checkPoint(10001001, "L", 0); }, "refused error_chapter_isnt_playing"},
        {"a replay of a chapter not played", [](auto& t) { t.pastPrologue(); },
         [](auto& t) { return t.call("StoryReplay", {{"chapterID", 10001001}, {"payTicket", true}}); },
         "refused error_episode_isnt_opened"},
        {"an ending before the culprit selection", [](auto& t) { t.pastPrologue(); },
         [](auto& t) { return t.call("StoryResultSelect", {{"chapterID", 10001005}}); },
         "refused error_episode_isnt_opened"},
        {"a prologue skip after the prologue", [](auto& t) { t.pastPrologue(); },
         [](auto& t) { return t.call("SkipPrologueTutorialPart2"); }, "refused error_tutorial_is_over"},
        {"the pay-ticket flag as a number", [](auto& t) { t.pastPrologue(); },
         [](auto& t) { return t.call("StoryStartNext", {{"seriesID", 100}, {"episodeID", 1}, {"payTicket", 1}}); },
         "refused error_invalid_param"},
        {"an unknown player",
         [](auto& t) { t.uid = "U0000000000"; },
         [](auto& t) { return t.startNext(100, 0, true); }, "refused error_user_not_found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new server and player, so nothing a previous case opened or spent can
        // decide the next one.
        TearDown();
        SetUp();
        if (c.before) c.before(*this);
        // Read after the preparation, so that only the request itself can make a difference.
        const Json before = series();
        EXPECT_EQ(step(c.call(*this)), c.expected);
        EXPECT_EQ(series(), before) << "a refusal changes nothing";
    }
}

TEST_F(StoryOperations, FreeTicketsThatCameBackSinceTheirLastUpdateCanBeSpent) {
    pastPrologue(0);
    // The count is 0 and its last update lies nine hours back. A ticket returns every four hours,
    // so two have come back and one hour is left over.
    player([&](standin::Player& p) {
        return p.userData["freeTicketLastUpdateTime"] = clock->localNow().plusSeconds(-9 * 3600).format();
    });
    ASSERT_EQ(step(startNext(100, 1, true)), "GoAdventure 10001001") << "two came back in nine hours";
    const Json user = player([](standin::Player& p) { return p.userData; });
    // Two returned and one was spent. The update time moves forward by the eight hours used, from
    // nine hours ago to one hour ago, and not to the present. The comparison needs the clock to
    // stand still between the two readings.
    EXPECT_EQ(user["freeTicket"], 1);
    EXPECT_EQ(user["freeTicketLastUpdateTime"], clock->localNow().plusSeconds(-1 * 3600).format())
        << "the hour towards the third is kept";

    // With the free count set back to 0 and just one hour run towards the next, the bought ticket
    // is the one thing left to pay with.
    player([](standin::Player& p) { return p.userData["commonTicket"] = 1; });
    finish(10001001, 1);
    player([](standin::Player& p) { return p.userData["freeTicket"] = 0; });
    player([](standin::Player& p) { return p.motedoData["motedo"] = 30; });
    // The gate can be passed without a start that runs into it first; it is enough that 10001002
    // is the next chapter.
    call("StoryCompleteMotedoMission", {{"chapterID", 10001002}});
    ASSERT_EQ(step(startNext(100, 1, true)), "GoAdventure 10001002") << "then a bought one";
    EXPECT_EQ(player([](standin::Player& p) { return p.userData["commonTicket"].get<int>(); }), 0);
}

TEST_F(StoryOperations, AReplayGoesOnThroughTheChaptersDoneAndChangesNoProgress) {
    // Five tickets are enough even if both first starts, both replays and the final start take one
    // each.
    pastPrologue(5, 30);
    for (int chapter : {10001001, 10001002}) {
        if (chapter == 10001002) call("StoryCompleteMotedoMission", {{"chapterID", chapter}});
        ASSERT_EQ(step(startNext(100, 1, true)), "GoAdventure " + std::to_string(chapter));
        finish(chapter, 1);
    }
    // Compared after the replays. Equality shows that neither starting nor finishing a replayed
    // chapter moves the current chapter or the list of done ones.
    const Json before = series();
    EXPECT_EQ(step(call("StoryReplay", {{"chapterID", 10001001}, {"payTicket", false}})),
              "GoRequestPayTicketForReplay 10001001");
    EXPECT_EQ(step(call("StoryReplay", {{"chapterID", 10001001}, {"payTicket", true}})), "GoAdventure 10001001");
    EXPECT_EQ(checkPoint(10001001, "again", 50)["errorCode"], 0);
    // The end of a replayed chapter leads on only to a chapter already done. 10001002 is done, so
    // it follows; 10001003 is not, so the replay ends at the story map.
    EXPECT_EQ(step(finish(10001001, 2)), "GoNextChapterReplay 10001002");
    EXPECT_EQ(step(call("StoryReplay", {{"chapterID", 10001002}, {"payTicket", true}})), "GoAdventure 10001002");
    EXPECT_EQ(step(finish(10001002, 1)), "GoStoryMap 10001002") << "the next chapter was never played";
    EXPECT_EQ(series(), before);
    EXPECT_EQ(step(startNext(100, 1, true)), "GoAdventure 10001003") << "the story goes on where it was";
    // Penalties are kept under "series:episode". The first pass made no check point, so an entry
    // here could only have come from the replay's penalty of 50.
    EXPECT_FALSE(player([](standin::Player& p) { return p.story["penalty"].contains("100:1"); }))
        << "a replay's decisions are not judged";
}

TEST_F(StoryOperations, ThePrologueIsFreeAndItsEndOrSkipEndsTheTutorial) {
    // calls and expected run in parallel, one line for each answer. The three ways must end in the
    // same state, which is checked once for all of them after the calls.
    struct Case {
        const char* name;
        std::vector<std::function<Json(StoryOperations&)>> calls;
        std::vector<std::string> expected;
    };
    // pastPrologue is not used here, since it would end the tutorial beforehand. The starts pass
    // false for payTicket and still go straight to the adventure. Skipping the first half leads
    // directly into 10000912, and skipping the second ends at chapter 0.
    const Case cases[] = {
        {"played through",
         {[](auto& t) { return t.startNext(100, 0, false); }, [](auto& t) { return t.finish(10000902, 1); },
          [](auto& t) { return t.startNext(100, 0, false); }, [](auto& t) { return t.finish(10000912, 1); }},
         {"GoAdventure 10000902", "GoNextChapter 10000912", "GoAdventure 10000912", "GoMyPage 10000912"}},
        {"first half skipped",
         {[](auto& t) { return t.call("SkipPrologueTutorialPart1"); }, [](auto& t) { return t.finish(10000912, 1); }},
         {"GoAdventure 10000912", "GoMyPage 10000912"}},
        {"second half skipped",
         {[](auto& t) { return t.startNext(100, 0, false); }, [](auto& t) { return t.finish(10000902, 1); },
          [](auto& t) { return t.call("SkipPrologueTutorialPart2"); }},
         {"GoAdventure 10000902", "GoNextChapter 10000912", "GoMyPage 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<std::string> got;
        Json last;
        // last keeps the final answer, whose UserData must report the tutorial as over.
        for (const auto& f : c.calls) got.push_back(step(last = f(*this)));
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(recordText(last["UserData"])["tutorialProgress"], 2);
        EXPECT_EQ(recordText(last["UserData"])["freeTicket"], 5) << "no ticket spent";
        EXPECT_EQ(series()["openEpisode"], Json::array({0, 1}));
        // A skipped half is entered as done just like a played one.
        EXPECT_EQ(series()["currentChapterDone"], Json::array({10000902, 10000912}));
    }
}

TEST_F(StoryOperations, ARestartedEpisodeStartsAgainAndForgetsItsJudgement) {
    pastPrologue(5, 30);
    startNext(100, 1, true);
    checkPoint(10001001, "L", 8);
    finish(10001001, 1);
    // The answer names chapter 0 rather than the first chapter, which a separate start then has to
    // fetch.
    EXPECT_EQ(step(call("StoryRestartEpisode", {{"seriesID", 100}, {"episodeID", 1}})), "GoNextChapter 0");
    EXPECT_EQ(series()["currentChapterDone"], Json::array());
    // No label follows the chapter: the decision "L" from before the restart is gone, so the start
    // is a fresh one and not a resumption.
    EXPECT_EQ(step(startNext(100, 1, true)), "GoAdventure 10001001");
    const Json story = player([](standin::Player& p) { return p.story; });
    EXPECT_FALSE(story["penalty"].contains("100:1"));
    EXPECT_TRUE(story["checkPoints"].empty());
}

TEST_F(StoryOperations, ALoveSeriesIsMetOnItsFirstStart) {
    // This opens episodes of series 100 alone. Nothing here opens series 101, so its first start
    // must succeed without an opened episode beforehand.
    pastPrologue();
    EXPECT_EQ(step(startNext(101, 0, true)), "GoAdventure 10100001");
    EXPECT_EQ(step(finish(10100001, 1)), "GoNextChapter 10100002");
    startNext(101, 0, true);
    // The last chapter clears the episode at once, as there is no culprit selection to lead to a
    // result.
    EXPECT_EQ(step(finish(10100002, 1)), "GoStoryMap 10100002");
    EXPECT_TRUE(episodeRecord(101, 0)["cleared"].get<bool>());
}

// Needs no server and so no fixture: tables are handed to the catalogue directly, keyed by series
// id.
TEST(StoryCatalogue, RefusesTablesTheClientWouldMisreadAndReadsTheSample) {
    struct Case {
        const char* name;
        Json table;
        const char* why;
    };
    // Each table has one episode, which makes it episode 0 of series 100. Chapter 10001001 thus
    // claims episode 1 and is out of place, while 10000001 fits and is wrong only when repeated.
    // 10000009 is named as the culprit chapter but listed nowhere.
    const Case cases[] = {
        {"a chapter of another episode",
         {{"episodes", {{{"parts", {{{"chapters", {{{"chapter_id", 10001001}}}}}}}}}}}, "another series or episode"},
        {"a chapter twice",
         {{"episodes", {{{"parts", {{{"chapters", {{{"chapter_id", 10000001}}, {{"chapter_id", 10000001}}}}}}}}}}},
         "twice"},
        {"a culprit chapter it lacks",
         {{"episodes", {{{"murkle_chapter", 10000009}, {"parts", {{{"chapters", {{{"chapter_id", 10000001}}}}}}}}}}},
         "culprit"},
        {"no episodes", Json::object(), "episodes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(standin::StoryCatalogue::fromTables({{100, c.table}}, error));
        // why is a piece of the message, so the table has to be refused for the intended reason
        // and not for some other one.
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }

    // The environment must name the source folder, or the test fails at this point.
    const char* root = std::getenv("MURKLE_SOURCE_DIR");
    ASSERT_TRUE(root);
    std::string error;
    const auto sample =
        standin::StoryCatalogue::fromFolder(std::filesystem::path(root) / "content/sample/clientData/Story", error);
    ASSERT_TRUE(sample) << error;
    const standin::CatalogueEpisode* first = sample->episode(100, 1);
    ASSERT_TRUE(first);
    // The main line runs up to and includes the culprit chapter, and endings are kept apart from
    // it.
    EXPECT_EQ(first->mainLine, (std::vector<int>{10001001, 10001002, 10001003}));
    EXPECT_EQ(first->endings, (std::vector<int>{10001004}));
    EXPECT_EQ(first->murkleChapter, 10001003);
    ASSERT_TRUE(sample->episode(101, 1));
}

// Even the prologue, which a new player can otherwise start freely, is refused when the server has
// no tables.
TEST_F(StoryOperations, WithoutStoryTablesEveryStartIsRefusedAsNotOpened) {
    TearDown();
    StandinServer::Options options;
    options.clock = clock;
    options.seed = 5;
    // The same setup as the fixture's, except that storyTables is left unset.
    server = std::make_unique<StandinServer>(settings, options);
    const auto bound = server->start();
    ASSERT_TRUE(bound);
    client = std::make_unique<ProtocolClient>(*bound, settings);
    session = *client->createSession(nextToken++);
    uid.clear();
    uid = call("Login", {{"loginType", "guest"}, {"loginToken", "x"}, {"deviceType", "Android"}, {"deviceToken", ""}})
              ["result"]
                  .get<std::string>();
    EXPECT_EQ(step(startNext(100, 0, true)), "refused error_episode_isnt_opened");
    EXPECT_EQ(step(call("SkipPrologueTutorialPart1")), "refused error_episode_isnt_opened");
}

TEST_F(StoryOperations, APlayersWayThroughTheStoryIsStillThereAfterARestart) {
    testing_support::TempDir data;
    // Replaces the server with another one on the same data folder. The uid is left alone, so
    // after a restart the player must be found again from what was stored, without a new login.
    auto restart = [&] {
        TearDown();
        StandinServer::Options options;
        options.clock = clock;
        options.seed = 5;
        options.storyTables = tables.path();
        options.dataDir = data.path();
        server = std::make_unique<StandinServer>(settings, options);
        const auto bound = server->start();
        ASSERT_TRUE(bound);
        client = std::make_unique<ProtocolClient>(*bound, settings);
        session = *client->createSession(nextToken++);
    };
    restart();
    // The player from SetUp lived on a server without this data folder, so a new one is logged in
    // here before anything is stored.
    uid.clear();
    uid = call("Login", {{"loginType", "guest"}, {"loginToken", "kept"}, {"deviceType", "Android"}, {"deviceToken", ""}})
              ["result"]
                  .get<std::string>();
    pastPrologue();
    startNext(100, 1, true);
    checkPoint(10001001, "L2", 4);
    const Json story = player([](standin::Player& p) { return p.story; });
    const Json seriesBefore = series();

    restart();
    // Read before any request is made, so the equality covers what was loaded and not something a
    // later answer rebuilt.
    EXPECT_EQ(player([](standin::Player& p) { return p.story; }), story);
    EXPECT_EQ(series(), seriesBefore);
    EXPECT_EQ(step(startNext(100, 1, false)), "GoAdventure 10001001 L2") << "resumed at the decision";
}
