// The charm-point gate in the client against the stand-in: what it shows for
// the points owned and needed, its tutorial, the challenge that passes it and
// leads into the chapter, and where each next step and refusal leads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "economy/motedoMission_controller.h"
#include "economy/motedoMission_manager.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "home/episodePOPUP_manager.h"
#include "quiz/AppealTimeAnimEvent.h"
#include "scenario/ADVManager.h"
#include "scenario/GameInterpreter.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "server/ServerResCache.h"
#include "shell/loading_manager.h"
#include "tests/app/HomeStage.h"
#include "tools/standin/Operation.h"
#include "tools/standin/PlayerStore.h"
#include "tests/support/Screenshot.h"

using namespace home_test;

namespace {

constexpr int kFirst = 10001001, kSecond = 10001002, kThird = 10001003;
using Gate = motedoMission_controller;

// A player whose first two chapters of episode 1 are done, on the home page
// of a client whose stand-in follows the sample's story tables.
struct GateStage : HomeStage {
    GateStage() : HomeStage(true, false, true) {}

    void progress(int charm, std::vector<int> done = {kFirst, kSecond}, int currentChapter = kSecond) {
        edit([&](standin::Player& p) {
            p.seriesRecords = Json::array({{{"seriesID", 100},
                                            {"currentEpisodeID", 1},
                                            {"currentChapterID", currentChapter},
                                            {"currentLabelID", ""},
                                            {"currentQuicklyFinishTime", standin::PlayerStore::kNever},
                                            {"currentMotedoPass", false},
                                            {"currentChapterDone", done},
                                            {"openEpisode", {0, 1}}}});
            p.motedoData["motedo"] = charm;
            p.userData["loginBonusTime"] = p.userData["freeTicketLastUpdateTime"];
            p.userData["adsLoginBonusTime"] = p.userData["freeTicketLastUpdateTime"];
        });
        EXPECT_THAT(reloadAndEnter(), testing::ElementsAre("menu"));
    }

    Gate* gate() {
        motedoMission_manager* m = motedoMission_manager::instance();
        eng::Object* o = m ? m->motedo_obj.get() : nullptr;
        return o ? o->getComponent<Gate>() : nullptr;
    }
    bool gateShown() {
        Gate* g = gate();
        return g && g->object().activeInHierarchy();
    }
    // The gate is open: one content shown and the black cover down.
    bool gateOpen() {
        Gate* g = gate();
        return gateShown() && !g->blackBlock->activeSelf() &&
               (g->contentClear_Root->activeSelf() || g->contentNotClear_Root->activeSelf());
    }
    bool tutorialShown() {
        TutorialManager* t = TutorialManager::existing();
        return t && t->object().activeSelf();
    }

    // From the home page's start button through the chapter list's play button to the open gate.
    bool toGate() {
        if (!c.tap("btnStart")) return false;
        if (!c.tap("playBTN")) return false;
        return c.until([&] { return gateOpen(); }, 600, "the charm-point gate");
    }
    // Lets the opening animation play to its end.
    void afterOpening() {
        for (int i = 0; i < 120; ++i) c.frame();
    }

    std::vector<std::string> storyRequests() {
        std::vector<std::string> out;
        for (const auto& r : servers.game->requests()) {
            if (r.operation.rfind("Story", 0) != 0) continue;
            Json params = r.params;
            for (const char* own : {"UID", "token"}) params.erase(own);
            out.push_back(r.operation + " " + params.dump());
        }
        return out;
    }
    Json storedSeries() {
        Json out;
        edit([&](standin::Player& p) { out = p.seriesRecords[0]; });
        return out;
    }
};

// The client's base-story table with the third chapter asking for `need` charm points.
void needInTable(int need) {
    Json table = *MyPageMode::storyData();
    for (Json& part : table["episodes"][1]["parts"])
        for (Json& chapter : part["chapters"])
            if (chapter["chapter_id"] == kThird) chapter["needMotedo"] = need;
    MyPageMode::storyData() = std::make_shared<const Json>(std::move(table));
}

GameInterpreter* storyInterpreter() {
    ADVManager* page = ADVManager::existing();
    return page ? page->interpreter.get() : nullptr;
}

}  // namespace

TEST(CharmPointGate, ANewPlayerMeetsItBeforeTheThirdChapterAndItsChallengeLeadsIntoTheChapter) {
    GateStage s;
    s.progress(0);
    s.servers.game->clearRequests();
    ASSERT_TRUE(s.toGate()) << app::describeScreen(*s.c.engine);
    Gate* gate = s.gate();
    EXPECT_TRUE(gate->contentClear_Root->activeSelf()) << "the sample's gate asks for no more than a new player has";
    EXPECT_EQ(gate->remainingMotedo->text, "0");
    EXPECT_EQ(s.storedSeries()["currentChapterID"], kThird) << "the gated chapter is the current one";

    s.afterOpening();
    ASSERT_TRUE(s.tutorialShown()) << "the first gate of a fresh account explains itself";
    ASSERT_TRUE(s.c.tap("btnOK"));
    ASSERT_TRUE(s.c.tap("GoChallenge"));
    EXPECT_FALSE(s.tutorialShown()) << "no hand is left pointing at a gate that has gone";
    ASSERT_TRUE(s.c.until([&] { return s.c.shown("YES"); }, 600, "the ticket question"));
    EXPECT_TRUE(s.gateShown() && s.gate()->blackBlock->activeSelf()) << "the gate waits, covered, behind the question";
    ASSERT_TRUE(s.c.tap("YES"));
    ASSERT_TRUE(s.c.until(
        [&] {
            GameInterpreter* in = storyInterpreter();
            return in && in->isRunning && !s.gateShown();
        },
        900, "the third chapter"));
    EXPECT_EQ(s.storyRequests(), (std::vector<std::string>{
                                     R"(StoryStartNext {"episodeID":1,"payTicket":false,"seriesID":100})",
                                     R"(StoryCompleteMotedoMission {"chapterID":10001003})",
                                     R"(StoryStartNext {"episodeID":1,"payTicket":false,"seriesID":100})",
                                     R"(StoryStartNext {"episodeID":1,"payTicket":true,"seriesID":100})",
                                 }));
    EXPECT_EQ(ServerResCache::StoryStartData()->chapterID, kThird);
    EXPECT_EQ(ServerResCache::StoryStartData()->command, "GoAdventure");
    const Json stored = s.storedSeries();
    EXPECT_EQ(stored["currentMotedoPass"], true) << "the stand-in keeps the pass";
    EXPECT_EQ(ServerResCache::StorySeriesRecords()->GetSeriesRecord(100)->currentMotedoPass, true);
}

TEST(CharmPointGate, BothContentsReadAt720x1280) {
    GateStage s;
    s.progress(25);
    eng::Renderer& renderer = testing_support::openHeadless(*s.c.engine);
    // The gate's tutorial was followed before.
    ServerResCache::FlagData().push_back(Gate::kTutorialFlag);
    struct Case {
        const char* name;
        int need;
        const char* shown;
    };
    for (const Case& k : {Case{"motedo_gate_not_reached", 60, "contentNotClear_Root"},
                          Case{"motedo_gate_reached", 20, "contentClear_Root"}}) {
        SCOPED_TRACE(k.name);
        needInTable(k.need);
        if (s.gateShown()) s.gate()->hide();
        ASSERT_TRUE(s.toGate()) << app::describeScreen(*s.c.engine);
        s.afterOpening();
        EXPECT_FALSE(s.tutorialShown());
        ASSERT_TRUE(s.c.shown(k.shown));
        const eng::Texture frame = testing_support::readScreenshot(renderer, k.name);
        ASSERT_EQ(frame.width, 720);
        ASSERT_EQ(frame.height, 1280);
        for (const auto& t : s.gate()->nowMotedo) {
            if (!t->object().activeInHierarchy()) continue;
            EXPECT_EQ(t->text, "25");
            EXPECT_GT(testing_support::brightestIn(frame, t->rectTransform()->worldBounds()).sum(), 300)
                << "the owned points can be read";
        }
    }
}
