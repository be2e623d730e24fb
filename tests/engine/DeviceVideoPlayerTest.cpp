#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/DeviceBench.h"

using namespace eng;
using namespace eng::device;
using testing_support::DeviceBench;

namespace {

using Lines = std::vector<std::string>;

std::string describe(const VideoEvent& e) {
    switch (e.type) {
        case VideoEvent::Type::Prepared: return "prepared";
        case VideoEvent::Type::Ended: return "ended";
        case VideoEvent::Type::Error: return "error:" + e.error;
    }
    return "?";
}
}  // namespace

TEST(VideoPlayer, EndsAfterItsScriptedLengthOnTheUnscaledClock) {
    for (double timeScale : {1.0, 0.0, 3.0}) {
        SCOPED_TRACE(timeScale);
        DeviceBench b;
        b.h.engine().setTimeScale(timeScale);
        std::vector<std::pair<std::string, uint64_t>> events;
        VideoPlayer& video = b.devices.videoPlayer();
        video.setListener([&](const VideoEvent& e) { events.emplace_back(describe(e), b.frame()); });
        b.video().setPlayLength("/data/video_1/ep01.mp4", 0.5);
        b.video().script().queue("prepare", Reply::answer(2));
        video.prepare("/data/video_1/ep01.mp4");
        b.h.step(2);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], std::make_pair(std::string("prepared"), uint64_t(2)));
        video.play();
        EXPECT_TRUE(video.isPlaying());
        b.h.step(29);  // frame 31: 29/60 s played
        EXPECT_TRUE(video.isPlaying());
        EXPECT_EQ(events.size(), 1u);
        b.h.step();  // frame 32: 30/60 s
        EXPECT_FALSE(video.isPlaying());
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1], std::make_pair(std::string("ended"), uint64_t(32)));
        b.h.step(60);
        EXPECT_EQ(events.size(), 2u) << "ends once";
    }
}

TEST(VideoPlayer, FailedPreparationReportsAnErrorAndDoesNotPlay) {
    DeviceBench b;
    Lines events;
    VideoPlayer& video = b.devices.videoPlayer();
    video.setListener([&](const VideoEvent& e) { events.push_back(describe(e)); });
    b.video().script().queue("prepare", Reply::fail(1, "unreadable file"));
    video.prepare("/missing.mp4");
    b.h.step();
    video.play();
    b.h.step(120);
    EXPECT_EQ(events, Lines{"error:unreadable file"});
    EXPECT_FALSE(video.isPlaying());
}

TEST(VideoPlayer, SkipEndsOnlyASkippableFilmAndStopEndsWithoutEvent) {
    struct Case {
        const char* name;
        bool skippable;
        bool stop;
        Lines events;
        bool playing;
    };
    const std::vector<Case> cases = {
        {"skippable film is skipped", true, false, {"prepared", "ended"}, false},
        {"film that may not be skipped plays on", false, false, {"prepared"}, true},
        {"stopped film reports no end", true, true, {"prepared"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceBench b;
        Lines events;
        VideoPlayer& video = b.devices.videoPlayer();
        video.setListener([&](const VideoEvent& e) { events.push_back(describe(e)); });
        b.video().setPlayLength("op", 10);
        b.video().script().queue("prepare", Reply::answer(1));
        video.setSkippable(c.skippable);
        video.prepare("op");
        b.h.step();
        video.play();
        b.h.step(5);
        if (c.stop) video.stop();
        b.video().skip();
        b.h.step(5);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(video.isPlaying(), c.playing);
    }
}
