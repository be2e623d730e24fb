// A chapter's film goes through the film manager: whatever keeps it from
// playing, the chapter goes on as after a skipped film.

#include <gtest/gtest.h>

#include "boot/video_controller.h"
#include "tests/scenario/StoryPageFixture.h"

using namespace story_test;

namespace {

constexpr int kChapter = 10001001;

// Both ways of failing must end alike: the pause is lifted, no loading overlay is left up, and the
// interpreter reaches the second block.
TEST(ChapterFilm, AFilmThatCannotPlayIsPassedOverAndTheChapterGoesOn) {
    struct Case {
        const char* name;
        eng::device::Reply prepare;
        double seconds;  // until the chapter goes on
    };
    // A refusal is answered at once, so 0.2 seconds are enough. A player that never replies is
    // given up only after the prepare timeout, so that case waits the timeout and 0.2 seconds
    // more.
    const std::vector<Case> cases = {
        {"the player refuses it", eng::device::Reply::fail(2, "undecodable"), 0.2},
        {"it never becomes ready", eng::device::Reply::never(), video_controller::kPrepareTimeout + 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryStage s({{std::to_string(kChapter),
                       chapter(Json::array({{{"Movie", "op.mp4"}, {"MsgMode", 1}, {"StartTalk", "[31]"}},
                                            {{"StartTalk", "[1]之後"}}}))}});
        // The reply is queued before the chapter starts, because the film is prepared as soon as
        // its block is played.
        s.video().script().queue("prepare", c.prepare);
        s.start(kChapter);
        // The waiting time counts from the prepare call, not from the start of the chapter.
        ASSERT_TRUE(s.h.stepUntil([&] { return !s.video().script().callsTo("prepare").empty(); }, 120));
        ASSERT_TRUE(s.in->pauseFlag) << "the film pauses the block";
        s.stepSeconds(c.seconds);
        EXPECT_FALSE(s.in->pauseFlag);
        // There may be no loading manager at all, which counts as no overlay.
        EXPECT_FALSE(loading_manager::instance() && loading_manager::instance()->isLoading);
        ASSERT_TRUE(s.h.stepUntil([&] { return s.in->scenarioBlockIndex == 1; }, 120));
    }
}

}  // namespace
