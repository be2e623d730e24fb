/*
 * Sorts a story into its type by its ids.
 */
#include "scenario/ChapterId.h"

#include "scenario/ScenarioHooks.h"

StoryType StoryTypeOf(int seriesID, int seasonID) {
    // The season is tested first and outranks the series; a series that no check knows counts as
    // Base.
    if (seasonID == chapter_id::kCardStorySeason) return StoryType::Card;
    const ScenarioHooks& hooks = ScenarioHooks::instance();
    if (hooks.IsBaseStory(seriesID)) return StoryType::Base;
    if (hooks.IsLoveStory(seriesID)) return StoryType::Love;
    if (hooks.IsEventStory(seriesID)) return StoryType::Event;
    return StoryType::Base;
}
