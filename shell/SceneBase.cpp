#include "shell/SceneBase.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RawImage.h"
#include "shell/CoroutineHub.h"

namespace {

struct SceneBaseState final : eng::EngineService {
    explicit SceneBaseState(eng::Engine&) {}
    bool gameInit = false;
};

// The frame rate the fades are timed for when the frame's duration is not
// known yet (the first frame, or time standing still).
constexpr double kFallbackFrameSeconds = 1.0 / 60.0;

double frameSeconds(const eng::Engine& engine) {
    const double dt = engine.time().deltaTime;
    return dt > 0 ? dt : kFallbackFrameSeconds;
}

}  // namespace

bool& SceneBase::gameInit() { return eng::Engine::current().service<SceneBaseState>().gameInit; }

void SceneBase::awake() {
    eng::Engine& e = engine();
    const std::string scene = e.activeSceneName();
    // A tree built outside any registered scene (a tool, a test) has no
    // scene to come back to.
    if (gameInit() || scene == kTitleScene || !e.hasScene(scene)) return;
    if (!e.hasScene(kTitleScene)) {
        eng::log::error("scene ", kTitleScene, " does not exist");
        return;
    }
    eng::log::info(kRedirectLog);
    gameInit() = true;
    // The persistent host outlives this scene; both loads replace the scene.
    CoroutineHub::GetInstance()->startRoutine(redirectThroughTitle(scene));
}

eng::Routine SceneBase::redirectThroughTitle(std::string sceneName) {
    eng::Engine& e = eng::Engine::current();
    e.loadScene(kTitleScene);
    auto titleIsActive = [&e] { return e.activeSceneName() == kTitleScene; };
    co_await eng::waitUntil(titleIsActive);
    e.loadScene(sceneName);
}

void SceneBase::FadeIn(int time) { startFade(time, -1); }

void SceneBase::FadeOut(int time) { startFade(time, 1); }

void SceneBase::startFade(int time, int direction) {
    if (isFading() || time <= 0) return;
    nowFadeTime = time;
    fadeSpeed = float(direction) / float(time) / float(frameSeconds(engine()));
    fadeDir = direction;
}

void SceneBase::update() {
    if (nowFadeTime <= 0) return;
    --nowFadeTime;
    eng::RawImage* image = blackImage.get();
    if (!image) return;
    if (nowFadeTime == 0) {
        image->color = fadeDir == -1 ? eng::Color{0, 0, 0, 0} : eng::Color{0, 0, 0, 1};
        return;
    }
    image->color.a = std::clamp(image->color.a + fadeSpeed * float(frameSeconds(engine())), 0.f, 1.f);
}

void SceneBase::remapReferences(const eng::CloneMap& map) { map.remap(blackImage); }
