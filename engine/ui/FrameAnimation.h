#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimationClip.h"

namespace eng {

// Plays named clips on its object's tree, on the scaled frame clock. Events
// whose time a frame passes fire once each, in time order, even when one
// large frame passes several (a looping clip fires its events once per loop
// passed). A handler may stop or replace the clip, deactivate or destroy the
// object: the remaining events of that frame are then dropped.
class FrameAnimation final : public Component {
public:
    ENG_COMPONENT(FrameAnimation)

    float speed = 1;
    // Plays defaultClip (or the first clip) each time the object is enabled.
    bool playOnEnable = false;
    std::string defaultClip;

    // Replaces a clip of the same name.
    void addClip(AnimationClip clip);
    const AnimationClip* clip(std::string_view name) const;

    // Starts the clip from its beginning, showing its first pose at once;
    // false (and a log line) when there is no such clip or the object is not
    // active.
    [[nodiscard]] bool play(std::string_view name);
    void stop();

    bool isPlaying() const { return m_playing; }
    bool isPlaying(std::string_view name) const { return m_playing && m_current && m_current->name == name; }
    // The clip last played, playing or not; empty before any.
    std::string currentClip() const { return m_current ? m_current->name : std::string(); }
    // Seconds into the current loop.
    float time() const { return m_time; }
    // Loops completed plus the share of the current one.
    float normalizedTime() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    // False when a handler stopped this playback.
    bool fireEvents(const AnimationClip& clip, float from, float to, bool includeFrom, uint64_t generation);
    void apply(const AnimationClip& clip, float t);

    std::vector<std::shared_ptr<const AnimationClip>> m_clips;
    std::shared_ptr<const AnimationClip> m_current;
    float m_time = 0;
    int m_loops = 0;
    bool m_playing = false;
    bool m_atStart = false;
    uint64_t m_generation = 0;
};

}  // namespace eng
