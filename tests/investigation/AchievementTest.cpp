// The episode result window stepped frame by frame to its rank, and the
// ending choice played against the stand-in to the ending chapter.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/core/Templates.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "investigation/AchievementManager.h"
#include "investigation/templates/AchievementTemplates.h"
#include "scenario/TutorialManager.h"
#include "scenario/templates/TutorialTemplates.h"
#include "shell/popUP_manager.h"
#include "shell/popUP_setting.h"
#include "tests/scenario/StoryServerFixture.h"
#include "tests/support/Screenshot.h"

using namespace story_test;

namespace {

Json sampleStoryTable() {
    std::ifstream in(sourceRoot() / "content/sample/clientData/Story/100.json", std::ios::binary);
    return Json::parse(in);
}

// The real host in place of the stage's recording one.
void useRealHost(StoryStage& s) {
    registerAchievementTemplates(s.engine().service<eng::Templates>());
    registerTutorialTemplates(s.engine().service<eng::Templates>());
    EpisodeResultHost::SetMaker([]() -> EpisodeResultHost* { return AchievementManager::Make(); });
    s.neighbours.home->setTable(100, sampleStoryTable());
}

void cacheResult(int episode, int mirume, int quick, int motedo, const std::string& rank) {
    auto result = std::make_shared<ResStoryResultData>();
    result->penalyScore = 20;
    result->mirumeMurkle = mirume;
    result->mirumeQuick = quick;
    result->totalMotedo = motedo;
    result->gainRank = rank;
    ServerResCache::StoryResultData() = result;
    auto series = std::make_shared<ResSeriesRecords>();
    SeriesRecord record;
    record.seriesID = 100;
    record.currentEpisodeID = episode;
    series->seriesRecords.push_back(record);
    ServerResCache::StorySeriesRecords() = series;
}

std::string textOf(const eng::Handle<eng::Text>& t) { return t.get() ? t->text : "(none)"; }

eng::Object* shownDialog() {
    popUP_manager* dialogs = popUP_manager::instance();
    eng::Handle<eng::Object>* field = dialogs ? dialogs->fieldOf(popUP_manager::popUpType::small) : nullptr;
    eng::Object* o = field ? field->get() : nullptr;
    return o && o->activeInHierarchy() ? o : nullptr;
}

bool pressIn(eng::Object& o, const std::string& name) {
    for (eng::Button* b : o.getComponentsInChildren<eng::Button>())
        if (b->object().name() == name && b->object().activeInHierarchy()) return b->click();
    return false;
}

}  // namespace

TEST(EpisodeResult, TheLinesTypeOneAfterAnotherAndTheRankFollowsThem) {
    StoryStage s({});
    useRealHost(s);
    eng::Renderer& renderer = testing_support::openHeadless(s.engine());
    cacheResult(4, 120, 30, 80, "C");
    AchievementManager* host = AchievementManager::GetInstance();
    ASSERT_TRUE(host);
    EXPECT_FALSE(host->object().activeSelf()) << "made inactive";
    host->SetupResult();
    WindowAchievementResult& w = *host->windowP1;
    ASSERT_TRUE(w.object().activeInHierarchy());
    EXPECT_FALSE(host->windowP2->object().activeSelf());
    EXPECT_EQ(textOf(w.missText), "20");
    EXPECT_EQ(textOf(w.mirumeText), "120");
    EXPECT_EQ(textOf(w.earlyText), "30");
    EXPECT_TRUE(s.log.contains("object_achievement_4thmurkle")) << "the phase picture of episode 4 is looked up";
    EXPECT_TRUE(s.log.contains("object_achievement_rank_c")) << "the rank's picture in lower case";

    // Lines appear in order; each waits for the one before to show its score.
    std::vector<int> order;
    ASSERT_TRUE(s.h.stepUntil(
        [&] {
            for (int i : {0, 1, 3, 4})
                if (w.endResults[size_t(i)]->object().activeSelf() &&
                    std::find(order.begin(), order.end(), i) == order.end())
                    order.push_back(i);
            return w.rankImg->object().activeSelf();
        },
        1200));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 4}));
    EXPECT_FALSE(w.endResults[2]->object().activeSelf());
    struct Line {
        int index;
        std::string title, score;
    };
    for (const Line& l : std::vector<Line>{{0, "懷疑階段成績", "120"},
                                          {1, "快速通關獎勵", "30"},
                                          {3, "4th Murkle判斷力", "150"},
                                          {4, "4th Murkle\n   通關時的魅力值", "80"}}) {
        SCOPED_TRACE(l.index);
        EXPECT_EQ(textOf(w.endResults[size_t(l.index)]->windowText), l.title);
        EXPECT_EQ(textOf(w.endResults[size_t(l.index)]->windowScore), l.score);
    }
    s.step(90);
    EXPECT_FALSE(w.rankBGImg->object().activeSelf()) << "rank C has no pattern";
    EXPECT_TRUE(w.btnEndinfo->activeSelf()) << "past episode 1";
    EXPECT_TRUE(w.btnNext->activeSelf());
    EXPECT_FALSE(TutorialManager::IsShown()) << "the first-result help belongs to episode 1";
    testing_support::readScreenshot(renderer, "episode_result_rank");

    // Its next button opens the ending choice in the same host.
    ASSERT_TRUE(pressIn(w.object(), "btnNext"));
    EXPECT_FALSE(w.object().activeSelf());
    EXPECT_TRUE(host->windowP2->object().activeSelf());
}

TEST(EpisodeResult, RankAndEpisodeDecideThePatternTheEndInfoButtonAndTheFirstHelp) {
    struct Case {
        int episode;
        std::string rank;
        bool pattern, endInfo, help;
    };
    for (const Case& c : std::vector<Case>{{1, "S", true, false, true}, {2, "B", true, true, false}, {3, "C", false, true, false}}) {
        SCOPED_TRACE(c.episode);
        StoryStage s({});
        useRealHost(s);
        cacheResult(c.episode, 50, 0, 10, c.rank);
        AchievementManager* host = AchievementManager::GetInstance();
        ASSERT_TRUE(host);
        host->SetupResult();
        WindowAchievementResult& w = *host->windowP1;
        ASSERT_TRUE(s.h.stepUntil([&] { return w.btnNext->activeSelf(); }, 1200));
        s.step(30);
        EXPECT_EQ(w.rankBGImg->object().activeSelf(), c.pattern);
        EXPECT_EQ(w.btnEndinfo->activeSelf(), c.endInfo);
        EXPECT_EQ(TutorialManager::IsShown(), c.help);
    }
}

TEST(EpisodeResult, WithoutAResultOrItsRecordTheStoryPagesErrorLeadsHome) {
    StoryStage s({});
    useRealHost(s);
    ServerResCache::StoryResultData() = nullptr;
    AchievementManager* host = AchievementManager::GetInstance();
    ASSERT_TRUE(host);
    host->SetupResult();
    s.step(2);
    EXPECT_EQ(s.engine().manager<EpisodeResultHost>(), nullptr) << "the host is gone";
    ASSERT_TRUE(shownDialog() || popUP_manager::instance()->anyStockDialogShown()) << "the error dialog";
}

TEST(EndingChoice, TheRankOpensItsEndingsAndTheChoiceIsPlayedToTheEndingChapter) {
    std::map<std::string, Json> chapters;
    for (const char* name : {"10001003", "10001004", "ep1_culprit"}) chapters[name] = sampleEventFile(name);
    StoryServerStage s(chapters);
    useRealHost(s);
    eng::Renderer& renderer = testing_support::openHeadless(s.engine());
    s.login();
    s.inEpisodeOne({10001001, 10001002, 10001003}, 60);
    s.player([](standin::Player& p) {
        p.story["penalty"]["100:1"] = 50;  // judgement 50 with 60 charm points: rank B
        return 0;
    });
    // The culprit chapter is over; the server rates it.
    bool finished = false;
    s.player([](standin::Player& p) {
        p.story["playing"] = {{"chapterID", 10001003}};
        return 0;
    });
    ServerAPIManager::GetInstance()->StoryFinish(10001003, 2, [&](std::optional<std::string> e) {
        finished = true;
        s.in->ServerAfterEndEvent(std::move(e));
    });
    ASSERT_TRUE(s.pumpUntil([&] { return finished; }));
    AchievementManager* host = AchievementManager::GetInstance();
    ASSERT_TRUE(host && host->windowP1->object().activeInHierarchy());
    ASSERT_EQ(ServerResCache::StoryResultData()->gainRank, "B");
    ASSERT_TRUE(s.pumpUntil([&] { return host->windowP1->btnNext->activeSelf(); }));
    ASSERT_TRUE(pressIn(host->windowP1->object(), "btnNext"));

    WindowAchievementSelect& w = *host->windowP2;
    std::vector<std::string> types;
    std::vector<bool> pressable;
    for (auto& b : w.selects) {
        types.push_back(b->object().activeSelf() ? b->edType : "-");
        pressable.push_back(b->btnSelect->interactable);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"true", "secret", "love", "dameo"}));
    EXPECT_EQ(pressable, (std::vector<bool>{false, false, true, true})) << "rank B opens love and dameo";
    EXPECT_TRUE(s.log.contains("bar_achievement_endselect_2")) << "episode 1 uses the banner numbered 2";
    EXPECT_TRUE(s.log.contains("object_achievement_endselect_title_abc"));
    s.step(40);
    testing_support::readScreenshot(renderer, "ending_choice");

    // No leaves everything as it was; yes sends the ending's chapter.
    ASSERT_TRUE(w.selects[2]->btnSelect->click());
    eng::Object* dialog = shownDialog();
    ASSERT_TRUE(dialog);
    EXPECT_THAT(dialog->getComponent<popUP_setting>()->content->text,
                testing::HasSubstr("使用1張故事票閱讀「真相」？"));
    ASSERT_TRUE(pressIn(*dialog, "NO"));
    EXPECT_TRUE(s.requests("StoryResultSelect").empty());
    EXPECT_TRUE(w.selects[2]->btnSelect->interactable);
    ASSERT_TRUE(w.selects[2]->btnSelect->click());
    ASSERT_TRUE(pressIn(*shownDialog(), "YES"));
    ASSERT_TRUE(s.pumpUntil([&] { return s.in->isRunning && s.ev->chID == 10001004; }));
    EXPECT_EQ(s.requests("StoryResultSelect"), std::vector<std::string>{R"(StoryResultSelect {"chapterID":10001004})"});
    s.step(2);
    EXPECT_EQ(s.engine().manager<EpisodeResultHost>(), nullptr) << "the host destroyed itself";
}

TEST(EndingChoice, WhatTheWindowCannotBeShownFromGoesToTheStoryPagesErrorInsteadOfAWindow) {
    struct Case {
        const char* name;
        std::function<void(Json& table)> change;
        int episode;
        std::string rank;
    };
    const std::vector<Case> cases = {
        {"an episode the table does not hold", [](Json&) {}, 7, "S"},
        {"a rank that opens nothing", [](Json& t) { t["episodes"][1]["rank_c_result_chapter"] = Json::array(); }, 1, "C"},
        {"the only opened ending without its chapter",
         [](Json& t) { t["episodes"][1].erase("dameo_end_chapter"); }, 1, "C"},
        {"an ending chapter of the wrong type",
         [](Json& t) { t["episodes"][1]["dameo_end_chapter"] = "10001004"; }, 1, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryStage s({});
        useRealHost(s);
        Json table = sampleStoryTable();
        c.change(table);
        s.neighbours.home->setTable(100, table);
        cacheResult(c.episode, 10, 0, 0, c.rank);
        AchievementManager* host = AchievementManager::GetInstance();
        ASSERT_TRUE(host);
        host->SetupSelect();
        s.step(2);
        EXPECT_EQ(s.engine().manager<EpisodeResultHost>(), nullptr) << "no window that cannot be left";
        EXPECT_TRUE(popUP_manager::instance()->anyStockDialogShown()) << "the error dialog";
    }
}
