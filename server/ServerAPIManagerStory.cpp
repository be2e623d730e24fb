// The story-progress operations of ServerAPIManager.

#include "server/ServerAPIManager.h"
#include "server/StoryOperations.h"

namespace ops = server_op::ops;

namespace {

// Puts the callback in the second field, text, and leaves plain and draw empty. Each story
// operation here uses this helper, because each reports null or a refusal text.
ServerAPIManager::OperationCallback text(ServerAPIManager::TextCallback cb) { return {{}, std::move(cb), {}}; }

}  // namespace

// The starter only hands the routine to the manager's object. A caller that has to wait for the
// step inside a routine of its own uses the underscore method instead, which takes the same
// arguments.
void ServerAPIManager::StoryStartNext(int seriesID, int episodeID, bool payTicket, TextCallback callback) {
    startRoutine(_StoryStartNext(seriesID, episodeID, payTicket, std::move(callback)));
}
// The keys are added in the order in which the operation defines them: seriesID, episodeID,
// payTicket. When the callback gets null, the new story-start record is already in the cache, so
// the callback can read the next command at once.
eng::Routine ServerAPIManager::_StoryStartNext(int seriesID, int episodeID, bool payTicket, TextCallback callback) {
    ServerParams p;
    p.add("seriesID", int32_t(seriesID));
    p.add("episodeID", int32_t(episodeID));
    p.add("payTicket", payTicket);
    return Run(ops::StoryStartNext(), std::move(p), text(std::move(callback)));
}

void ServerAPIManager::StoryFinish(int chapterID, int endEvent, TextCallback callback) {
    startRoutine(_StoryFinish(chapterID, endEvent, std::move(callback)));
}
// Both numbers go out as given. An endEvent of 0 is still posted and not treated as absent.
eng::Routine ServerAPIManager::_StoryFinish(int chapterID, int endEvent, TextCallback callback) {
    ServerParams p;
    p.add("chapterID", int32_t(chapterID));
    p.add("endEvent", int32_t(endEvent));
    return Run(ops::StoryFinish(), std::move(p), text(std::move(callback)));
}

void ServerAPIManager::StoryReplay(int chapterID, bool payTicket, TextCallback callback) {
    startRoutine(_StoryReplay(chapterID, payTicket, std::move(callback)));
}
// Takes a chapterID where _StoryStartNext takes a series and an episode, but payTicket is again
// the last key.
eng::Routine ServerAPIManager::_StoryReplay(int chapterID, bool payTicket, TextCallback callback) {
    ServerParams p;
    p.add("chapterID", int32_t(chapterID));
    p.add("payTicket", payTicket);
    return Run(ops::StoryReplay(), std::move(p), text(std::move(callback)));
}

void ServerAPIManager::StoryResultSelect(int chapterID, TextCallback callback) {
    startRoutine(_StoryResultSelect(chapterID, std::move(callback)));
}
// Carries only the chapter; the choice of step lies in the operation definition passed to Run.
eng::Routine ServerAPIManager::_StoryResultSelect(int chapterID, TextCallback callback) {
    ServerParams p;
    p.add("chapterID", int32_t(chapterID));
    return Run(ops::StoryResultSelect(), std::move(p), text(std::move(callback)));
}

void ServerAPIManager::StoryCompleteMotedoMission(int chapterID, TextCallback callback) {
    startRoutine(_StoryCompleteMotedoMission(chapterID, std::move(callback)));
}
eng::Routine ServerAPIManager::_StoryCompleteMotedoMission(int chapterID, TextCallback callback) {
    ServerParams p;
    p.add("chapterID", int32_t(chapterID));
    return Run(ops::StoryCompleteMotedoMission(), std::move(p), text(std::move(callback)));
}

void ServerAPIManager::StoryRestartEpisode(int seriesID, int episodeID, TextCallback callback) {
    startRoutine(_StoryRestartEpisode(seriesID, episodeID, std::move(callback)));
}
// Sends the same pair as _StoryStartNext, in the same order, but without payTicket.
eng::Routine ServerAPIManager::_StoryRestartEpisode(int seriesID, int episodeID, TextCallback callback) {
    ServerParams p;
    p.add("seriesID", int32_t(seriesID));
    p.add("episodeID", int32_t(episodeID));
    return Run(ops::StoryRestartEpisode(), std::move(p), text(std::move(callback)));
}

void ServerAPIManager::SkipPrologueTutorialPart1(TextCallback callback) {
    startRoutine(_SkipPrologueTutorialPart1(std::move(callback)));
}
// The part is not a parameter. Part 1 and part 2 are two separate definitions with no keys of
// their own, so the two methods differ only in the definition they pass.
eng::Routine ServerAPIManager::_SkipPrologueTutorialPart1(TextCallback callback) {
    return Run(ops::SkipPrologueTutorialPart1(), {}, text(std::move(callback)));
}

void ServerAPIManager::SkipPrologueTutorialPart2(TextCallback callback) {
    startRoutine(_SkipPrologueTutorialPart2(std::move(callback)));
}
eng::Routine ServerAPIManager::_SkipPrologueTutorialPart2(TextCallback callback) {
    return Run(ops::SkipPrologueTutorialPart2(), {}, text(std::move(callback)));
}
