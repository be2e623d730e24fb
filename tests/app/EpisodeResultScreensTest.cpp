// The episode result window, the first result's help and the ending choice on
// a client that has downloaded the sample content, drawn with its pictures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "investigation/AchievementManager.h"
#include "scenario/TutorialManager.h"
#include "server/ServerResCache.h"
#include "tests/app/HomeStage.h"
#include "tests/support/Screenshot.h"

using namespace home_test;

namespace {

// A rank-S result of the sample's first episode.
void cacheFirstEpisodeResult() {
    auto result = std::make_shared<ResStoryResultData>();
    result->penalyScore = 10;
    result->mirumeMurkle = 150;
    result->mirumeQuick = 40;
    result->totalMotedo = 90;
    result->gainRank = "S";
    ServerResCache::StoryResultData() = result;
    // A copy is changed and swapped in, so a holder of the old shared pointer keeps its records as
    // they were. The cached records are dereferenced here, so the home page has to be entered
    // first.
    auto series = std::make_shared<ResSeriesRecords>(*ServerResCache::StorySeriesRecords());
    SeriesRecord* record = series->GetSeriesRecord(100);
    ASSERT_TRUE(record);
    record->currentEpisodeID = 1;
    ServerResCache::StorySeriesRecords() = series;
}

// An empty handle and an image without a sprite both give "(none)", so a missing picture shows up
// as a readable mismatch and not as a null dereference.
std::string spriteOf(const eng::Handle<eng::Image>& image) {
    return image.get() && image->sprite ? image->sprite->name : "(none)";
}

}  // namespace

TEST(EpisodeResultScreens, TheResultTheFirstResultsHelpAndTheEndingChoiceShowTheSamplesPictures) {
    HomeStage s;
    eng::Renderer& renderer = testing_support::openHeadless(*s.c.engine);
    ASSERT_THAT(s.reloadAndEnter(), testing::Contains("menu"));
    cacheFirstEpisodeResult();

    AchievementManager* host = AchievementManager::GetInstance();
    ASSERT_TRUE(host);
    host->SetupResult();
    WindowAchievementResult& result = *host->windowP1;
    // No frame runs between SetupResult and these checks: the sprites must be set by the call
    // itself, though the rank is revealed later.
    EXPECT_EQ(spriteOf(result.murkleImg[0]), "object_achievement_1stmurkle");
    EXPECT_EQ(spriteOf(result.rankImg), "object_achievement_rank_s");
    EXPECT_EQ(spriteOf(result.rankBGImg), "object_achievement_rank_s_pattern");

    // The first episode's result asks its help once the rank is in.
    ASSERT_TRUE(s.c.until([] { return TutorialManager::IsShown(); }, 1800, "the first result's help"));
    for (int i = 0; i < 20; ++i) s.c.frame();
    testing_support::readScreenshot(renderer, "tutorial_endResult1");
    // The help has two pages: the first OK must leave it shown, the second must close it.
    TutorialManager::existing()->BtnOK();
    ASSERT_TRUE(TutorialManager::IsShown()) << "its second page";
    TutorialManager::existing()->BtnOK();
    EXPECT_FALSE(TutorialManager::IsShown());

    ASSERT_TRUE(s.c.until([&] { return result.btnNext->activeInHierarchy(); }, 1200, "the next button"));
    for (int i = 0; i < 60; ++i) s.c.frame();
    EXPECT_TRUE(result.rankImg->object().activeInHierarchy());
    EXPECT_TRUE(result.rankBGImg->object().activeInHierarchy()) << "rank S shows its pattern";
    testing_support::readScreenshot(renderer, "episode_result_rank_sample");

    // press fails when the button is missing, hidden or refuses the click, so this one check
    // covers all three.
    ASSERT_TRUE(press(result.object(), {"btnNext"}));
    WindowAchievementSelect& choice = *host->windowP2;
    for (int i = 0; i < 60; ++i) s.c.frame();
    ASSERT_TRUE(choice.object().activeInHierarchy());
    EXPECT_EQ(spriteOf(choice.bunnerImg), "bar_achievement_endselect_2");
    EXPECT_EQ(spriteOf(choice.helpImg), "object_achievement_endselect_title_s");
    const char* endings[] = {"true", "secret", "love", "dameo"};
    // The size is asserted because the loop below indexes four entries.
    ASSERT_EQ(choice.selects.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(endings[i]);
        // The names follow the order of the choices: for i = 2 the button is
        // "button_achievement_endselect_love" and the text
        // "object_achievement_endselect_text_love".
        EXPECT_EQ(spriteOf(choice.selects[i]->btnImg), std::string("button_achievement_endselect_") + endings[i]);
        EXPECT_EQ(spriteOf(choice.selects[i]->descImg), std::string("object_achievement_endselect_text_") + endings[i]);
    }
    testing_support::readScreenshot(renderer, "ending_choice_sample");
}
