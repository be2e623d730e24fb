/*
 * Runs the interface's visual effects as routines that change the object's scale, position, angle,
 * picture or alpha once per frame or wait. They start either from the entry operations or from
 * onEnable, which picks one by effect_type. Floating, rotation and the marquee also check
 * effect_type on every turn, so changing that field is how they are ended while the object stays
 * shown. The routines share the object's transform and colour, so two that write the same property
 * overwrite each other.
 */
#include "shell/buttonEffect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/DialogHooks.h"
#include "shell/FileManager.h"

namespace {

float distance(eng::Vec3 a, eng::Vec3 b) {
    const eng::Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

// The copied fields are listed by hand; a field added to the class but not here starts at its
// default in a copy.
buttonEffect::buttonEffect(const buttonEffect& o)
    : eng::Component(o),
      startScale(o.startScale),
      doneScale(o.doneScale),
      startRotate(o.startRotate),
      shakepercent(o.shakepercent),
      startPos(o.startPos),
      endPos(o.endPos),
      waitTime(o.waitTime),
      xMin(o.xMin),
      xMax(o.xMax),
      yMin(o.yMin),
      yMax(o.yMax),
      dis(o.dis),
      speed(o.speed),
      img_name(o.img_name),
      img_list(o.img_list),
      btn_img(o.btn_img),
      effect_type(o.effect_type) {}

eng::Image* buttonEffect::image() const { return getComponent<eng::Image>(); }

eng::Text* buttonEffect::firstChildText() const {
    if (object().childCount() == 0) return nullptr;
    eng::Object* first = object().child(0);
    return first ? first->getComponent<eng::Text>() : nullptr;
}

eng::Button* buttonEffect::button() const { return getComponent<eng::Button>(); }

void buttonEffect::setScale(float s) { object().setLocalScale({s, s, 1}); }

// Takes alpha on a 0 to 255 scale and does not clamp it. The fades step past the ends of that
// range, which is why they finish by setting the exact end value.
void buttonEffect::setImageAlpha(float alpha) const {
    if (eng::Image* img = image()) img->color = img->color.withAlpha(alpha / 255.f);
}

void buttonEffect::setTextAlpha(float alpha) const {
    if (eng::Text* t = firstChildText()) t->color = t->color.withAlpha(alpha / 255.f);
}

void buttonEffect::openAddress(const std::string& url, const eng::Handle<eng::Object>& container) const {
    eng::Object* box = container.get();
    // A pop without a page passes an empty address and stops here.
    if (url.empty() || !box) return;
    DialogHooks& hooks = DialogHooks::of(engine());
    // The address may carry a session value, so it is not written to the log.
    if (!hooks.openWebView) {
        eng::log::warn("web view: no web view is installed; the page is not opened");
        return;
    }
    hooks.openWebView(url, box);
}

// Entry operations.

void buttonEffect::popUp(float speed_) { startRoutine(pop(speed_, {}, {})); }

void buttonEffect::popUp(float speed_, DialogCallback afterPOPUP_) {
    // Stored before the routine starts, because pop looks at the field only when it has finished.
    // There is one field for all pops: a second call replaces a waiting callback, and the first
    // pop to finish runs it.
    afterPOPUP = std::move(afterPOPUP_);
    popUp(speed_);
}

void buttonEffect::popUp(float speed_, std::string url, eng::Handle<eng::Object> container) {
    startRoutine(pop(speed_, std::move(url), std::move(container)));
}

void buttonEffect::popOff(float speed_) { startRoutine(popOffIE(speed_, {}, {})); }

void buttonEffect::popShake(float speed_) { startRoutine(shake(speed_)); }

void buttonEffect::fadeIn(bool fadeOut, float fadeOut_time, std::function<void()> cb) {
    startRoutine(fadeIn_(fadeOut, fadeOut_time, std::move(cb)));
}

void buttonEffect::fadeOut(std::function<void()> cb) { startRoutine(fadeOut_(std::move(cb))); }

void buttonEffect::startFloat() {
    // A hidden object is left alone, button and effect_type included.
    if (!object().activeSelf()) return;
    if (eng::Button* b = button()) b->interactable = true;
    // Must be set before the routine starts, since floating() runs only while the type says so. It
    // also makes onEnable start the floating again at the next showing.
    effect_type = buttom_effect_type::floating;
    startRoutine(floating());
}

void buttonEffect::scaleBigger(float done) {
    eng::Button* b = button();
    // Scales only a button that accepts input, so one that is disabled does not react to the
    // pointer events bound here.
    if (b && b->interactable) setScale(done);
}

void buttonEffect::scalesmaller(float done) {
    eng::Button* b = button();
    if (b && b->interactable) setScale(done);
}

void buttonEffect::btnSE_press() { AudioManager::PlaySE_FromResources("se_01"); }
void buttonEffect::btnSE_OK() { AudioManager::PlaySE_FromResources("se_01"); }
void buttonEffect::btnSE_close() { AudioManager::PlaySE_FromResources("se_02"); }
void buttonEffect::btnSE_AppealTimeANS() { AudioManager::PlaySE_FromResources("se_03"); }
void buttonEffect::appealTimeShine() { AudioManager::PlaySE_FromResources("shine"); }

// Hiding the object ends its routines, so the chosen effect is started afresh each time the
// component is enabled.
void buttonEffect::onEnable() {
    switch (effect_type) {
        case buttom_effect_type::none:
            break;
        case buttom_effect_type::floating:
            startRoutine(floating());
            break;
        case buttom_effect_type::heart_beat: {
            auto* anim = getComponent<eng::FrameAnimation>();
            if (!anim) {
                eng::log::warn("若要使用heart beat效果，需要裝置Animation並放入heartBeat!");
                break;
            }
            // The animation may be enabled after this component; playing on
            // enable covers that order, playing now the other.
            if (anim->defaultClip.empty()) anim->defaultClip = "heartBeat";
            anim->playOnEnable = true;
            // A refusal here (logged) is the first order, which playOnEnable covers.
            (void)anim->play(anim->defaultClip);
            break;
        }
        case buttom_effect_type::floatUp_floating:
            startRoutine(floatUp());
            break;
        case buttom_effect_type::rotate:
            startRoutine(rotating());
            break;
        case buttom_effect_type::img_Marquee:
            btn_img = FileManager::LoadSpriteAtlas(kButtonAtlas);
            // Enabling can happen many times; without the clear the list would grow by a full set
            // of pictures each time.
            img_list.clear();
            for (const std::string& n : img_name) img_list.push_back(FileManager::LoadAtlasSprite(btn_img, n));
            startRoutine(img_Marquee());
            break;
        case buttom_effect_type::appealTime_fever:
            // Only makes the picture invisible; no routine is started for this type.
            setImageAlpha(0);
            break;
        case buttom_effect_type::fadeIN_OUT:
            startRoutine(fadeIn_out({}));
            break;
    }
}

// Routines. Each reads its fields through `this`: a routine of this
// component ends before the component goes away.

eng::Routine buttonEffect::pop(float speed_, std::string url, eng::Handle<eng::Object> container) {
    // The step must be positive for the loop to end. From 0 to 1 at 0.08 it draws 0, 0.08 and so
    // on up to 0.96, 13 frames, and the next value, 1.04, leaves the loop. The line after the loop
    // then sets exactly doneScale, and is all that happens when startScale is not below it.
    float s = startScale;
    while (s < doneScale) {
        setScale(s);
        s += speed_;
        co_await eng::nextFrame();
    }
    setScale(doneScale);
    // The page opens only once the box has its full size.
    openAddress(url, container);
    if (afterPOPUP) {
        // Cleared before it runs, so a callback that pops again keeps its own.
        DialogCallback done = std::move(afterPOPUP);
        afterPOPUP = nullptr;
        done(&object());
    }
}

eng::Routine buttonEffect::popOffIE(float speed_, std::string url, eng::Handle<eng::Object> container) {
    // The reverse of pop with the same per-frame step; it does not touch afterPOPUP, so a waiting
    // callback stays for the next pop.
    float s = doneScale;
    while (s > startScale) {
        setScale(s);
        s -= speed_;
        co_await eng::nextFrame();
    }
    setScale(startScale);
    openAddress(url, container);
}

// Swings the object between turning points that change sides and shrink by shakepercent, which
// must lie below 1 for the swing to die out. With startRotate 10 and shakepercent 0.5 the turning
// points are -5, 2.5, -1.25 and 0.625; the next, -0.3125, is within 0.5 of zero and ends the
// shake.
eng::Routine buttonEffect::shake(float speed_) {
    float end = startRotate;
    // Counts the swing apart from the object's own angle, so the turning points do not depend on
    // how the object was turned before.
    float now = startRotate;
    eng::Vec3 e = object().localEulerAngles();
    e.z += startRotate;
    object().setLocalEulerAngles(e);

    const float a = end * shakepercent;
    end = -a;
    // The step keeps the size of the first frame for the whole shake and
    // first turns towards the new end angle. Before the first frame (or while
    // the game's time stands still) there is no frame time to take it from.
    while (engine().time().deltaTime <= 0) co_await eng::nextFrame();
    // At speed 0.8 and a first frame of 1/60 second this is 80/60, about 1.33 degrees per frame.
    float step = std::fabs(speed_ * 100.f * float(engine().time().deltaTime));
    if (a >= 0) step = -step;

    for (;;) {
        if (-shakepercent <= end && end <= shakepercent) {
            // Ends upright whatever the angle was before the shake; x and y are zeroed as well.
            object().setLocalEulerAngles({0, 0, 0});
            co_return;
        }
        e = object().localEulerAngles();
        e.z += step;
        object().setLocalEulerAngles(e);
        now += step;
        // The sign of `end` tells which way the swing is heading, so passing it is tested on that
        // side only. Both the step and the turning point then change sign together.
        if ((end > 0 && now > end) || (end < 0 && now < end)) {
            step = -step;
            end = -(end * shakepercent);
        }
        co_await eng::nextFrame();
    }
}

// Offsets the current position by a random step per axis, where a factor of 0 leaves that axis as
// it is. The limits are measured from `origin`, not from `from`, so repeated picks cannot wander
// off: from x 25 with a step of 18, origin 0 and xMax 30, the result is 30 rather than 43.
eng::Vec3 buttonEffect::pickTarget(eng::Vec3 from, eng::Vec3 origin) {
    eng::Random& rnd = engine().random();
    const float r1 = rnd.range(15.f, 20.f);
    const int k1 = rnd.range(-1, 2);
    const float r2 = rnd.range(1.f, 5.f);
    const int k2 = rnd.range(-1, 2);
    const float x = std::clamp(from.x + r1 * float(k1), origin.x + xMin, origin.x + xMax);
    const float y = std::clamp(from.y + r2 * float(k2), origin.y + yMin, origin.y + yMax);
    return {x, y, 0};
}

eng::Routine buttonEffect::floating() {
    // With a speed of 0 the object would not move, and a negative one would be clamped to no
    // movement; the field itself is changed.
    if (speed <= 0) speed = 1;
    const eng::Vec3 origin = object().localPosition();
    eng::Vec3 target = pickTarget(origin, origin);
    while (effect_type == buttom_effect_type::floating && object().activeSelf()) {
        const eng::Vec3 cur = object().localPosition();
        // Each frame covers a share of the remaining distance, so the target is approached ever
        // more slowly and not met exactly; coming within `dis` counts as arrival.
        if (distance(cur, target) < dis) {
            target = pickTarget(cur, origin);
        } else {
            // At speed 3 and a frame of 0.02 seconds the share is 0.06. The clamp keeps a long
            // frame from overshooting the target.
            const float t = eng::clamp01(float(engine().time().deltaTime) * speed);
            object().setLocalPosition({eng::lerp(cur.x, target.x, t), eng::lerp(cur.y, target.y, t), 0});
        }
        co_await eng::nextFrame();
    }
    object().setLocalPosition(origin);
}

eng::Routine buttonEffect::floatUp() {
    // Not undone at the end of this routine; startFloat is what makes the button interactable
    // again.
    if (eng::Button* b = button()) b->interactable = false;
    co_await eng::waitSeconds(waitTime);
    float a = 0;
    eng::Vec3 now{startPos.x, startPos.y + 0.5f, 0};
    object().setLocalPosition(now);
    // Only y changes, by half a unit per frame, so endPos has to lie straight above startPos for
    // the loop to end. A rise from 0 to 50 begins at 0.5 and stops at 49, after 97 frames, and the
    // last unit is a jump. Alpha gains 10 per frame and is past 255 by the 26th.
    while (distance(now, endPos) > 1) {
        a += 10;
        setImageAlpha(a);
        setTextAlpha(a);
        now = {now.x, now.y + 0.5f, 0};
        object().setLocalPosition(now);
        co_await eng::nextFrame();
    }
    object().setLocalPosition({endPos.x, endPos.y, 0});
    setImageAlpha(255);
    setTextAlpha(255);
}

eng::Routine buttonEffect::rotating() {
    // Put back when effect_type changes, so the turn leaves no lasting angle.
    const eng::Vec3 remembered = object().localEulerAngles();
    while (effect_type == buttom_effect_type::rotate && object().activeSelf()) {
        eng::Vec3 e = object().localEulerAngles();
        e.z -= float(engine().time().deltaTime) * speed;
        object().setLocalEulerAngles(e);
        co_await eng::nextFrame();
    }
    object().setLocalEulerAngles(remembered);
}

eng::Routine buttonEffect::img_Marquee() {
    if (img_name.empty()) {
        eng::log::warn("picture marquee on ", object().path(), " has no picture names");
        co_return;
    }
    size_t i = 0;
    while (effect_type == buttom_effect_type::img_Marquee && object().activeSelf()) {
        eng::Image* img = image();
        // The index runs over the names while the pictures come from onEnable. If the list is
        // shorter, for instance because the routine was started directly, the old picture stays
        // and a warning is logged instead of reading past the end.
        if (i >= img_list.size())
            eng::log::warn("picture marquee on ", object().name(), ": no picture ", i, " (", img_list.size(), " loaded)");
        else if (img)
            img->sprite = img_list[i];
        // Three names give 0, 1, 2 and then 0 again.
        i = i + 1 >= img_name.size() ? 0 : i + 1;
        co_await eng::waitSeconds(kMarqueeSeconds);
    }
}

eng::Routine buttonEffect::fadeOut_(std::function<void()> cb) {
    // The image catches touches for the length of the fade and lets go before the callback runs.
    if (eng::Image* img = image()) img->raycastTarget = true;
    if (eng::Button* b = button()) b->interactable = false;
    float a = 255;
    // The step comes first, so at least one frame passes even for an image that is already
    // transparent. The whole fade takes 255/150, about 1.7 seconds.
    do {
        a -= kFadeRate * float(engine().time().deltaTime);
        setImageAlpha(a);
        setTextAlpha(a);
        co_await eng::nextFrame();
    } while (a > 0);
    setImageAlpha(0);
    setTextAlpha(0);
    if (eng::Image* img = image()) img->raycastTarget = false;
    if (cb) cb();
}

// Raises only the image's alpha; the child text is not touched, though a following fadeOut_ does
// fade it.
eng::Routine buttonEffect::fadeIn_(bool fadeOut_then, float fadeOut_time, std::function<void()> cb) {
    if (eng::Image* img = image()) img->raycastTarget = true;
    float a = 0;
    do {
        a += kFadeRate * float(engine().time().deltaTime);
        setImageAlpha(a);
        co_await eng::nextFrame();
    } while (a < 255);
    setImageAlpha(255);
    if (fadeOut_then) {
        co_await eng::waitSeconds(fadeOut_time);
        // The callback moves on to the fade-out, so it runs once, at the very end. raycastTarget
        // stays on through the wait, which leaves no gap for touches between the two fades.
        startRoutine(fadeOut_(std::move(cb)));
        co_return;
    }
    // Runs while the image still catches touches; whatever the callback sets raycastTarget to, the
    // next line turns it off.
    if (cb) cb();
    if (eng::Image* img = image()) img->raycastTarget = false;
}

eng::Routine buttonEffect::fadeIn_out(std::function<void()>) {
    float a = 255;
    float rate = -kBlinkRate;
    bool goingUp = false;
    // Watches only whether the component is enabled, so changing effect_type does not stop the
    // blink. One way takes 255/250, about one second.
    while (isActiveAndEnabled()) {
        a += rate * float(engine().time().deltaTime);
        setImageAlpha(a);
        // The direction flag allows one turn per end. After an overshoot to -6, a shorter frame
        // may only bring the value back to -2; testing the value alone would turn it round again
        // and leave it stuck below zero.
        if (goingUp && a >= 255) {
            rate = -rate;
            goingUp = false;
        } else if (!goingUp && a <= 0) {
            rate = -rate;
            goingUp = true;
        }
        co_await eng::nextFrame();
    }
}
