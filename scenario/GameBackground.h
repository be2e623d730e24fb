#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

// A flash picture over the story background that fades out one step per
// frame (not on the step clock). The interpreter calls CustomUpdate once per
// frame; the deduction-choice window flashes it and waits while isBusy().
class GameBackground final : public eng::Component {
public:
    ENG_COMPONENT(GameBackground)

    eng::Handle<eng::Image> flash;
    // Frames left.
    int nowFlashTime = 0;

    void CustomUpdate();
    // The flash shows at full alpha and fades out over `time` frames; a
    // flash of no frames does not show.
    void StartFlash(int time);
    bool isBusy() const { return nowFlashTime > 0; }

    void remapReferences(const eng::CloneMap& map) override { map.remap(flash); }
};
