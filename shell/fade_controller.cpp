/*
 * Drives a full-screen image that darkens, clears or blocks the screen. The static operations find
 * the active controller and either set the image at once or start a routine on it; without a
 * controller they log and do nothing, so their callbacks do not run either. start_fade keeps its
 * callback in one shared slot, which AfterDone can also run, while the two part fades carry theirs
 * in the routine.
 */
#include "shell/fade_controller.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace {

// The shared end callback lives in the running engine, so that it goes with
// the engine and a new engine starts without one.
class FadeCallbackSlot final : public eng::EngineService {
public:
    explicit FadeCallbackSlot(eng::Engine&) {}
    fade_controller::Callback callback;
};

fade_controller* activeInstance(const char* operation) {
    fade_controller* f = fade_controller::instance();
    if (!f) eng::log::info("fade: ", operation, " without a fade image");
    return f;
}

}  // namespace

fade_controller* fade_controller::instance() { return eng::existingSingleton<fade_controller>(); }

fade_controller::Callback& fade_controller::after_done() {
    return eng::Engine::current().service<FadeCallbackSlot>().callback;
}

eng::Image* fade_controller::image() const { return getComponent<eng::Image>(); }

void fade_controller::show(float alpha, bool catchTouches, bool white) {
    eng::Image* img = image();
    if (!img) return;
    img->color = (white ? eng::Color::white() : eng::Color::black()).withAlpha(std::clamp(alpha, 0.f, 1.f));
    img->raycastTarget = catchTouches;
}

void fade_controller::onEnable() {
    // A newly enabled controller begins transparent and lets touches through.
    engine().setManager(this);
    show(0, false);
}

void fade_controller::Start_FadeInCommon(Callback after_done) { start_fade(kFadeInSpeed, kFadeInWait, std::move(after_done)); }

void fade_controller::start_fade(float fade_speed, float waitTime, Callback callback) {
    fade_controller* f = activeInstance("start_fade");
    if (!f) return;
    // Checked before the slot is written, so a refused fade leaves the previous callback in place.
    if (fade_speed == 0) {
        // A zero step would never leave the range and hold the screen forever.
        eng::log::error("fade: a fade speed of 0 is refused");
        return;
    }
    // One slot serves all fades: starting another before the first has ended replaces the first
    // one's callback.
    after_done() = std::move(callback);
    f->startRoutine(f->fadeRoutine(fade_speed, waitTime));
}

// The sign of `s` gives the direction: positive goes from clear to black, negative from black to
// clear. The start state is shown before the wait, so touches are caught during it too.
eng::Routine fade_controller::fadeRoutine(float s, float waitTime) {
    float c = s > 0 ? 0.f : 255.f;
    show(s > 0 ? 0.f : 1.f, true);
    co_await eng::waitSeconds(waitTime);
    // The step is per frame, so the fade lasts the same number of frames at
    // any frame rate.
    while (c >= 0 && c <= 255) {
        // With a step of 5 the value reaches 255 after 51 frames, which is still in range; the
        // 52nd makes it 260 and ends the loop. The clamp below covers that overshoot.
        c += s;
        if (eng::Image* img = image()) img->color = eng::Color::black().withAlpha(std::clamp(c / 255.f, 0.f, 1.f));
        co_await eng::nextFrame();
    }
    // Touches are released before the callback runs, even when the screen ends up black.
    show(s > 0 ? 1.f : 0.f, false);
    // A copy: the callback may start another fade, which replaces the slot.
    Callback callback = after_done();
    if (callback) callback(&object());
}

void fade_controller::blockScreen(bool needBlackMask) {
    if (fade_controller* f = activeInstance("blockScreen")) f->show(1, true, !needBlackMask);
}

void fade_controller::closeBlock() {
    if (fade_controller* f = activeInstance("closeBlock")) f->show(0, false);
}

// Takes a speed of 0, unlike part two, because only its sign is used, to choose the start state.
void fade_controller::Start_FadePart1(float fade_speed, std::function<void()> actionAfter) {
    if (fade_controller* f = activeInstance("Start_FadePart1"))
        f->startRoutine(f->part1Routine(fade_speed, std::move(actionAfter)));
}

void fade_controller::Start_FadePart2(float fade_speed, std::function<void()> actionAfter) {
    fade_controller* f = activeInstance("Start_FadePart2");
    if (!f) return;
    if (fade_speed == 0) {
        eng::log::error("fade: a fade speed of 0 is refused");
        return;
    }
    f->startRoutine(f->part2Routine(fade_speed, std::move(actionAfter)));
}

eng::Routine fade_controller::part1Routine(float s, std::function<void()> actionAfter) {
    co_await eng::nextFrame();
    // Leaves the image in place and catching touches. A part two with the same sign starts from
    // this alpha, so the join shows no jump.
    show(s >= 0 ? 0.f : 1.f, true);
    if (actionAfter) actionAfter();
}

eng::Routine fade_controller::part2Routine(float s, std::function<void()> actionAfter) {
    float c = s >= 0 ? 0.f : 255.f;
    while (c >= 0 && c <= 255) {
        c += s;
        if (eng::Image* img = image()) img->color = eng::Color::black().withAlpha(std::clamp(c / 255.f, 0.f, 1.f));
        co_await eng::nextFrame();
    }
    show(s > 0 ? 1.f : 0.f, false);
    if (actionAfter) actionAfter();
}

void fade_controller::AfterDone() {
    fade_controller* f = activeInstance("AfterDone");
    if (!f) return;
    // The slot is not emptied, so calling this again runs the same callback again.
    Callback callback = after_done();
    if (callback) callback(&f->object());
}
