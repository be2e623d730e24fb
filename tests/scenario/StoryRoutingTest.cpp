// The story page's routing of the server's next step after a chapter: every
// command by the running story's type, the requests it sends, what it opens
// and whether the loading overlay is up afterwards; refusals, the day-change
// test and the tutorial's end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scenario/ADVDatabase.h"
#include "tests/scenario/StoryServerFixture.h"

using namespace story_test;

namespace {

// In these ids, integer division by 100000 gives the series number that the rows below pair with
// them: 10001001 gives 100, 10100001 gives 101, 10300001 gives 103 and 2000001001 gives 20000. A
// new id has to keep to this, since the running chapter's series selects the row's story type.
constexpr int kBase = 10001001;
constexpr int kLove = 10100001;
constexpr int kEvent = 10300001;
constexpr int kCard = 2000001001;

// Chapter scripts keyed by id as text. The four chapters that get ended share one short script,
// while 10001002, the follow-up, has a second entry labelled "L", so that starting at the label
// (index 1) can be told from starting at the top (index 0).
std::map<std::string, Json> chapters() {
    std::map<std::string, Json> out;
    for (int id : {kBase, kLove, kEvent, kCard})
        out[std::to_string(id)] = chapter(Json::array({{{"StartTalk", "[1]話"}}, {{"EndEvent", 1}}}));
    out["10001002"] = chapter(Json::array({{{"StartTalk", "[1]話"}}, {{"Label", "L"}, {"StartTalk", "[1]標"}}}));
    return out;
}

// A loading manager that does not exist counts as an overlay that is down.
bool overlayUp() {
    loading_manager* loading = loading_manager::instance();
    return loading && loading->isLoading;
}

// Builds the same text as the fixture's requests(), which drops UID and token and dumps the rest
// compactly. For kBase and ending 1 that is StoryFinish {"chapterID":10001001,"endEvent":1}.
std::string finishOf(int chapterID, int ending) {
    return "StoryFinish " + Json{{"chapterID", chapterID}, {"endEvent", ending}}.dump();
}

}  // namespace

TEST(StoryRouting, EveryNextStepByStoryTypeSendsOpensAndEndsTheOverlayAsItsRowSays) {
    struct Case {
        const char* name;
        int running;     // the chapter that ends; its series gives the story type
        Json next;       // what the server answers its end with
        // Runs once the chapter has started and the call log is cleared, just before the chapter
        // ends. It is the place to script a second answer or change client state; null when the
        // row needs neither.
        std::function<void(StoryServerStage&)> before;
        std::vector<std::string> calls;     // the neighbours' calls, in order
        // Leave the "StoryFinish" out of a row: the loop puts it in front before comparing. An
        // empty list therefore means the step is carried out without asking the server again.
        std::vector<std::string> requests;  // after the chapter's own "StoryFinish"
        bool pageShown;                     // the story page is still shown
        // Extra expectations, run last on the settled stage; may be null.
        std::function<void(StoryServerStage&)> check;
    };
    const Case cases[] = {
        {"the next chapter is played", kBase, nextStep("GoAdventure", 100, 1, 10001002, ""), nullptr,
         {"closePageAndPopup"}, {}, true,
         [](StoryServerStage& s) {
             EXPECT_TRUE(s.in->isRunning);
             EXPECT_EQ(s.ev->chID, 10001002);
         }},
        {"at the label the server keeps", kBase, nextStep("GoAdventure", 100, 1, 10001002, "L"), nullptr,
         {"closePageAndPopup"}, {}, true, [](StoryServerStage& s) { EXPECT_EQ(s.in->scenarioBlockIndex, 1); }},
        {"an adventure that names no chapter goes home", kBase, nextStep("GoAdventure", 100, 1, 0), nullptr,
         {"goMyPage"}, {}, false, nullptr},
        {"the next chapter is asked for without a ticket", kBase, nextStep("GoNextChapter", 100, 1, 10001002),
         [](StoryServerStage& s) { s.answer("StoryStartNext", nextStep("GoRequestPayTicket", 100, 1, 10001002)); },
         {"ticket.Appear 0"}, {R"(StoryStartNext {"episodeID":1,"payTicket":false,"seriesID":100})"}, true, nullptr},
        {"with the automatic ticket it is paid", kBase, nextStep("GoNextChapter", 100, 1, 10001002),
         [](StoryServerStage& s) {
             // Must be set before the chapter ends, because payTicket in the follow-up request
             // depends on it: true here, false in the row above, which leaves the preference
             // alone.
             s.engine().service<eng::Prefs>().setInt(GameInterpreter::kAutoTicketKey, 1);
             // The second answer is routed like the first, so this row ends at home with the page
             // hidden instead of at the ticket window.
             s.answer("StoryStartNext", nextStep("GoMyPage", 100, 1, 0));
         },
         {"goMyPage"}, {R"(StoryStartNext {"episodeID":1,"payTicket":true,"seriesID":100})"}, false, nullptr},
        {"a next chapter of no episode goes home", kBase, nextStep("GoNextChapter", 0, 1, 0), nullptr, {"goMyPage"}, {},
         false, nullptr},
        {"the next replay", kBase, nextStep("GoNextChapterReplay", 100, 1, 10001002),
         [](StoryServerStage& s) { s.answer("StoryReplay", nextStep("GoRequestPayTicketForReplay", 100, 1, 10001002)); },
         {"ticket.Appear 1"}, {R"(StoryReplay {"chapterID":10001002,"payTicket":false})"}, true, nullptr},
        {"the ticket window", kBase, nextStep("GoRequestPayTicket", 100, 1, 10001002), nullptr, {"ticket.Appear 0"}, {},
         true, nullptr},
        {"the ticket window for a replay", kBase, nextStep("GoRequestPayTicketForReplay", 100, 1, kBase), nullptr,
         {"ticket.Appear 1"}, {}, true, nullptr},
        {"the charm-point gate", kBase, nextStep("GoMotedoMission", 100, 1, 10001003), nullptr,
         {"gate.show popUP_Canvas_root 1"}, {}, false, nullptr},
        {"the episode result", kBase, nextStep("GoEpisodeResult", 100, 1, 10001003), nullptr, {"result.SetupResult"},
         {}, true, [](StoryServerStage& s) { EXPECT_FALSE(s.in->isRunning) << "the story page is reset"; }},
        {"the story map after a base story", kBase, nextStep("GoStoryMap", 100, 1, kBase), nullptr,
         {"storyMap.GoStoryMap 1 fade"}, {}, false, nullptr},
        {"the love-story page after a love story", kLove, nextStep("GoStoryMap", 101, 0, kLove), nullptr,
         {"love.Show fade"}, {}, false, nullptr},
        {"home after a love story of another series", kLove, nextStep("GoStoryMap", 102, 0, 10200001), nullptr,
         {"goMyPage"}, {}, false, nullptr},
        {"home after an event story", kEvent, nextStep("GoStoryMap", 103, 0, kEvent), nullptr, {"goMyPage"}, {},
         false, nullptr},
        {"home after a card story", kCard, nextStep("GoStoryMap", 20000, 0, kCard), nullptr, {"goMyPage"}, {}, false,
         nullptr},
        {"home", kBase, nextStep("GoMyPage", 100, 1, 0), nullptr, {"goMyPage"}, {}, false, nullptr},
        {"the card collection", kBase, nextStep("GoOtokoZukan", 100, 1, 0),
         [](StoryServerStage& s) { s.in->ChangeAutoMode(1); }, {"zukan.Show"}, {}, true,
         [](StoryServerStage& s) { EXPECT_FALSE(s.in->autoMode); }},
        {"a command the story page does not know goes home", kBase, nextStep("GoElsewhere", 100, 1, 0), nullptr,
         {"goMyPage"}, {}, false, nullptr},
        {"one in other letter case too", kBase, nextStep("gomypage", 100, 1, 0), nullptr, {"goMyPage"}, {}, false,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage per row, with its own server, player folder and scripted answers, so a row
        // cannot inherit the answers of the one before.
        StoryServerStage s(chapters());
        // Login has to come before inEpisodeOne(), which looks the player up on the server by the
        // uid that login stores.
        s.login();
        s.inEpisodeOne();
        s.answer("StoryFinish", c.next);
        s.start(c.running);
        // Drops whatever login and the chapter start logged, so the comparison below sees just the
        // calls caused by the end.
        s.neighbours.log->calls.clear();
        if (c.before) c.before(s);

        s.in->EndEvent(1);
        // Checked before any frame is pumped, so the reply cannot have been handled yet.
        EXPECT_TRUE(overlayUp()) << "the end waits for the server behind the overlay";
        // Settling needs three checks in a row with no request in flight. A reply that sends a
        // follow-up request resets that count, so two-request rows are waited out as well. A
        // failure here leaves the whole test, not just this row.
        ASSERT_TRUE(s.settle());
        s.step(2);

        std::vector<std::string> expectedRequests = {finishOf(c.running, 1)};
        expectedRequests.insert(expectedRequests.end(), c.requests.begin(), c.requests.end());
        EXPECT_EQ(s.requests(), expectedRequests);
        EXPECT_EQ(s.calls(), c.calls);
        EXPECT_FALSE(overlayUp()) << "no step leaves the overlay up";
        EXPECT_EQ(s.shown(&s.page->object()), c.pageShown);
        if (c.check) c.check(s);
    }
}

TEST(StoryRouting, ARefusalShowsItsDialogWithTheOverlayEndedAndItsOkGoesHome) {
    // The first refusal has a text of its own; the second shows the common server error.
    struct Case {
        const char* refusal;
        std::string_view text;
    };
    const Case cases[] = {
        {"error_episode_isnt_opened", ADVDatabase::Vocab::ErrorEPisnotOpen},
        {"error_no_enough_ticket", ADVDatabase::Vocab::ErrorServerAPICommon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        StoryServerStage s(chapters());
        s.login();
        s.inEpisodeOne();
        // With a nonzero error code the fixture leaves the next step out of the answer, so the
        // empty Json is never sent; the refusal travels in "result".
        s.answer("StoryFinish", Json(), -1, c.refusal);
        s.start(kBase);
        s.neighbours.log->calls.clear();
        s.in->EndEvent(1);
        ASSERT_TRUE(s.settle());
        s.step(2);
        EXPECT_FALSE(overlayUp());
        EXPECT_EQ(s.dialogText(), std::string(c.text));
        EXPECT_TRUE(s.calls().empty()) << "home only on OK";
        EXPECT_TRUE(s.log.has(c.refusal));
        ASSERT_TRUE(s.pressDialogOK());
        s.step();
        EXPECT_EQ(s.calls(), std::vector<std::string>{"goMyPage"});
    }
}

TEST(StoryRouting, ADayChangeIsNoticedOnlyAfterTheTutorialOnceItsOverFlagIsSaved) {
    struct Case {
        const char* name;
        int tutorialProgress;
        bool overFlag;
        double hoursSinceBonus;
        bool dayChange;
        bool sendsOverFlag;
    };
    // The limit is inclusive: 24 hours is 86400 seconds and counts as a new day, 86399 seconds
    // does not. The last two rows are well past a day at 48 hours, so there the missing flag or
    // the tutorial progress is what holds the dialog back.
    const Case cases[] = {
        {"a whole day after the bonus", 2, true, 24, true, false},
        {"a second short of a day", 2, true, 24 - 1 / 3600.0, false, false},
        {"the first end after the tutorial sends the flag instead", 2, false, 48, false, true},
        {"in the tutorial", 1, true, 48, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryServerStage s(chapters());
        s.login();
        s.answer("StoryFinish", nextStep("GoMyPage", 100, 1, 0));
        // Set after login, which fills the cached records; set earlier, these values could be
        // overwritten.
        ServerResCache::UserData()->tutorialProgress = c.tutorialProgress;
        ServerResCache::FlagData() = c.overFlag ? std::vector<std::string>{"pevo_over"} : std::vector<std::string>{};
        auto info = std::make_shared<ResGetClientInfo>();
        ServerResCache::ClientInfo() = info;
        // Measured back from the server time of the very object just put in the cache, so the
        // row's hours are the gap the client sees.
        ServerResCache::UserData()->loginBonusTime = info->GetServerTime().plusSeconds(-c.hoursSinceBonus * 3600);
        s.start(kBase);
        s.neighbours.log->calls.clear();
        s.in->EndEvent(1);
        ASSERT_TRUE(s.settle());
        s.step(2);
        if (c.dayChange) {
            EXPECT_EQ(s.dialogText(), GameInterpreter::kDayChangeText);
            EXPECT_TRUE(overlayUp()) << "the overlay stays under the dialog";
            EXPECT_TRUE(s.calls().empty()) << "nothing is routed";
            ASSERT_TRUE(s.pressDialogOK());
            s.step(2);
        }
        // Both paths finish here: after the dialog's OK on a day change, otherwise straight from
        // the scripted GoMyPage.
        EXPECT_EQ(s.calls(), std::vector<std::string>{"goMyPage"});
        // The saved flag and the SDK event go together: the row that lacks "pevo_over" produces
        // both once, the others neither.
        EXPECT_EQ(s.flags, c.sendsOverFlag ? std::vector<std::string>{"pevo_over"} : std::vector<std::string>{});
        EXPECT_EQ(s.sdkEvents, c.sendsOverFlag ? std::vector<std::string>{"pevo_over"} : std::vector<std::string>{});
    }
}

TEST(StoryRouting, TheOverlayStaysUpWhileTheNextChapterIsAskedForAndEndsWithItsAnswer) {
    StoryServerStage s(chapters());
    s.login();
    s.inEpisodeOne();
    s.answer("StoryFinish", nextStep("GoNextChapter", 100, 1, 10001002));
    s.answer("StoryStartNext", nextStep("GoRequestPayTicket", 100, 1, 10001002));
    s.start(kBase);
    s.neighbours.log->calls.clear();

    // Holding the reply to "StoryFinish" gives the test a fixed point from which to catch the
    // request that follows it.
    s.server->holdReplies(1);
    s.in->EndEvent(1);
    ASSERT_TRUE(s.pumpUntil([&] { return s.server->heldReplies() == 1; }));
    // No frame runs in between, so the next request cannot have gone out yet.
    s.server->releaseReplies();
    s.server->holdReplies(1);
    // Two requests means "StoryFinish" and "StoryStartNext" have both arrived, and the held reply
    // is now the second one's.
    ASSERT_TRUE(s.pumpUntil([&] { return s.requests().size() == 2 && s.server->heldReplies() == 1; }));
    // Extra frames give the client time to drop the overlay or open something too early, which the
    // next two checks would show.
    s.step(3);
    EXPECT_TRUE(overlayUp()) << "the routed request keeps the overlay up";
    EXPECT_TRUE(s.calls().empty());
    // Release before settling: a held reply keeps its request in flight, and settle() would use up
    // its frames and fail.
    s.server->releaseReplies();
    ASSERT_TRUE(s.settle());
    s.step(2);
    EXPECT_FALSE(overlayUp());
    EXPECT_EQ(s.calls(), std::vector<std::string>{"ticket.Appear 0"});
}
