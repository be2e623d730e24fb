/*
 * Plays keyframe clips on an object and its children: update() moves the time on, fires the events
 * passed, then writes the tracks' values. Clips are sorted when added, and both sampling and event
 * firing rely on that order. They are shared and constant, so a playing clip survives its
 * replacement in the list. m_generation changes on each successful play and each stop, which lets
 * update() notice that an event handler has restarted or stopped the animation.
 */
#include "engine/ui/FrameAnimation.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace eng {
namespace {

// A long stall must not turn into a long loop; past this the loops are skipped.
constexpr int kMaxLoopsPerFrame = 100;

// Needs at least one key, sorted by time. Outside the keys the first or last value holds. With
// keys (0, 10) and (2, 20), time 0.5 gives 10 + 10 * 0.25 = 12.5.
float sampleLinear(const std::vector<Keyframe>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The two returns above rule out both ends of the list, so
    // *it and *(it - 1) exist.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float span = b.time - a.time;
    return span <= 0 ? b.value : lerp(a.value, b.value, (t - a.time) / span);
}

template <class K>
const K& sampleStep(const std::vector<K>& keys, float t) {
    // The last key at or before t counts: with keys at 0 and 0.5, time 0.49 gives the first and
    // 0.5 the second. Before the first key, its value already holds.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    return it == keys.begin() ? keys.front() : *(it - 1);
}

}  // namespace

// The sorts are stable, so events with equal times fire in the order they were given.
void FrameAnimation::addClip(AnimationClip clip) {
    for (auto& track : clip.tracks) {
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        std::stable_sort(track.sprites.begin(), track.sprites.end(),
                         [](const SpriteKeyframe& a, const SpriteKeyframe& b) { return a.time < b.time; });
    }
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    auto made = std::make_shared<const AnimationClip>(std::move(clip));
    for (auto& c : m_clips) {
        if (c->name == made->name) {
            // Replaced in its old position, so the first clip, which onEnable falls back on, stays
            // first. If the old one is playing, m_current keeps it alive.
            c = made;
            return;
        }
    }
    m_clips.push_back(std::move(made));
}

// Do not keep the pointer past an addClip of the same name, which lets go of the old clip.
const AnimationClip* FrameAnimation::clip(std::string_view name) const {
    for (const auto& c : m_clips) {
        if (c->name == name) return c.get();
    }
    return nullptr;
}

bool FrameAnimation::play(std::string_view name) {
    std::shared_ptr<const AnimationClip> found;
    for (const auto& c : m_clips) {
        if (c->name == name) found = c;
    }
    // Both refusals come before any state is changed, so a clip that is already playing goes on.
    if (!found) {
        log::warn("animation on ", object().path(), " has no clip ", name);
        return false;
    }
    if (!isActiveAndEnabled()) {
        log::warn("animation on ", object().path(), " cannot play ", name, " while inactive");
        return false;
    }
    // Tells an update() whose event handler called play() to give up, or it would overwrite the
    // new time.
    ++m_generation;
    m_current = std::move(found);
    m_time = 0;
    m_loops = 0;
    m_playing = true;
    // Lets the first update() fire events at time 0, which would otherwise count as already
    // passed.
    m_atStart = true;
    // Shows the first pose at once instead of at the next update; no events fire here.
    apply(*m_current, 0);
    return true;
}

// The pose, the clip and its time are kept, so normalizedTime() still answers afterwards.
void FrameAnimation::stop() {
    ++m_generation;
    m_playing = false;
}

float FrameAnimation::normalizedTime() const {
    if (!m_current) return 0;
    if (m_current->length <= 0) return 1;
    // Two finished loops and 0.5 s into a 2 s clip give (2 * 2 + 0.5) / 2 = 2.25.
    return (float(m_loops) * m_current->length + m_time) / m_current->length;
}

void FrameAnimation::onEnable() {
    m_playing = false;
    if (!playOnEnable) return;
    // A clip that cannot play has logged why; the object keeps its pose.
    if (!defaultClip.empty())
        (void)play(defaultClip);
    else if (!m_clips.empty())
        (void)play(m_clips.front()->name);
}

void FrameAnimation::onDisable() { stop(); }

void FrameAnimation::update() {
    if (!m_playing || !m_current) return;
    // Held here: a handler may replace the clip list.
    const std::shared_ptr<const AnimationClip> clip = m_current;
    const uint64_t generation = m_generation;
    const float len = clip->length;
    float from = m_time;
    // A negative speed counts as 0: the clip stands still and does not run backwards.
    float to = from + float(engine().time().deltaTime) * std::max(speed, 0.f);
    bool includeFrom = m_atStart;
    m_atStart = false;

    // A looping clip without length is handled here too, since taking 0 off in the loop below
    // would get nowhere.
    if (!clip->loop || len <= 0) {
        if (to >= len) to = std::max(len, 0.f);
        // After false nothing more may be touched: the handler may have destroyed this component
        // or started another clip.
        if (!fireEvents(*clip, from, to, includeFrom, generation)) return;
        m_time = to;
        apply(*clip, to);
        if (to >= len) m_playing = false;
        return;
    }
    int loops = 0;
    // With length 1, from 0.9 and to 2.3, this fires the events after 0.9 up to 1, then those from
    // 0 to 1. The call after the loop covers 0 to 0.3, and m_loops has grown by 2.
    while (to >= len) {
        if (!fireEvents(*clip, from, len, includeFrom, generation)) return;
        to -= len;
        from = 0;
        // After the wrap, events at time 0 are due again.
        includeFrom = true;
        ++m_loops;
        if (++loops >= kMaxLoopsPerFrame) {
            // Drops the remaining whole loops; their events do not fire and m_loops does not count
            // them.
            to = std::fmod(to, len);
            break;
        }
    }
    if (!fireEvents(*clip, from, to, includeFrom, generation)) return;
    m_time = to;
    apply(*clip, to);
}

bool FrameAnimation::fireEvents(const AnimationClip& clip, float from, float to, bool includeFrom, uint64_t generation) {
    const Handle<Component> self = handle();
    for (const AnimationEvent& ev : clip.events) {
        // The events are sorted, so none after this one can be due.
        if (ev.time > to) break;
        // An event exactly at from was fired by the previous update as its end, unless includeFrom
        // says otherwise.
        if (ev.time < from || (ev.time == from && !includeFrom)) continue;
        Object& o = object();
        bool handled;
        if (const int* n = std::get_if<int>(&ev.argument))
            handled = o.sendMessage(ev.handler, *n);
        else if (const std::string* s = std::get_if<std::string>(&ev.argument))
            handled = o.sendMessage(ev.handler, *s);
        else
            handled = o.sendMessage(ev.handler);
        if (!handled) log::warn("animation event ", ev.handler, " on ", o.path(), " has no handler");
        // The handle is asked first, because the other checks read members of a component the
        // handler may have destroyed. The generation also catches a handler that disabled and
        // enabled it again.
        if (!self.get() || !isActiveAndEnabled() || isBeingDestroyed() || o.isBeingDestroyed() ||
            m_generation != generation)
            return false;
    }
    return true;
}

void FrameAnimation::apply(const AnimationClip& clip, float t) {
    for (const AnimationTrack& track : clip.tracks) {
        // Looked up on each call, so a path that leads nowhere skips its track until such a child
        // exists.
        Object* target = track.path.empty() ? &object() : object().findChild(track.path);
        if (!target) continue;
        if (track.property == AnimatedProperty::Sprite) {
            if (track.sprites.empty()) continue;
            if (auto* img = target->getComponent<Image>()) img->sprite = sampleStep(track.sprites, t).sprite;
            continue;
        }
        if (track.keys.empty()) continue;
        if (track.property == AnimatedProperty::Active) {
            target->setActive(sampleStep(track.keys, t).value > 0.5f);
            continue;
        }
        const float v = sampleLinear(track.keys, t);
        switch (track.property) {
            case AnimatedProperty::PositionX:
            case AnimatedProperty::PositionY: {
                // Reads the whole position and changes one axis, so X and Y tracks do not undo
                // each other.
                Vec3 p = target->localPosition();
                (track.property == AnimatedProperty::PositionX ? p.x : p.y) = v;
                target->setLocalPosition(p);
                break;
            }
            case AnimatedProperty::ScaleX:
            case AnimatedProperty::ScaleY: {
                Vec3 s = target->localScale();
                (track.property == AnimatedProperty::ScaleX ? s.x : s.y) = v;
                target->setLocalScale(s);
                break;
            }
            case AnimatedProperty::RotationZ: {
                Vec3 e = target->localEulerAngles();
                e.z = v;
                target->setLocalEulerAngles(e);
                break;
            }
            case AnimatedProperty::ColorR:
            case AnimatedProperty::ColorG:
            case AnimatedProperty::ColorB:
            case AnimatedProperty::ColorA: {
                Graphic* g = target->getComponent<Graphic>();
                if (!g) break;
                Color& c = g->color;
                if (track.property == AnimatedProperty::ColorR) c.r = v;
                if (track.property == AnimatedProperty::ColorG) c.g = v;
                if (track.property == AnimatedProperty::ColorB) c.b = v;
                if (track.property == AnimatedProperty::ColorA) c.a = v;
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace eng
