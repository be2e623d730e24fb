// The story-ticket window's first form against the stand-in: its question,
// a ticket spent on yes with the story page carrying on, and every way out
// running exactly one of the caller's two callbacks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "economy/TicketManager.h"
#include "home/MyPageMode.h"
#include "scenario/ADVDatabase.h"
#include "tests/scenario/StoryServerFixture.h"
#include "tests/support/Screenshot.h"

using namespace story_test;

namespace {

struct TicketStage : StoryServerStage {
    TicketStage() : StoryServerStage({{"10001002", sampleEventFile("10001002")}}) {
        eng::installRole<StoryTicketWindow>(engine(), &TicketManager::instance, &TicketManager::existing);
        login();
        inEpisodeOne({10001001});
        // The story tables are static and can outlast a stage, so each stage empties them before
        // adding series 100 from the sample.
        MyPageMode::ClearStoryTables();
        std::ifstream in(sourceRoot() / "content/sample/clientData/Story/100.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(MyPageMode::AddStoryTable(100, Json::parse(text.str())));
        // The cached next step. Its 100, 1 and 10001002 are the values the first test expects back
        // as seriesID, episodeID and ev->chID.
        ServerResCache::StoryStartData() = std::make_shared<ResStoryStartData>();
        *ServerResCache::StoryStartData() = {"GoRequestPayTicket", 100, 1, 10001002, "", 0, 0};
    }
    std::vector<std::string> callbacks;
    // The callback keeps this and the bare pointer, so the stage and the text must outlive it;
    // string literals do. Every run appends, so a callback run twice, or both run, shows up in the
    // list.
    std::function<void()> note(const char* what) {
        return [this, what] { callbacks.push_back(what); };
    }
};

}  // namespace

TEST(TicketManager, YesSpendsATicketOnTheStoredNextStepAndTheStoryPageCarriesOn) {
    TicketStage s;
    s.in->OpenTicketWindow(s.note("ok"), s.note("cancel"));
    EXPECT_EQ(s.questionText(), "使用1張故事票閱讀「誰在說謊」？") << "the chapter's own caption";
    ASSERT_TRUE(s.answerQuestion(true));
    ASSERT_TRUE(s.settle());
    s.step(2);
    EXPECT_EQ(s.requests(), std::vector<std::string>{R"(StoryStartNext {"episodeID":1,"payTicket":true,"seriesID":100})"});
    EXPECT_EQ(s.callbacks, std::vector<std::string>{"ok"});
    EXPECT_TRUE(s.in->isRunning);
    EXPECT_EQ(s.ev->chID, 10001002);
    EXPECT_EQ(s.player([](standin::Player& p) { return p.userData["freeTicket"].get<int>(); }), 4);
}

TEST(TicketManager, EveryOtherWayOutRunsTheCancelCallbackOrGoesHome) {
    struct Case {
        const char* name;
        bool withCallbacks;
        bool yes;
        int freeTickets;
        std::vector<std::string> callbacks;
        std::vector<std::string> calls;  // the home page's, once the dialogs are answered
    };
    // Only the last row expects both effects: with 0 tickets the yes is refused, and once the
    // refusal is acknowledged the cancel callback has run and goMyPage has been called.
    const Case cases[] = {
        {"no, from a page", true, false, 5, {"cancel"}, {}},
        {"no, from the story page after a chapter", false, false, 5, {}, {"goMyPage"}},
        {"yes without a ticket left", true, true, 0, {"cancel"}, {"goMyPage"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TicketStage s;
        s.player([&](standin::Player& p) { return p.userData["freeTicket"] = c.freeTickets; });
        // Drops whatever the setup logged, because the calls are compared as an exact list below.
        s.neighbours.log->calls.clear();
        if (c.withCallbacks)
            s.in->OpenTicketWindow(s.note("ok"), s.note("cancel"));
        else
            s.in->OpenTicketWindow({}, {});
        ASSERT_TRUE(s.answerQuestion(c.yes));
        ASSERT_TRUE(s.settle());
        s.step(2);
        // Every yes in the table is a refused one; a row whose yes succeeds would not fit this
        // branch, which requires the error dialog.
        if (c.yes) {
            EXPECT_EQ(s.dialogText(), std::string(ADVDatabase::Vocab::ErrorServerAPICommon)) << "the refusal is shown";
            ASSERT_TRUE(s.pressDialogOK());
            s.step();
        }
        EXPECT_EQ(s.callbacks, c.callbacks);
        EXPECT_EQ(s.calls(), c.calls);
        EXPECT_FALSE(s.in->isRunning);
    }
}

TEST(TicketManager, TheQuestionReadsOverTheStoryPage) {
    TicketStage s;
    eng::Renderer& renderer = testing_support::openHeadless(s.engine());
    s.in->OpenTicketWindow({}, {});
    s.step(30);
    const eng::Texture frame = testing_support::readScreenshot(renderer, "ticket_question");
    ASSERT_EQ(frame.width, 720);
    Object* question = s.question();
    ASSERT_TRUE(question);
    // The label's world rectangle serves directly as the picture area, without conversion, so it
    // relies on world units and pixels matching.
    const eng::Rect text = question->getComponent<popUP_setting>()->content->object().getComponent<eng::RectTransform>()->worldBounds();
    EXPECT_GT(testing_support::brightestIn(frame, text).sum(), 0);
}
