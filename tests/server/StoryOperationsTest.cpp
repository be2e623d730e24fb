// The story-progress operations of the server client: what each posts, what
// its answer writes into the cache before the callback, and refusals.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server/ServerAPIManager.h"
#include "server/ServerResCache.h"
#include "tests/server/ServerWorld.h"

using server_test::Json;
using server_test::ServerWorld;

namespace {

// Builds a next-step block with all seven of its keys present. Tests choose the command and
// chapterID, so a cached block can be matched to the answer that brought it.
Json startData(const std::string& command, int chapterID) {
    return {{"command", command}, {"seriesID", 100},     {"episodeID", 1},          {"chapterID", chapterID},
            {"labelID", ""},      {"motedoRequest", 0}, {"currentPenaltyScore", 0}};
}

// Works on a copy of the blocks and overwrites both status keys if they were already there. Code 0
// with no text is the success form.
Json answerWith(Json blocks, int errorCode = 0, const std::string& result = "") {
    blocks["errorCode"] = errorCode;
    blocks["result"] = result;
    return blocks;
}

// The record is returned as dumped text because record blocks travel as strings that hold JSON,
// unlike the StoryStartData block, which is a nested object.
std::string seriesText(int seriesID, int chapterID) {
    return Json{{"seriesID", seriesID}, {"currentChapterID", chapterID}}.dump();
}
std::string episodeText(int seriesID, int episodeID) {
    return Json{{"seriesID", seriesID}, {"episodeID", episodeID}, {"cleared", true}}.dump();
}

// The text callback's calls, and what the cache held when each came.
struct Replies {
    std::vector<std::string> got;
    std::vector<std::string> commandAtCall;
    // The callback keeps a pointer to this object, so a Replies must stay alive and in place until
    // the last answer has come. It samples the cache inside the call, since a look after pumping
    // could not tell whether the step was stored before or after the callback. An empty optional,
    // meaning success, is noted as the word null.
    ServerAPIManager::TextCallback cb() {
        return [this](std::optional<std::string> t) {
            got.push_back(t ? *t : "null");
            const auto& d = ServerResCache::StoryStartData();
            commandAtCall.push_back(d ? d->command : "none");
        };
    }
};

}  // namespace

// Each operation gets a server of its own that gives the same next step. A row passes if one
// callback came without a text, the step was already cached at that moment, and one request was
// sent whose parameters begin as listed.
TEST(StoryOperations, EachPostsItsKeysInOrderAndStoresTheNextStepBeforeItsCallback) {
    struct Case {
        const char* posted;
        std::function<void(ServerAPIManager&, ServerAPIManager::TextCallback)> start;
        // The listed texts run from the operation's own keys straight into "token", with no "UID"
        // between, so these calls go out without a cached player id. They stop before the token's
        // value, which is not fixed.
        const char* params;  // the posted keys before "UID" and "token"
    };
    const Case cases[] = {
        {"StoryStartNext", [](auto& m, auto cb) { m.StoryStartNext(100, 2, true, cb); },
         R"({"seriesID":100,"episodeID":2,"payTicket":true,"token":)"},
        {"StoryFinish", [](auto& m, auto cb) { m.StoryFinish(10001002, 3, cb); },
         R"({"chapterID":10001002,"endEvent":3,"token":)"},
        {"StoryReplay", [](auto& m, auto cb) { m.StoryReplay(10001001, false, cb); },
         R"({"chapterID":10001001,"payTicket":false,"token":)"},
        {"StoryResultSelect", [](auto& m, auto cb) { m.StoryResultSelect(10001004, cb); },
         R"({"chapterID":10001004,"token":)"},
        {"StoryCompleteMotedoMission", [](auto& m, auto cb) { m.StoryCompleteMotedoMission(10001003, cb); },
         R"({"chapterID":10001003,"token":)"},
        {"StoryRestartEpisode", [](auto& m, auto cb) { m.StoryRestartEpisode(101, 0, cb); },
         R"({"seriesID":101,"episodeID":0,"token":)"},
        {"SkipPrologueTutorialPart1", [](auto& m, auto cb) { m.SkipPrologueTutorialPart1(cb); }, R"({"token":)"},
        {"SkipPrologueTutorialPart2", [](auto& m, auto cb) { m.SkipPrologueTutorialPart2(cb); }, R"({"token":)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posted);
        ServerWorld w;
        w.server->registerOperation(c.posted, [](standin::OperationCall&) {
            return answerWith({{"StoryStartData", startData("GoNextChapter", 10001003)}});
        });
        Replies replies;
        c.start(*ServerAPIManager::GetInstance(), replies.cb());
        ASSERT_TRUE(w.pumpUntil([&] { return !replies.got.empty(); }));
        EXPECT_THAT(replies.got, testing::ElementsAre("null"));
        EXPECT_THAT(replies.commandAtCall, testing::ElementsAre("GoNextChapter"));
        EXPECT_EQ(ServerResCache::StoryStartData()->chapterID, 10001003);
        const auto sent = w.requestsOf(c.posted);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_THAT(w.paramText(sent[0]), testing::StartsWith(c.params));
    }
}

// A row may prepare the cache, then the server answers with the row's blocks, and the cache is
// read once the callback has come. A block missing from the answer must stay as it was, which is
// what the hunt event row checks.
TEST(StoryOperations, AnswersMergeRecordsKeepOrClearBlocksAsEachOperationSays) {
    struct Case {
        const char* name;
        const char* posted;
        std::function<void(ServerAPIManager&, ServerAPIManager::TextCallback)> start;
        Json blocks;
        std::function<void()> before;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a series record not cached yet is appended", "StoryStartNext",
         [](auto& m, auto cb) { m.StoryStartNext(101, 0, false, cb); },
         {{"SeriesRecord", seriesText(101, 10100001)}, {"EpisodeRecord", episodeText(100, 1)}},
         [] {
             // The cached list holds series 100 and the answer brings 101, so a merge gives two
             // records with the old one first. A list that was replaced would hold one.
             ServerResCache::StorySeriesRecords() = std::make_shared<ResSeriesRecords>();
             ServerResCache::StorySeriesRecords()->seriesRecords.push_back({});
             ServerResCache::StorySeriesRecords()->seriesRecords.back().seriesID = 100;
         },
         [] {
             const auto& list = ServerResCache::StorySeriesRecords()->seriesRecords;
             ASSERT_EQ(list.size(), 2u);
             EXPECT_EQ(list[0].seriesID, 100);
             EXPECT_EQ(list[1].currentChapterID, 10100001);
             EXPECT_TRUE(ServerResCache::StoryEpisodeRecords()->GetEpisodeRecord(100, 1)->cleared);
         }},
        {"a replay without the hunt event keeps the one cached", "StoryReplay",
         [](auto& m, auto cb) { m.StoryReplay(10001001, true, cb); }, Json::object(),
         [] { ServerResCache::HuntData() = std::make_shared<ResGetHuntData>(); },
         [] { EXPECT_TRUE(ServerResCache::HuntData()); }},
        {"a finish writes the chapter's result", "StoryFinish", [](auto& m, auto cb) { m.StoryFinish(10001003, 2, cb); },
         {{"StoryResult", {{"penalyScore", 14}, {"gainRank", "C"}}}}, nullptr,
         [] {
             ASSERT_TRUE(ServerResCache::StoryResultData());
             EXPECT_EQ(ServerResCache::StoryResultData()->penalyScore, 14);
             EXPECT_EQ(ServerResCache::StoryResultData()->gainRank, "C");
         }},
        {"a prologue skip makes the episode container it merges into", "SkipPrologueTutorialPart1",
         [](auto& m, auto cb) { m.SkipPrologueTutorialPart1(cb); }, {{"EpisodeRecord", episodeText(100, 0)}}, nullptr,
         [] {
             ASSERT_TRUE(ServerResCache::StoryEpisodeRecords());
             const auto& list = ServerResCache::StoryEpisodeRecords()->episodeRecords;
             ASSERT_EQ(list.size(), 1u);
             EXPECT_EQ(list[0].episodeID, 0);
         }},
        {"a finish's player record replaces the cached one", "StoryFinish",
         [](auto& m, auto cb) { m.StoryFinish(10000902, 1, cb); },
         {{"UserData", Json{{"UID", "u"}, {"tutorialProgress", 2}}.dump()}}, nullptr,
         [] { EXPECT_EQ(ServerResCache::UserData()->tutorialProgress, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerWorld w;
        // A nullptr row gives an empty std::function, which tests false; calling it would throw.
        // The step comes after the world is built and before the call starts, so the call meets
        // the prepared cache.
        if (c.before) c.before();
        Json blocks = c.blocks;
        // Added to each row because an answer without the next step does not reach the callback,
        // as the last test shows, and the wait below would fail.
        blocks["StoryStartData"] = startData("GoStoryMap", 10001001);
        w.server->registerOperation(c.posted, [blocks](standin::OperationCall&) { return answerWith(blocks); });
        Replies replies;
        c.start(*ServerAPIManager::GetInstance(), replies.cb());
        ASSERT_TRUE(w.pumpUntil([&] { return !replies.got.empty(); }));
        EXPECT_THAT(replies.got, testing::ElementsAre("null"));
        c.check();
    }
}

// The refused answer, with code -1, also carries a GoMyPage step. That shows the blocks of a
// refusal are not stored, while its result text reaches the callback unchanged.
TEST(StoryOperations, ARefusalPassesItsTextAndKeepsTheNextStepThatWasStored) {
    ServerWorld w;
    auto previous = std::make_shared<ResStoryStartData>();
    previous->command = "GoAdventure";
    ServerResCache::StoryStartData() = previous;
    w.server->registerOperation("StoryStartNext", [](standin::OperationCall&) {
        return answerWith({{"StoryStartData", startData("GoMyPage", 1)}}, -1, "error_no_enough_ticket");
    });
    Replies replies;
    ServerAPIManager::GetInstance()->StoryStartNext(100, 1, true, replies.cb());
    ASSERT_TRUE(w.pumpUntil([&] { return !replies.got.empty(); }));
    EXPECT_THAT(replies.got, testing::ElementsAre("error_no_enough_ticket"));
    // Compares the shared pointers, not their contents: a new object with the same GoAdventure
    // command would fail here.
    EXPECT_EQ(ServerResCache::StoryStartData(), previous);
    EXPECT_EQ(w.dialogs.connectionShows, 0);
}

// Error code 0 alone does not make a success. Without a StoryStartData block the connection dialog
// is shown and the callback is held back, so the wait is on the dialog.
TEST(StoryOperations, AnAnswerWithoutTheNextStepIsServerTroubleNotASuccess) {
    ServerWorld w;
    w.server->registerOperation("StoryFinish", [](standin::OperationCall&) { return answerWith(Json::object()); });
    Replies replies;
    ServerAPIManager::GetInstance()->StoryFinish(10001001, 1, replies.cb());
    ASSERT_TRUE(w.pumpUntil([&] { return w.dialogs.connectionShows == 1; }));
    EXPECT_TRUE(replies.got.empty()) << "the caller waits behind the retry dialog";
    EXPECT_FALSE(ServerResCache::StoryStartData());
}
