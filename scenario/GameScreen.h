#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

// The full-screen colour overlay above the story stage, with fades and a
// white flash. Both are counted in steps of the step clock, so their length
// does not depend on the frame rate: a slow frame runs several steps.
//
// The interpreter calls CustomUpdate first in every frame, running or not;
// the investigation modes and other pages start fades through it and wait
// while isBusy().
class GameScreen : public eng::Component {
public:
    ENG_COMPONENT(GameScreen)

    // The overlay; its colour is the overlay's colour.
    eng::Handle<eng::RawImage> screenImage;
    // The flash picture; only its alpha changes.
    eng::Handle<eng::Image> flashImage;

    // Fade steps left; 0 when no fade runs.
    int nowFadeTime = 0;
    // Flash steps left.
    int nowFlashTime = 0;
    // -1 fades towards transparent (fade in), 1 towards targetColor (fade out).
    int fadeDir = 1;
    // Where a fade out ends, and the alpha every fade moves towards.
    eng::Color targetColor = eng::Color::black();

    // Runs this frame's steps of the fade, then of the flash.
    virtual void CustomUpdate();

    // The overlay takes `start` at once and moves to `target` in `time` steps.
    // A fade of no steps lands on its end at once.
    void FadeIn(eng::Color start, eng::Color target, int time);
    void FadeOut(eng::Color start, eng::Color target, int time);
    // From the colour to nothing.
    void FadeInCommon(eng::Color start, int time);
    // From nothing to the colour.
    void FadeOutCommon(eng::Color target, int time);
    void FadeInByName(const std::string& colorName, int time);
    void FadeOutByName(const std::string& colorName, int time);
    // "White" is opaque white; every other name (case matters) opaque black.
    static eng::Color GetColor(const std::string& name);

    // The overlay takes the colour at once and it becomes the target; a
    // running fade goes on from there.
    void SetColor(eng::Color color);
    // The overlay becomes transparent at once; the target and a running fade stay.
    void RemoveBlack();
    // A running fade ends where it stands and the overlay becomes transparent.
    void StopFade();
    // The flash shows at full alpha and fades out in `time` steps; a flash
    // of no steps does not show.
    void StartFlash(int time);

    bool isFading() const { return nowFadeTime > 0; }
    bool isFlashing() const { return nowFlashTime > 0; }
    bool isBusy() const { return isFading() || isFlashing(); }

    void remapReferences(const eng::CloneMap& map) override;

private:
    void UpdateFade();
    void UpdateFlash();
    void setOverlay(eng::Color color);
};
