#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class RawImage;
}

// A scene's own component: a black image it fades in and out frame by frame,
// and a guard for scenes opened without passing the title scene first (a
// developer starting from a later scene). Such a scene is replaced by the
// title scene, whose persistent services are then made, and loaded again.
// Meant for scenes that are never the first scene of a normal start.
class SceneBase : public eng::Component {
public:
    ENG_COMPONENT(SceneBase)

    static constexpr const char* kTitleScene = "Title";
    static constexpr const char* kRedirectLog = "偵測到不是從標題畫面進入，先移至標題畫面建立必須物件";

    SceneBase() = default;
    // A copy shares no fade with the original.
    SceneBase(const SceneBase& o) : eng::Component(o), fadeDir(o.fadeDir), blackImage(o.blackImage) {}

    // Frames of fade left.
    int nowFadeTime = 0;
    // Alpha change per second.
    float fadeSpeed = 0;
    // -1 fading in (towards clear), 1 fading out (towards black).
    int fadeDir = 1;
    // Covers the screen.
    eng::Handle<eng::RawImage> blackImage;

    // Whether the title scene has been passed in this run; false at start.
    static bool& gameInit();

    // Fades the image to clear (in) or opaque black (out) over `time` frames,
    // ending exactly there; ignored while a fade runs and for fewer than one frame.
    void FadeIn(int time);
    void FadeOut(int time);
    bool isFading() const { return nowFadeTime > 0; }

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void awake() override;
    void update() override;

private:
    void startFade(int time, int direction);
    static eng::Routine redirectThroughTitle(std::string sceneName);
};
