#include "shell/loading_manager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "shell/AndroidBackManager.h"

loading_manager* loading_manager::instance() { return eng::existingSingleton<loading_manager>(); }

loading_manager* loading_manager::GetInstance() {
    if (loading_manager* m = instance()) return m;
    if (!eng::Engine::currentOrNull()) return nullptr;
    return eng::singleton<loading_manager>("loading_manager");
}

void loading_manager::onEnable() {
    if (!m_placement.claim(*this)) return;
}

void loading_manager::start() {
    m_placement.settle(*this);
    // The overlay placed beside a first-scene manager has to outlive that scene.
    persistOverlay();
}

void loading_manager::persistOverlay() {
    eng::Object* overlay = loadOBJ_instance.get();
    if (overlay && !overlay->parent() && !overlay->persistent()) overlay->dontDestroyOnLoad();
}

eng::Object* loading_manager::makeOverlay(int variant) {
    const std::string name = kTemplatePrefix + std::to_string(variant);
    eng::Templates& templates = engine().service<eng::Templates>();
    if (!templates.has(name)) {
        eng::log::error("找不到prefab：", name);
        return nullptr;
    }
    eng::Object* overlay = templates.instantiate(name);
    if (overlay) overlay->dontDestroyOnLoad();
    return overlay;
}

eng::Image* loading_manager::backdrop() const {
    eng::Object* overlay = loadOBJ_instance.get();
    if (!overlay) return nullptr;
    if (overlay->childCount() == 0) {
        eng::log::warn("loading overlay ", overlay->name(), " has no backdrop child");
        return nullptr;
    }
    return overlay->child(0)->getComponent<eng::Image>();
}

void loading_manager::setBackdropBlack(bool black) {
    if (eng::Image* image = backdrop()) image->color = black ? eng::Color::black() : eng::Color::clear();
}

void loading_manager::hideOverlay() {
    if (eng::Object* overlay = loadOBJ_instance.get()) overlay->setActive(false);
    setBackdropBlack(false);
}

eng::Routine loading_manager::hideWhenDone() {
    const eng::Handle<loading_manager> self(this);
    // Named, not a temporary inside the co_await: GCC 12 destroys a capturing
    // lambda temporary of a co_await operand twice.
    eng::WaitAwaiter whileLoading = eng::waitWhile([self] {
        const loading_manager* m = self.get();
        return m && m->isLoading;
    });
    co_await whileLoading;
    hideOverlay();
}

void loading_manager::startLoading(bool needBlackBlock, int new_type) {
    const bool wasLoading = isLoading;
    isLoading = true;

    eng::Object* overlay = loadOBJ_instance.get();
    if (overlay && overlay->isBeingDestroyed()) overlay = nullptr;
    if (!overlay) {
        overlay = makeOverlay(new_type);
        loadOBJ_instance = overlay;
        type = new_type;
    } else if (new_type != type) {
        type = new_type;
        // Destruction waits for the end of the frame; hide the old one now.
        overlay->setActive(false);
        overlay->destroy();
        overlay = makeOverlay(new_type);
        loadOBJ_instance = overlay;
    }

    if (overlay) {
        persistOverlay();
        if (new_type == 0 && needBlackBlock)
            setBackdropBlack(true);
        else if (!wasLoading)
            // A showing that follows a black one in the same frame, before the
            // hide routine had its look, must not inherit the black.
            setBackdropBlack(false);
        overlay->setActive(true);
    }

    // One routine serves every start: they would all wait for the same flag.
    if (!m_hide.running()) m_hide = startRoutine(hideWhenDone());
    if (AndroidBackManager* back = AndroidBackManager::instance()) back->canControl = false;
}

void loading_manager::DoneLoading() {
    if (AndroidBackManager* back = AndroidBackManager::existing()) back->canControl = true;
    isLoading = false;
    // Without its routine (the manager's object was hidden) nobody else would hide it.
    if (!m_hide.running()) hideOverlay();
}

LoadingGuard::LoadingGuard(bool needBlackBlock, int variant) : m_manager(loading_manager::GetInstance()) {
    if (loading_manager* m = m_manager.get()) m->startLoading(needBlackBlock, variant);
}

LoadingGuard::LoadingGuard(AlreadyShown) : m_manager(loading_manager::instance()) {}

void LoadingGuard::done() {
    if (loading_manager* m = m_manager.get()) m->DoneLoading();
    m_manager.reset();
}
