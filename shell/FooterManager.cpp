#include "shell/FooterManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "shell/FileManager.h"

FooterManager* FooterManager::instance() {
    eng::Engine& engine = eng::Engine::current();
    if (FooterManager* existing = engine.manager<FooterManager>()) return existing;
    // A scene object, unlike the other managers: it goes when the scene does.
    auto* made = eng::Object::create(kObjectName)->addComponent<FooterManager>();
    made->spriteAtlas = FileManager::LoadSpriteAtlas(kAtlas);
    engine.setManager(made);
    return made;
}
