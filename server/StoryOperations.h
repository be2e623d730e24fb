#pragma once

#include "server/ServerOperations.h"

// The story-progress operations, one row each. Every one but "StoryCheckPoint"
// answers with the story-start record, whose command names the next step.
namespace server_op::ops {

const Spec& StoryStartNext();
const Spec& StoryFinish();
const Spec& StoryReplay();
const Spec& StoryResultSelect();
const Spec& StoryCompleteMotedoMission();
const Spec& StoryRestartEpisode();
const Spec& SkipPrologueTutorialPart1();
const Spec& SkipPrologueTutorialPart2();

}  // namespace server_op::ops
