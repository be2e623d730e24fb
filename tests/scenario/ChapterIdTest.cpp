/*
 * Checks how a chapter number is taken apart and how a story type is chosen from the parts. The
 * first test fixes the arithmetic on the number alone; the later ones build on it, because a
 * GameEventData asks the home page's hooks about the series that came out of its chapter number.
 * The hooks live in one shared instance, so a Harness is created before they are set or relied on
 * as unset.
 */
#include <gtest/gtest.h>

#include <set>

#include "scenario/ChapterId.h"
#include "scenario/GameEventData.h"
#include "scenario/ScenarioHooks.h"
#include "tests/support/Harness.h"

using testing_support::Harness;

// The expected values fit integer division: series is id / 100000, episode is the remainder /
// 1000, and season is series / 100. So 10203002 gives series 102, remainder 3002, episode 3,
// season 1. Episode 0 is what makes a prologue. Short numbers do not fail but give zeros, as 999
// does.
TEST(ChapterId, SplitsIntoSeriesEpisodeAndSeason) {
    struct Case {
        int chapterID;
        int series, episode, season;
        bool prologue;
    };
    const Case cases[] = {
        {10000902, 100, 0, 1, true},    // the first prologue chapter
        {10000912, 100, 0, 1, true},
        {10001001, 100, 1, 1, false},
        {10099999, 100, 99, 1, false},  // the last episode of a series
        {10100003, 101, 0, 1, true},    // an event series of season 1
        {10203002, 102, 3, 1, false},
        {20005001, 200, 5, 2, false},
        {2000001001, 20000, 1, 200, false},  // a card story
        {2000100002, 20001, 0, 200, true},
        {100000, 1, 0, 0, true},
        {999, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapterID);
        EXPECT_EQ(chapter_id::SeriesOf(c.chapterID), c.series);
        EXPECT_EQ(chapter_id::EpisodeOf(c.chapterID), c.episode);
        EXPECT_EQ(chapter_id::SeasonOf(c.chapterID), c.season);
        EXPECT_EQ(chapter_id::IsPrologue(c.chapterID), c.prologue);
        EXPECT_EQ(chapter_id::FileName(c.chapterID), std::to_string(c.chapterID));
    }
}

// The order under test is card, base, love, event, and base again when no table knows the series.
// Several cases put one series in more than one table, so swapping two of the questions makes a
// case fail.
TEST(StoryType, SeasonTwoHundredFirstThenTheStoryTablesBaseLoveEvent) {
    struct Case {
        const char* name;
        int chapterID;
        std::set<int> base, love, event;
        StoryType type;
    };
    const Case cases[] = {
        {"season 200 is a card story whatever the tables say", 2000001001, {20000}, {20000}, {}, StoryType::Card},
        {"a base series", 10001001, {100}, {}, {}, StoryType::Base},
        {"a love series", 10101001, {100}, {101}, {}, StoryType::Love},
        {"an event series", 10201001, {100}, {101}, {102}, StoryType::Event},
        {"base wins over love", 10101001, {101}, {101}, {101}, StoryType::Base},
        {"love wins over event", 10101001, {}, {101}, {101}, StoryType::Love},
        {"a series the tables do not know", 30001001, {100}, {101}, {102}, StoryType::Base},
        // During the prologue the home page answers base for every series.
        {"the prologue's tables", 10101001, {100, 101, 102}, {101}, {102}, StoryType::Base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        ScenarioHooks& hooks = ScenarioHooks::instance();
        // The hooks keep a reference to the case, so they may be called only while the array of
        // cases lives.
        hooks.isBaseStory = [&c](int s) { return c.base.count(s) > 0; };
        hooks.isLoveStory = [&c](int s) { return c.love.count(s) > 0; };
        hooks.isEventStory = [&c](int s) { return c.event.count(s) > 0; };
        GameEventData event;
        event.SetChapterIds(c.chapterID);
        // -1 stands for the series of the chapter set just before, so SetChapterIds has to come
        // first.
        event.SetStoryType(-1);
        EXPECT_EQ(event.storyType, int(c.type));
        EXPECT_EQ(event.IsBaseStory(), c.type == StoryType::Base);
        EXPECT_EQ(event.IsLoveStory(), c.type == StoryType::Love);
        EXPECT_EQ(event.IsEventStory(), c.type == StoryType::Event);
        EXPECT_EQ(event.IsCardStory(), c.type == StoryType::Card);
    }
}

// Chapter 10001001 belongs to series 100, which the love hook denies, while the explicit 101 is
// accepted. Going back to -1 shows that the explicit series is not remembered.
TEST(StoryType, AnExplicitSeriesIsAskedInsteadOfTheChaptersOwn) {
    Harness h;
    ScenarioHooks::instance().isLoveStory = [](int s) { return s == 101; };
    GameEventData event;
    event.SetChapterIds(10001001);
    event.SetStoryType(101);
    EXPECT_TRUE(event.IsLoveStory());
    event.SetStoryType(-1);
    EXPECT_TRUE(event.IsBaseStory());
}

// An unset hook must count as a no and not be called, since calling an empty std::function throws.
TEST(StoryType, WithoutTheHomePagesHooksEveryChapterOutsideSeasonTwoHundredIsABaseStory) {
    Harness h;
    EXPECT_EQ(StoryTypeOf(101, 1), StoryType::Base);
    EXPECT_EQ(StoryTypeOf(20000, 200), StoryType::Card);
}
