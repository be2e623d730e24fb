#include "shell/SceneChange.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "shell/CoroutineHub.h"
#include "shell/loading_manager.h"

namespace SceneChange {

eng::Routine LoadSceneRoutine(std::string sceneName, bool showLoading) {
    eng::Engine& engine = eng::Engine::current();
    // Whoever showed the overlay, the change ends it, also when the routine
    // is ended with its owner before the load got anywhere.
    LoadingGuard loading = showLoading ? LoadingGuard() : LoadingGuard(LoadingGuard::AlreadyShown{});
    auto load = engine.loadSceneAsync(sceneName);
    load->allowSceneActivation = false;
    // The whole percentage is what the overlay would show; the change goes on
    // as soon as it is above 0.
    auto noProgressYet = [load] { return int(load->progress * 100.f) <= 0 && !load->isDone; };
    co_await eng::waitWhile(noProgressYet);
    load->allowSceneActivation = true;
    loading.done();
}

void LoadScene(const std::string& sceneName, bool showLoading) {
    if (!eng::Engine::current().hasScene(sceneName)) {
        eng::log::error("scene ", sceneName, " does not exist");
        return;
    }
    CoroutineHub::GetInstance()->startRoutine(LoadSceneRoutine(sceneName, showLoading));
}

}  // namespace SceneChange
