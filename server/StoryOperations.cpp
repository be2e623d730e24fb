/*
 * Describes story operations as data: each spec pairs an operation name with the blocks that say
 * which parts of the answer are read and where they are kept. The small helpers fix each block's
 * key, kind and need once, so the operations differ only in their name and block list. Each spec
 * is built on the first call of its function and shared by reference afterwards.
 */
#include "server/StoryOperations.h"

namespace server_op::ops {
namespace {

// The initializer is positional, so its values must stay in the order of OperationSpec's fields.
// The name fills the first two, and each spec made here is Refusable.
Spec make(std::string name, std::vector<Block> blocks) {
    return std::make_shared<const OperationSpec>(
        OperationSpec{name, name, Group::Refusable, std::move(blocks), {}, {}, true});
}

// The one Required block here; the others are Optional.
Block storyStart() {
    return replace<ResStoryStartData>("StoryStartData", Kind::Object, Need::Required, &ServerResCache::StoryStartData);
}
Block userData() {
    // Read as RecordText, unlike the Object blocks around it.
    return replace<ResGetUserData>("UserData", Kind::RecordText, Need::Optional, &ServerResCache::UserData);
}
Block storyResult() {
    return replace<ResStoryResultData>("StoryResult", Kind::Object, Need::Optional, &ServerResCache::StoryResultData);
}
// Unlike the home page's data, a story answer without the hunt event keeps the one cached.
Block huntData() {
    return replaceWhenDecoded<ResGetHuntData>("HuntData", Kind::Object, Need::Optional, &ServerResCache::HuntData);
}
// Series and episode records go through merge helpers, which take no cache member here.
Block series() { return mergeSeriesRecord("SeriesRecord", Need::Optional); }
Block episode() { return mergeEpisodeRecord("EpisodeRecord", Need::Optional); }

}  // namespace

const Spec& StoryStartNext() {
    static const Spec s =
        make("StoryStartNext", {storyStart(), userData(), series(), episode(), storyResult(), huntData()});
    return s;
}

const Spec& StoryFinish() {
    static const Spec s = make("StoryFinish", {storyStart(), storyResult(), userData(), series(), episode()});
    return s;
}

const Spec& StoryReplay() {
    // There is no series or episode block, so this spec does not ask for progress records to be
    // merged.
    static const Spec s = make("StoryReplay", {storyStart(), userData(), huntData()});
    return s;
}

const Spec& StoryResultSelect() {
    static const Spec s = make("StoryResultSelect", {storyStart(), series()});
    return s;
}

const Spec& StoryCompleteMotedoMission() {
    static const Spec s = make("StoryCompleteMotedoMission", {storyStart()});
    return s;
}

const Spec& StoryRestartEpisode() {
    static const Spec s = make("StoryRestartEpisode", {storyStart(), series(), episode()});
    return s;
}

const Spec& SkipPrologueTutorialPart1() {
    static const Spec s = make("SkipPrologueTutorialPart1", {storyStart(), userData(), series(), episode()});
    return s;
}

const Spec& SkipPrologueTutorialPart2() {
    static const Spec s = make("SkipPrologueTutorialPart2", {storyStart(), userData(), series(), episode()});
    return s;
}

}  // namespace server_op::ops
