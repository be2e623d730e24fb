/*
 * Checks the story page as a single object: where it is made, that closing it hides it while the
 * chapter keeps running, and at which block Show starts. A StoryStage is built from chapters keyed
 * by their number and gives access to the page and its interpreter. The page's static state is
 * checked across two engines that live one after the other.
 */
#include <gtest/gtest.h>

#include "tests/scenario/StoryPageFixture.h"

using namespace story_test;

namespace {

constexpr int kChapter = 10000902;

Json twoBlocks() {
    return chapter(Json::array({{{"StartTalk", "[1]開頭"}}, {{"Label", "mid"}, {"StartTalk", "[2]中間"}}}));
}

}  // namespace

TEST(ADVManager, IsMadeOnceUnderTheHomeScenesMiddleLayerAndHidesWithoutDisposingTheChapter) {
    StoryStage s({{std::to_string(kChapter), twoBlocks()}});
    ADVManager* page = s.page.get();
    EXPECT_EQ(ADVManager::instance(), page);
    EXPECT_EQ(page->object().parent(), s.neighbours.home->mid.get());
    EXPECT_FALSE(s.shown(&page->object())) << "made hidden";
    EXPECT_EQ(page->interpreter->gameEvent.get(), page->gameEvent.get());

    s.start(kChapter);
    EXPECT_TRUE(s.shown(&page->object()));
    page->Close();
    EXPECT_FALSE(s.shown(&page->object()));
    EXPECT_TRUE(s.in->isRunning) << "closing only hides the page";
}

TEST(ADVManager, ShowStartsAtTheFirstBlockWithoutALabelAndAtTheLabelWithOne) {
    struct Case {
        const char* name;
        std::optional<std::string> label;
        int block;
    };
    // An empty string and no value must both mean the first block. "mid" labels the second entry
    // of twoBlocks, hence index 1.
    const Case cases[] = {
        {"an empty label", std::string(), 0},
        {"no label", std::nullopt, 0},
        {"a label", std::string("mid"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryStage s({{std::to_string(kChapter), twoBlocks()}});
        s.page->Show(kChapter, c.label);
        // Show sets the index itself, before a frame has run. The same check after the step proves
        // that the first frame does not move past the block.
        EXPECT_EQ(s.in->scenarioBlockIndex, c.block);
        s.step();
        EXPECT_TRUE(s.message().isBusy());
        EXPECT_EQ(s.in->scenarioBlockIndex, c.block);
    }
}

// The inner scope ends the first stage before the Harness is made, so a flag or page left over in
// static state would show up in the second engine.
TEST(ADVManager, ANewEngineStartsWithoutAPageAndWithTheSkipQuestionsUnasked) {
    {
        StoryStage s({{std::to_string(kChapter), twoBlocks()}});
        ADVManager::tutorialSkipP1() = true;
        ADVManager::spritesCache()["x"] = nullptr;
        ADVManager::DisposeSprite();
        EXPECT_TRUE(ADVManager::spritesCache().empty());
    }
    testing_support::Harness h;
    EXPECT_EQ(ADVManager::existing(), nullptr);
    EXPECT_FALSE(ADVManager::tutorialSkipP1());
    EXPECT_FALSE(ADVManager::tutorialSkipP2());
    scenario_test::LogCapture log;
    EXPECT_EQ(ADVManager::instance(), nullptr) << "no template registered";
    EXPECT_TRUE(log.contains("Adventure"));
}

