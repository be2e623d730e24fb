/*
 * Sends the home controller to a chapter by label and checks that the interpreter is running at
 * that label's block.
 */
#include <gtest/gtest.h>

#include "home/MyPageMode.h"
#include "tests/scenario/StoryPageFixture.h"

using namespace story_test;

TEST(HomeNavigation, GoAdventureStartsTheStoryPageOnTheChapterWithTheConfirmSound) {
    constexpr int kChapter = 10000902;
    const Json blocks = Json::array({{{"StartTalk", "[1]開頭"}}, {{"Label", "mid"}, {"StartTalk", "[2]中間"}}});
    StoryStage s({{std::to_string(kChapter), chapter(blocks)}});
    MyPageMode::GetInstance()->GoAdventure(kChapter, "mid");
    EXPECT_TRUE(s.in->isRunning);
    // The label "mid" is on the second block, so the index is 1.
    EXPECT_EQ(s.in->scenarioBlockIndex, 1);
    EXPECT_EQ(s.played(), std::vector<std::string>{"ui se_01"});
}
