/*
 * Tests FrameAnimation, which plays clips made of timed events and property tracks. Animated
 * bundles a harness, an object, the animation and a Receiver that logs the events it is sent.
 * Tests add clips, call play and advance time with h.step(frames, seconds), choosing frame lengths
 * that land before, on or far beyond event times. The log then shows which events fired and in
 * what order, while the track test reads the object's properties directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Harness.h"

using namespace eng;
using testing_support::Harness;

namespace {

using Lines = std::vector<std::string>;

// Receives animation events by name and records them.
struct Receiver : Component {
    ENG_COMPONENT(Receiver)
    Lines* log = nullptr;
    std::function<void(const std::string&)> react;
    // One handler for each form of event argument: none, an integer and a text. The logged text
    // includes the argument, so a wrong value shows as well as a wrong name.
    void awake() override {
        registerHandler("Hit", [this] { rec("Hit"); });
        registerHandlerInt("Count", [this](int n) { rec("Count " + std::to_string(n)); });
        registerHandlerText("Say", [this](const std::string& s) { rec("Say " + s); });
    }
    void rec(const std::string& what) {
        // Logged before reacting, so the event is on record even when the reaction ends the
        // playback.
        if (log) log->push_back(what);
        if (react) react(what);
    }
};

// Events are passed on in the order given, which lets a test hand them over unsorted.
AnimationClip eventsClip(const char* name, float length, bool loop, std::vector<AnimationEvent> events) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    c.loop = loop;
    c.events = std::move(events);
    return c;
}

struct Animated {
    // Members are initialised in the order of declaration, so the harness must come first: the
    // object and its components are created after the engine exists.
    Harness h;
    Lines log;
    Object* o = Object::create("anim");
    Receiver* receiver = o->addComponent<Receiver>();
    FrameAnimation* anim = o->addComponent<FrameAnimation>();
    Animated() { receiver->log = &log; }
};

}  // namespace

TEST(UiAnimation, EventsPassedInOneLargeFrameFireOnceEachInTimeOrder) {
    Animated a;
    // Added out of order on purpose.
    a.anim->addClip(eventsClip("intro", 1, false,
                               {{0.9f, "Say", std::string("end")}, {0.1f, "Hit", {}}, {0.5f, "Count", 7}}));
    ASSERT_TRUE(a.anim->play("intro"));
    // A single 2 s frame covers the whole 1 s clip, so all three events are due at once and the
    // clip ends in the same frame.
    a.h.step(1, 2.0);
    EXPECT_EQ(a.log, (Lines{"Hit", "Count 7", "Say end"}));
    EXPECT_FALSE(a.anim->isPlaying());
    a.h.step(5, 1.0);
    EXPECT_EQ(a.log.size(), 3u);
}

TEST(UiAnimation, EventsFireAsTheirTimeIsPassedFrameByFrame) {
    Animated a;
    a.anim->addClip(eventsClip("c", 1, false, {{0, "Say", std::string("start")}, {0.25f, "Hit", {}}, {1, "Say", std::string("last")}}));
    ASSERT_TRUE(a.anim->play("c"));
    // The frames end at 0.1, 0.25, 0.45 and 1.05 s. The third passes no event, and the last goes
    // beyond the clip's end at 1 s.
    a.h.step(1, 0.1);
    EXPECT_EQ(a.log, (Lines{"Say start"})) << "an event at 0 fires with the first frame";
    a.h.step(1, 0.15);
    EXPECT_EQ(a.log, (Lines{"Say start", "Hit"})) << "an event exactly at the frame's end fires in it";
    a.h.step(1, 0.2);
    EXPECT_EQ(a.log.size(), 2u);
    a.h.step(1, 0.6);
    EXPECT_EQ(a.log, (Lines{"Say start", "Hit", "Say last"})) << "an event at the end of the clip fires";
}

TEST(UiAnimation, LoopingClipsFireTheirEventsOncePerLoop) {
    struct Case {
        const char* name;
        std::vector<double> frames;
        // The event falls at 0.5, 1.5, 2.5 s and so on. One frame of 2.6 s passes three of them.
        // Frames ending at 0.4, 0.6, 1.1 and 1.3 s pass just the first, and frames ending at 1.0
        // and 1.5 s pass two.
        size_t fired;
    };
    // A 1 s loop with one event at 0.5 s.
    const Case cases[] = {
        {"one frame across three loops", {2.6}, 3},
        {"a frame ending just before the event", {0.49}, 0},
        {"many small frames over three seconds", std::vector<double>(180, 1.0 / 60.0), 3},
        {"frames that straddle the loop's end", {0.4, 0.2, 0.5, 0.2}, 1},
        {"a frame landing on the loop's end, then on the event", {1.0, 0.5}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animated a;
        a.anim->addClip(eventsClip("idle", 1, true, {{0.5f, "Hit", {}}}));
        ASSERT_TRUE(a.anim->play("idle"));
        for (double dt : c.frames) a.h.step(1, dt);
        EXPECT_EQ(a.log.size(), c.fired);
        EXPECT_TRUE(a.anim->isPlaying());
    }
}

TEST(UiAnimation, AHandlerMayEndThePlaybackAndTheRestOfTheFrameIsDropped) {
    struct Case {
        const char* name;
        std::function<void(Animated&)> react;
        Lines expected;
        bool objectRemains;
    };
    const Case cases[] = {
        {"destroys the object", [](Animated& a) { a.o->destroy(); }, {"Hit"}, false},
        {"deactivates the object", [](Animated& a) { a.o->setActive(false); }, {"Hit"}, true},
        {"stops the animation", [](Animated& a) { a.anim->stop(); }, {"Hit"}, true},
        {"plays another clip", [](Animated& a) { EXPECT_TRUE(a.anim->play("other")); }, {"Hit"}, true},
        {"destroys the animation component", [](Animated& a) { a.anim->destroy(); }, {"Hit"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animated a;
        a.anim->addClip(eventsClip("main", 1, true, {{0.2f, "Hit", {}}, {0.4f, "Say", std::string("after")}}));
        a.anim->addClip(eventsClip("other", 1, false, {}));
        a.receiver->react = [&](const std::string& what) {
            if (what == "Hit") c.react(a);
        };
        // The pointer in Animated may dangle once a handler has destroyed the object; the handle
        // reads as null instead.
        Handle<Object> self = a.o->handle();
        ASSERT_TRUE(a.anim->play("main"));
        // Left alone, 3 s of this 1 s loop would fire both events three times. The single Hit in
        // the log shows that the remaining events of the frame were dropped, and the steps after
        // it that playback did not pick up again.
        a.h.step(1, 3.0);
        a.h.step(3, 0.5);
        EXPECT_EQ(a.log, c.expected);
        EXPECT_EQ(bool(self.get()), c.objectRemains);
    }
}

TEST(UiAnimation, TracksDrivePositionScaleRotationColourChildActivityAndSprite) {
    Harness h;
    Object* o = Object::create("root");
    o->addComponent<RectTransform>();
    // The inner call runs first, giving root/inner/badge. The track's path "inner/badge" is
    // relative to the animated object, and an empty path means that object itself.
    Object* badge = Object::create("badge", Object::create("inner", o));
    badge->setActive(false);
    auto* img = o->addComponent<Image>();
    // The sprites have no image behind them; the test just compares which one is set.
    auto a = std::make_shared<Sprite>("a", nullptr);
    auto b = std::make_shared<Sprite>("b", nullptr);
    AnimationClip clip;
    clip.name = "pop";
    clip.length = 1;
    clip.tracks = {
        {"", AnimatedProperty::PositionY, {{0, 0}, {1, 100}}, {}},
        {"", AnimatedProperty::ScaleX, {{0, 0.5f}, {0.5f, 1}}, {}},
        {"", AnimatedProperty::RotationZ, {{0, 0}, {1, -90}}, {}},
        {"", AnimatedProperty::ColorA, {{0, 0}, {0.8f, 1}}, {}},
        {"inner/badge", AnimatedProperty::Active, {{0, 0}, {0.5f, 1}}, {}},
        {"", AnimatedProperty::Sprite, {}, {{0, a}, {0.6f, b}}},
    };
    auto* anim = o->addComponent<FrameAnimation>();
    anim->addClip(clip);
    ASSERT_TRUE(anim->play("pop"));
    EXPECT_FLOAT_EQ(o->localScale().x, 0.5f) << "the first pose shows at once";
    EXPECT_EQ(img->sprite, a);
    h.step(1, 0.4);
    // At 0.4 s the values lie between keys: 100 * 0.4 = 40, 0.5 + 0.5 * 0.4 / 0.5 = 0.9, -90 * 0.4
    // = -36, and 0.4 / 0.8 = 0.5 for alpha. Activity and sprite are not blended and hold their
    // earlier key.
    EXPECT_FLOAT_EQ(o->localPosition().y, 40);
    EXPECT_FLOAT_EQ(o->localScale().x, 0.9f);
    EXPECT_FLOAT_EQ(o->localEulerAngles().z, -36);
    EXPECT_FLOAT_EQ(img->color.a, 0.5f);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(img->sprite, a);
    // Now at 0.6 s: past the activity key at 0.5 and exactly on the second sprite key, which
    // already counts.
    h.step(1, 0.2);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(img->sprite, b);
    EXPECT_FLOAT_EQ(o->localScale().x, 1) << "past the last key the value holds";
    h.step(1, 5);
    EXPECT_FLOAT_EQ(o->localPosition().y, 100);
    EXPECT_FALSE(anim->isPlaying());
    // A clip that does not loop stops at its end, so the 5 s frame leaves the last pose and a
    // normalized time of 1.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1);
}

TEST(UiAnimation, SpeedScalesTimeAndLoopsCountInTheNormalizedTime) {
    Animated a;
    a.anim->addClip(eventsClip("spin", 2, true, {}));
    a.anim->speed = 2;
    ASSERT_TRUE(a.anim->play("spin"));
    // 2.5 s at speed 2 is 5 s of clip time. In a 2 s loop that is two full rounds and 1 s, so time
    // is 1 and normalized time is 5 / 2 = 2.5.
    a.h.step(1, 2.5);
    EXPECT_FLOAT_EQ(a.anim->time(), 1);
    EXPECT_FLOAT_EQ(a.anim->normalizedTime(), 2.5f);
}

TEST(UiAnimation, PlayingAMissingClipOrOnAnInactiveObjectIsRefused) {
    Animated a;
    a.anim->addClip(eventsClip("c", 1, false, {}));
    EXPECT_FALSE(a.anim->play("nope"));
    a.o->setActive(false);
    // This clip exists, so the refusal comes from the inactive object alone.
    EXPECT_FALSE(a.anim->play("c"));
    EXPECT_FALSE(a.anim->isPlaying());
}

TEST(UiAnimation, PlayOnEnableRestartsTheDefaultClipEachTimeTheObjectShows) {
    Animated a;
    a.o->setActive(false);
    a.anim->addClip(eventsClip("blink", 1, true, {{0, "Hit", {}}}));
    a.anim->playOnEnable = true;
    a.o->setActive(true);
    a.h.step(1, 0.5);
    a.o->setActive(false);
    a.h.step(1, 0.5);
    a.o->setActive(true);
    a.h.step(1, 0.1);
    // Each showing plays from 0 and fires the event there once, as neither lasts a full loop. Had
    // the second showing gone on from 0.5 s, it would have reached 0.6 s without a Hit.
    EXPECT_EQ(a.log, (Lines{"Hit", "Hit"}));
}
