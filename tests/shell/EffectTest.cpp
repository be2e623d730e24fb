/*
 * Runs each buttonEffect animation frame by frame and compares scale, angle, alpha or position
 * with values worked out by hand. EffectStage builds the object while it is inactive, because
 * becoming active starts the effect named by effect_type; tests that need other fields set first
 * ask for an inactive stage and activate it themselves. Effects do their first step in the
 * starting call, so N frames later N + 1 steps have been made. Pops count in frames, while shakes,
 * fades and turns scale their step by frame time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "shell/FileManager.h"
#include "shell/buttonEffect.h"
#include "tests/shell/FileManagerFixture.h"
#include "tests/support/Harness.h"

using eng::Object;
using testing_support::Harness;
using Type = buttonEffect::buttom_effect_type;

namespace {

// 1/64 s is exact in binary, so alpha steps of 150/64 and 250/64 add up
// without rounding and the frame counts below are exact.
constexpr double kDt = 1.0 / 64;

// An effect on a button with an image and a text child, as the templates have them.
struct EffectStage {
    Harness h{kDt};
    Object* obj = nullptr;
    buttonEffect* fx = nullptr;
    eng::Image* image = nullptr;
    eng::Text* text = nullptr;
    eng::Button* button = nullptr;

    explicit EffectStage(Type type = Type::none, bool active = true) {
        // A first frame, so that the frame clock has a frame time.
        h.step();
        obj = Object::create("effect");
        // Kept inactive until the type is set; otherwise the effect would start with the default
        // type and with parts still to be added.
        obj->setActive(false);
        obj->addComponent<eng::RectTransform>();
        image = obj->addComponent<eng::Image>();
        button = obj->addComponent<eng::Button>();
        // The label has to be the first child, because that is where a fade looks for the text to
        // take along.
        Object* label = Object::create("label", obj);
        text = label->addComponent<eng::Text>();
        fx = obj->addComponent<buttonEffect>();
        fx->effect_type = type;
        if (active) obj->setActive(true);
    }
    float scale() const { return obj->localScale().x; }
    // Signed degrees, not wrapped to 0 to 360: the rotate test expects 15 - 90 = -75.
    float rotation() const { return obj->localEulerAngles().z; }
    // The colour stores alpha from 0 to 1, while the effects' steps are given on the 0 to 255
    // scale.
    float imageAlpha() const { return image->color.a * 255.f; }
    float textAlpha() const { return text->color.a * 255.f; }
};

// The size check comes first to keep the indexing in range. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void expectNear(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "frame " << i;
}

// Each case runs at 30 and at 120 frames per second and must give the same list, which shows that
// frame time plays no part. The dialog pop adds 0.08 a frame up to 0.98; the next sum, 1.06, is
// cut to 1. The pop-off runs from doneScale down to startScale and stops there.
TEST(EffectPop, CountsItsScalesInFramesNotTime) {
    struct Case {
        const char* name;
        float start, done, speed;
        bool off;
        std::vector<float> scales;  // from the call's frame on
    };
    const Case cases[] = {
        {"a dialog pop", 0.5f, 1.0f, 0.08f, false, {0.5f, 0.58f, 0.66f, 0.74f, 0.82f, 0.9f, 0.98f, 1.0f, 1.0f}},
        {"a start that is not below the end", 1.0f, 1.0f, 0.08f, false, {1.0f, 1.0f}},
        {"a pop-off", 0.5f, 1.0f, 0.25f, true, {1.0f, 0.75f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (double dt : {1.0 / 30, 1.0 / 120}) {
            EffectStage s;
            s.fx->startScale = c.start;
            s.fx->doneScale = c.done;
            if (c.off)
                s.fx->popOff(c.speed);
            else
                s.fx->popUp(c.speed);
            // The first value is read before any frame has passed, since the call itself sets it.
            std::vector<float> got{s.scale()};
            for (size_t i = 1; i < c.scales.size(); ++i) {
                s.h.step(1, dt);
                got.push_back(s.scale());
            }
            expectNear(got, c.scales);
        }
    }
}

TEST(EffectPop, RunsItsAfterPopOnceAtFullSizeWithItsObject) {
    EffectStage s;
    s.fx->startScale = 0.5f;
    s.fx->doneScale = 1;
    std::vector<std::pair<int, Object*>> ran;
    int frame = 0;
    s.fx->popUp(0.08f, [&](Object* o) { ran.emplace_back(frame, o); });
    // The callback reads this same counter by reference, so it records the number of the step it
    // ran in.
    for (frame = 1; frame <= 10; ++frame) s.h.step();
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].first, 7) << "the eighth value, 1.0, is set seven frames after the call";
    EXPECT_EQ(ran[0].second, s.obj);
    // The stored callback is emptied after its run, so a later pop cannot run it a second time.
    EXPECT_FALSE(s.fx->afterPOPUP);

    // A pop that is already at full size runs it in the calling frame.
    s.fx->startScale = 1;
    bool now = false;
    s.fx->popUp(0.08f, [&](Object*) { now = true; });
    EXPECT_TRUE(now);
}

// Three frames in, the scale is 0.5 + 3 * 0.08 = 0.74. Hiding the object ends the animation for
// good there, so a caller must not count on the callback.
TEST(EffectPop, HidingMidwayLeavesTheScaleAndSkipsTheCallback) {
    EffectStage s;
    s.fx->startScale = 0.5f;
    s.fx->doneScale = 1;
    bool ran = false;
    s.fx->popUp(0.08f, [&](Object*) { ran = true; });
    s.h.step(3);
    s.obj->setActive(false);
    s.h.step(10);
    EXPECT_NEAR(s.scale(), 0.74f, 1e-5);
    EXPECT_FALSE(ran);
}

// Angles of the turning points and the frame the shake ended, for one run.
struct ShakeRun {
    // Entry 0 is the angle set by the call itself, entry i the angle after i frames.
    std::vector<float> angles;
    // Stays -1 when the rotation has not settled at zero by the last frame.
    int endFrame = -1;
};

ShakeRun runShake(EffectStage& s, float speed, int maxFrames = 400) {
    ShakeRun run;
    s.fx->popShake(speed);
    run.angles.push_back(s.rotation());
    for (int i = 1; i <= maxFrames; ++i) {
        s.h.step();
        run.angles.push_back(s.rotation());
    }
    // The frame from which the rotation stays at zero.
    for (size_t i = run.angles.size(); i-- > 0 && run.angles[i] == 0.f;) run.endFrame = int(i);
    return run;
}

// Every end angle is the one before it times -0.5, from 10.3 to -5.15, 2.575, -1.2875 and 0.64375.
// The next would be -0.321875, smaller in size than the factor 0.5, so the shake stops there.
TEST(EffectShake, SwingsPastEachShrinkingEndAngleAndStopsAtZero) {
    EffectStage s;
    s.fx->startRotate = 10.3f;
    s.fx->shakepercent = 0.5f;
    const ShakeRun run = runShake(s, 0.8f);
    // 0.8 * 100 / 64 = 1.25 degrees a frame, so the first angle is 10.3 - 1.25 = 9.05.
    const float step = 0.8f * 100.f * float(kDt);
    EXPECT_NEAR(run.angles[0], 10.3f - step, 1e-4) << "the first step turns towards the new end angle at once";
    ASSERT_GT(run.endFrame, 0);

    // The turning points lie beyond the end angles, by less than one step;
    // the shake stops once the next end (-0.321875) is within the factor.
    std::vector<float> turns;
    for (size_t i = 1; i < size_t(run.endFrame); ++i) {
        const float a = run.angles[i - 1], b = run.angles[i], c = run.angles[i + 1];
        // A turning point is lower or higher than both its neighbours. The jump from the last
        // swing to zero counts as well, which gives the fourth turn.
        if ((b < a && b < c) || (b > a && b > c)) turns.push_back(b);
    }
    const float ends[] = {-5.15f, 2.575f, -1.2875f, 0.64375f};
    ASSERT_EQ(turns.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_LT(std::fabs(turns[i]), std::fabs(ends[i]) + step + 1e-4) << "turn " << i;
        EXPECT_GT(std::fabs(turns[i]), std::fabs(ends[i]) - 1e-4) << "turn " << i;
        // A positive product means that both have the same sign.
        EXPECT_GT(turns[i] * ends[i], 0.f) << "turn " << i << " lies on the side of its end angle";
    }
    // The last swing ends at its turning point: the next frame sets zero.
    EXPECT_GT(std::fabs(run.angles[size_t(run.endFrame) - 1]), 0.64375f - 1e-4);
}

TEST(EffectShake, KeepsTheStepOfItsFirstFrame) {
    EffectStage s;
    s.fx->startRotate = 30;
    s.fx->shakepercent = 0.5f;
    // Sets the frame time that the call below will see: 0.8 * 100 / 30 gives a step of about
    // 2.667. Worked out again in the next, shorter frame, it would be only about 0.667.
    s.h.step(1, 1.0 / 30);
    s.fx->popShake(0.8f);
    const float first = s.rotation();
    s.h.step(1, 1.0 / 120);
    const float second = s.rotation();
    EXPECT_NEAR(30 - first, 0.8f * 100.f / 30.f, 1e-4);
    EXPECT_NEAR(first - second, 0.8f * 100.f / 30.f, 1e-4) << "a shorter later frame does not shrink the step";
}

// The first end would be -0.4, already smaller in size than the factor 0.5, so the call sets zero
// without swinging at all.
TEST(EffectShake, EndsInItsFirstFrameWhenTheFirstEndIsWithinTheFactor) {
    EffectStage s;
    s.fx->startRotate = 0.8f;
    s.fx->shakepercent = 0.5f;
    s.fx->popShake(0.8f);
    EXPECT_EQ(s.rotation(), 0.f);
}

// The button stops reacting at once, but the image keeps catching touches until the fade is over,
// so nothing behind it can be pressed meanwhile.
TEST(EffectFade, FadeOutStepsAlphaBy150PerSecondThenCallsBack) {
    EffectStage s;
    int calls = 0;
    int calledAt = -1;
    s.fx->fadeOut([&] { ++calls; });
    EXPECT_FALSE(s.button->interactable) << "the button is off at once";
    EXPECT_TRUE(s.image->raycastTarget);
    const float step = 150.f / 64.f;
    EXPECT_FLOAT_EQ(s.imageAlpha(), 255 - step);
    EXPECT_FLOAT_EQ(s.textAlpha(), 255 - step) << "the first child's text fades with it";
    for (int frame = 1; frame <= 120; ++frame) {
        s.h.step();
        if (calls && calledAt < 0) calledAt = frame;
        if (frame == 50) {
            // Frame 50 shows 51 steps, because the first was made in the call.
            EXPECT_FLOAT_EQ(s.imageAlpha(), 255 - 51 * step);
        }
    }
    // 109 steps of 150/64 pass 255; the end is seen at the start of the next frame.
    EXPECT_EQ(calledAt, 109);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.imageAlpha(), 0.f);
    EXPECT_EQ(s.textAlpha(), 0.f);
    EXPECT_FALSE(s.image->raycastTarget);
}

// The first block fades in and stops, the second goes on to fade out. In the second the callback
// belongs to the whole run, so it must not fire when the image first becomes opaque.
TEST(EffectFade, FadeInLeavesTheTextAloneAndMayFadeOutAfterAWait) {
    {
        EffectStage s;
        s.image->color.a = 0;
        s.text->color.a = 0.4f;
        int calledAt = -1;
        s.fx->fadeIn(false, 0, [&] { calledAt = int(s.h.engine().time().frameCount); });
        // Read after the call but before any step, so it is still the frame in which the fade
        // began.
        const auto start = int(s.h.engine().time().frameCount);
        s.h.step(120);
        EXPECT_EQ(calledAt - start, 109);
        EXPECT_EQ(s.imageAlpha(), 255.f);
        EXPECT_FLOAT_EQ(s.text->color.a, 0.4f);
        EXPECT_FALSE(s.image->raycastTarget);
    }
    {
        EffectStage s;
        int calls = 0;
        s.fx->fadeIn(true, 0.5f, [&] { ++calls; });
        s.h.step(109);
        EXPECT_EQ(s.imageAlpha(), 255.f);
        // Half a second is 32 frames here, so 20 more frames are still inside the wait.
        s.h.step(20);
        EXPECT_EQ(s.imageAlpha(), 255.f) << "the half-second wait holds it opaque";
        EXPECT_EQ(calls, 0);
        s.h.step(200);
        EXPECT_EQ(calls, 1) << "the callback runs once, at the end of the fade-out";
        EXPECT_EQ(s.imageAlpha(), 0.f);
    }
}

// One step is 250/64 = 3.90625. The 66th brings alpha to 255 - 257.8125 = -2.8125, and only then
// does the direction change, so alpha is not held inside its range.
TEST(EffectBlink, ReversesAtTheFirstFramePastEitherEnd) {
    EffectStage s(Type::fadeIN_OUT);
    const float step = 250.f / 64.f;
    std::vector<float> alphas{s.imageAlpha()};
    for (int i = 0; i < 140; ++i) {
        s.h.step();
        alphas.push_back(s.imageAlpha());
    }
    EXPECT_FLOAT_EQ(alphas[0], 255 - step);
    const auto low = std::min_element(alphas.begin(), alphas.end());
    EXPECT_EQ(low - alphas.begin(), 65) << "66 steps of 250/64 pass 0";
    EXPECT_LT(*low, 0.f) << "it overshoots by part of a step";
    EXPECT_GT(*low, -step);
    EXPECT_GT(alphas[66], *low) << "and turns upward";
    // Up again past 255 about 2.04 s after the start.
    const auto high = std::max_element(alphas.begin() + 66, alphas.end());
    EXPECT_EQ(high - alphas.begin(), 131);
    // 66 steps up from -2.8125 come to 255, so reaching the end is enough to turn and the check
    // allows equality.
    EXPECT_GE(*high, 255.f);
    EXPECT_LT(alphas[132], *high);
}

// The position at activation is the centre, so it is set before the object becomes active. The
// limits are 30 to either side and 10 up or down.
TEST(EffectFloat, StaysInsideItsBoundsAndReturnsWhenTheTypeChanges) {
    EffectStage s(Type::none, false);
    s.obj->setLocalPosition({100, 200, 0});
    s.fx->effect_type = Type::floating;
    s.obj->setActive(true);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        s.h.step();
        const eng::Vec3 p = s.obj->localPosition();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_GE(minX, 70.f);
    EXPECT_LE(maxX, 130.f);
    EXPECT_GE(minY, 190.f);
    EXPECT_LE(maxY, 210.f);
    // Without this a floating effect that did nothing would pass the four limits above.
    EXPECT_GT(maxX - minX, 5.f) << "it does move";

    // The running effect notices the new type in the next frame and puts back the exact starting
    // position.
    s.fx->effect_type = Type::none;
    s.h.step();
    EXPECT_EQ(s.obj->localPosition(), (eng::Vec3{100, 200, 0}));
}

// Unlike a change of type, hiding stops the effect where it stands, so no code runs that could
// bring the object back to its centre.
TEST(EffectFloat, HidingLeavesItWhereItWas) {
    EffectStage s(Type::none, false);
    s.fx->effect_type = Type::floating;
    s.obj->setActive(true);
    s.h.step(300);
    const eng::Vec3 where = s.obj->localPosition();
    s.obj->setActive(false);
    s.h.step(3);
    EXPECT_EQ(s.obj->localPosition(), where);
}

// On a hidden object the call changes nothing: the button stays off and the type stays none.
TEST(EffectFloat, StartFloatMakesTheButtonPressableOnlyWhenShown) {
    EffectStage s;
    s.button->interactable = false;
    s.fx->startFloat();
    EXPECT_TRUE(s.button->interactable);
    EXPECT_EQ(s.fx->effect_type, Type::floating);

    EffectStage hidden(Type::none, false);
    hidden.button->interactable = false;
    hidden.fx->startFloat();
    EXPECT_FALSE(hidden.button->interactable);
    EXPECT_EQ(hidden.fx->effect_type, Type::none);
}

// After the second frame y is 1.5 and alpha 20. At 0.5 a frame y needs 17 more frames to reach 10,
// and at 10 a frame alpha needs 24 to pass 255, so 40 frames finish both and show that neither
// runs past its end.
TEST(EffectFloatUp, RisesHalfAPointAndTenAlphaPerFrame) {
    EffectStage s(Type::none, false);
    s.fx->startPos = {0, 0, 0};
    s.fx->endPos = {0, 10, 0};
    s.fx->waitTime = 0;
    s.fx->effect_type = Type::floatUp_floating;
    s.obj->setActive(true);
    EXPECT_FALSE(s.button->interactable);
    s.h.step();  // the wait
    EXPECT_FLOAT_EQ(s.obj->localPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(s.imageAlpha(), 10);
    s.h.step();
    EXPECT_FLOAT_EQ(s.obj->localPosition().y, 1.5f);
    EXPECT_FLOAT_EQ(s.textAlpha(), 20);
    s.h.step(40);
    EXPECT_EQ(s.obj->localPosition(), (eng::Vec3{0, 10, 0}));
    EXPECT_EQ(s.imageAlpha(), 255.f);
    EXPECT_EQ(s.textAlpha(), 255.f);
    EXPECT_FALSE(s.button->interactable) << "startFloat makes it pressable later";
}

// 90 degrees a second is 1.40625 a frame; the step at activation and the 63 that follow add up to
// 90. Changing the type restores the starting 15 degrees, not zero.
TEST(EffectRotate, TurnsClockwiseAndPutsTheRotationBack) {
    EffectStage s(Type::none, false);
    s.obj->setLocalEulerAngles({0, 0, 15});
    s.fx->speed = 90;
    s.fx->effect_type = Type::rotate;
    s.obj->setActive(true);
    s.h.step(63);
    EXPECT_NEAR(s.rotation(), 15 - 90, 1e-3) << "64 turns of 90/64 degrees";
    s.fx->effect_type = Type::none;
    s.h.step();
    EXPECT_EQ(s.rotation(), 15.f);
}

TEST(EffectMarquee, ShowsTheButtonAtlasPicturesHalfASecondEach) {
    Harness h(kDt);
    auto store = std::make_shared<shell_test::FakeLookup>();
    store->add(shell_test::PackageBuilder("spriteatlas")
                   .atlas("button", {{"a", 0, 0, 4, 4}, {"b", 4, 0, 4, 4}, {"c", 8, 0, 4, 4}}));
    // Must be in place before the object becomes active, because that is when the names are looked
    // up in the atlas and img_list is filled.
    FileManager::SetAssetLookup(store);
    h.step();
    Object* o = Object::create("marquee");
    o->setActive(false);
    auto* img = o->addComponent<eng::Image>();
    auto* fx = o->addComponent<buttonEffect>();
    fx->img_name = {"a", "b", "c"};
    fx->effect_type = Type::img_Marquee;
    o->setActive(true);
    ASSERT_EQ(fx->img_list.size(), 3u);
    std::vector<std::string> shown{img->sprite ? img->sprite->name : ""};
    for (int i = 0; i < 4; ++i) {
        // 32 frames of 1/64 s are half a second, so each reading falls one picture later; after c
        // the list starts again at a.
        h.step(32);
        shown.push_back(img->sprite ? img->sprite->name : "");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c", "a", "b"}));
}

// Two names but only one loaded picture, so the turn of index 1 finds nothing. The object is
// already active, so setting the type starts nothing and the routine is started by hand; 40 frames
// reach past the first half second.
TEST(EffectMarquee, AMissingPictureIsSkippedWithALogLine) {
    shell_test::LogCapture log;
    EffectStage s;
    s.fx->img_name = {"a", "b"};
    s.fx->img_list = {std::make_shared<eng::Sprite>("a", nullptr)};
    s.fx->effect_type = Type::img_Marquee;
    s.fx->startRoutine(s.fx->img_Marquee());
    s.h.step(40);
    EXPECT_TRUE(log.contains("no picture 1"));
}

// Activation alone must start the effect. The fever type makes the image transparent at once, and
// the heart beat needs an animation component with a clip of exactly this name; without one it
// only logs a warning.
TEST(EffectOnEnable, StartsTheTemplatesEffectAndWarnsWithoutAHeartBeat) {
    shell_test::LogCapture log;
    EffectStage fever(Type::none, false);
    fever.fx->effect_type = Type::appealTime_fever;
    fever.obj->setActive(true);
    EXPECT_EQ(fever.image->color.a, 0.f);

    EffectStage beat(Type::none, false);
    beat.fx->effect_type = Type::heart_beat;
    beat.obj->setActive(true);
    EXPECT_TRUE(log.contains("若要使用heart beat效果，需要裝置Animation並放入heartBeat!"));

    EffectStage animated(Type::none, false);
    auto* anim = animated.obj->addComponent<eng::FrameAnimation>();
    eng::AnimationClip clip;
    clip.name = "heartBeat";
    clip.loop = true;
    anim->addClip(clip);
    animated.fx->effect_type = Type::heart_beat;
    animated.obj->setActive(true);
    EXPECT_TRUE(anim->isPlaying("heartBeat"));
}

// The scale is set directly to the given value, in the same frame. With the button off the call is
// ignored, so the scale stays at 1.
TEST(EffectScale, PressScalesOnlyAPressableButton) {
    EffectStage s;
    s.fx->scaleBigger(1.2f);
    EXPECT_FLOAT_EQ(s.scale(), 1.2f);
    s.fx->scalesmaller(1.0f);
    EXPECT_FLOAT_EQ(s.scale(), 1.0f);
    s.button->interactable = false;
    s.fx->scaleBigger(1.2f);
    EXPECT_FLOAT_EQ(s.scale(), 1.0f);
}

TEST(EffectSound, ButtonEventsPlayTheirInterfaceSounds) {
    EffectStage s;
    auto& audio = s.h.engine().service<eng::AudioSystem>();
    // The cast is unchecked and relies on the harness having set up the recording backend.
    auto& backend = static_cast<eng::RecordingAudioBackend&>(audio.backend());
    struct Case {
        void (buttonEffect::*op)();
        const char* clip;
    };
    const Case cases[] = {{&buttonEffect::btnSE_press, "se_01"},
                          {&buttonEffect::btnSE_OK, "se_01"},
                          {&buttonEffect::btnSE_close, "se_02"},
                          {&buttonEffect::btnSE_AppealTimeANS, "se_03"},
                          {&buttonEffect::appealTimeShine, "shine"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // Empties the record, so the single event expected below can come only from the call under
        // test.
        backend.take();
        (s.fx->*c.op)();
        const auto events = backend.take();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].clip, c.clip);
        EXPECT_EQ(events[0].channel, eng::AudioChannel::Interface);
    }
}

}  // namespace
