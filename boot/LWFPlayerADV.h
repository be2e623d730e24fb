#pragma once

#include <string_view>

#include "boot/SeriesAnimationPlayer.h"

// The vector-animation player of the story's stands and overlays and of the
// investigation modes: drawn through the 2D user interface, at a fixed scale
// by name (122 for the modes' opening and result animations, 108 otherwise).
class LWFPlayerADV final : public SeriesAnimationPlayer {
public:
    ENG_COMPONENT(LWFPlayerADV)

    static constexpr float kScale = 108;
    static constexpr float kLargeScale = 122;

    // The next frame restarts the animation from its start and clears it.
    bool replay = false;

    LWFPlayerADV() = default;
    LWFPlayerADV(const LWFPlayerADV& o) : SeriesAnimationPlayer(o), replay(o.replay) {}

    // 122 when the path holds one of the names of the larger animations (case
    // matters), 108 otherwise.
    static float ScaleFor(std::string_view path);

protected:
    void start() override;
    void update() override;
};
