#pragma once

#include <string>

// A chapter is named by one integer: series × 100000 + episode × 1000 +
// chapter number (three digits). The season is the series' hundreds.
namespace chapter_id {

// Season 200 holds the card stories.
inline constexpr int kCardStorySeason = 200;
// Episode 0 of a series is its prologue.
inline constexpr int kPrologueEpisode = 0;

constexpr int SeriesOf(int chapterID) { return chapterID / 100000; }
// The episode, 0 to 99.
constexpr int EpisodeOf(int chapterID) { return chapterID / 1000 - (chapterID / 100000) * 100; }
constexpr int SeasonOf(int chapterID) { return chapterID / 10000000; }
constexpr bool IsPrologue(int chapterID) { return EpisodeOf(chapterID) == kPrologueEpisode; }
// The name of the chapter's file: the id in decimal.
inline std::string FileName(int chapterID) { return std::to_string(chapterID); }

}  // namespace chapter_id

// The kinds of story a chapter can belong to; the numbers are what
// GameEvent's storyType holds.
enum class StoryType : int { Base = 0, Love = 1, Event = 2, Card = 3 };

// The story type of a series in a season: season 200 is the card stories;
// otherwise the home page's story tables decide, base first, then love, then
// event; a series they do not know is a base story.
StoryType StoryTypeOf(int seriesID, int seasonID);
