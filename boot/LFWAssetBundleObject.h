#pragma once

#include "boot/SeriesAnimationPlayer.h"

// The vector-animation player of the quiz mini-game's characters: loaded
// like the story's, drawn by the runtime's own renderer, at the scale its
// caller gives the object.
class LFWAssetBundleObject final : public SeriesAnimationPlayer {
public:
    ENG_COMPONENT(LFWAssetBundleObject)

protected:
    void start() override { loadAndFit(); }
};
