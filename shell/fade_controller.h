#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {
class Image;
class Object;
}  // namespace eng

// The full-screen image of the home scene: the fade-in from black when a page
// opens, and an input-blocking black or white screen while the home page
// rebuilds itself. The image most recently enabled is `instance`; every
// operation acts on it and does nothing while there is none. Its routines
// are owned by the image, so hiding it ends a fade where it stands.
class fade_controller final : public eng::Component {
public:
    ENG_COMPONENT(fade_controller)

    // Receives the fade image's object.
    using Callback = std::function<void(eng::Object*)>;

    // The page fade-in: opaque black at once, kFadeInWait seconds of black,
    // then kFadeInSpeed alpha steps per frame (out of 255) until clear.
    static constexpr float kFadeInSpeed = -10;
    static constexpr float kFadeInWait = 1;

    static fade_controller* instance();
    // The end callback shared by all fades of the running engine: starting a
    // fade replaces it, and every fade that ends runs what it holds then.
    static Callback& after_done();

    static void Start_FadeInCommon(Callback after_done = {});
    // fade_speed is alpha per frame out of 255 (negative: towards clear) and
    // must not be 0; waitTime is in scaled seconds.
    static void start_fade(float fade_speed, float waitTime, Callback after_done);
    // Opaque black (or white) that takes every touch.
    static void blockScreen(bool needBlackMask);
    // Clear and touch-through.
    static void closeBlock();
    // The two halves of a two-step fade.
    static void Start_FadePart1(float fade_speed, std::function<void()> actionAfter);
    static void Start_FadePart2(float fade_speed, std::function<void()> actionAfter);
    // Runs the shared callback with the fade image's object, if one is set.
    static void AfterDone();

    eng::Image* image() const;

protected:
    void onEnable() override;

private:
    void show(float alpha, bool catchTouches, bool white = false);
    eng::Routine fadeRoutine(float fade_speed, float waitTime);
    eng::Routine part1Routine(float fade_speed, std::function<void()> actionAfter);
    eng::Routine part2Routine(float fade_speed, std::function<void()> actionAfter);
};
