#pragma once

#include <memory>

#include "tools/standin/Operation.h"
#include "tools/standin/StoryCatalogue.h"

namespace standin {

// The story-progress operations: "StoryStartNext", "StoryCheckPoint",
// "StoryFinish", "StoryReplay", "StoryResultSelect",
// "StoryCompleteMotedoMission", "StoryRestartEpisode",
// "SkipPrologueTutorialPart1" and "SkipPrologueTutorialPart2".
//
// Each player's way through the story is kept in the player store: the
// series records (current episode, chapter and label, chapters done, open
// episodes, charm-point pass), the episode records (cleared, rank, endings
// unlocked and read) and, in Player::story, what the client is not sent as a
// record: the chapter being played on the story's way ("playing") and the
// one being replayed beside it ("replaying"), the ending each chapter ended with ("endings"), the check points in order
// ("checkPoints"), the penalty of each episode ("penalty") and the chapters
// whose charm-point gate was passed ("motedoPassed").
//
// The rules of the next step, which the client only follows:
// - a start plays the first chapter of the episode's main line not yet done,
//   or resumes the chapter being played at the label of its last check point;
// - a chapter whose table entry has an integer "needMotedo" (0 included) is
//   gated until the gate is passed: the start answers "GoMotedoMission" and
//   makes it the series' current chapter with its pass false; the pass
//   ("StoryCompleteMotedoMission", refused below the needed charm points)
//   sets the pass true and answers "GoNextChapter";
// - a chapter costs one story ticket (free first, then bought) unless it is
//   a prologue chapter or is being resumed; without the pay-ticket flag the
//   answer asks for the ticket window instead;
// - the end of a chapter goes on to the next one, to the episode result after
//   the culprit selection, to the story map after an ending or the last
//   chapter, and home at the end of the prologue (which ends the tutorial);
// - a replay of a chapter already done goes on replaying the next one done.
inline constexpr const char* kEpisodeNotOpened = "error_episode_isnt_opened";
inline constexpr const char* kNoEnoughTicket = "error_no_enough_ticket";
inline constexpr const char* kNoEnoughMotedo = "error_no_enough_motedo";
inline constexpr const char* kChapterNotPlaying = "error_chapter_isnt_playing";
inline constexpr const char* kTutorialIsOver = "error_tutorial_is_over";

// The chapter numbers below this one are the first half of the prologue.
inline constexpr int kPrologueSecondHalf = 912;

void addStoryOperations(HandlerTable& table, std::shared_ptr<const StoryCatalogue> catalogue);

}  // namespace standin
