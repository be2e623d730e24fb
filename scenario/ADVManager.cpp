/*
 * Makes the story page on demand, keeps it registered with the engine and passes chapter starts to
 * its interpreter. The registration follows the page's life through awake and onDestroy. The skip
 * flags and the sprite cache sit in a separate engine service, so they remain when the page is
 * destroyed.
 */
#include "scenario/ADVManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "shell/FileManager.h"
#include "shell/roles/HomeLayers.h"

namespace {

// The page's statics that outlive the page: one set per running engine.
struct StoryPageStore final : eng::EngineService {
    explicit StoryPageStore(eng::Engine&) {}
    bool tutorialSkipP1 = false;
    bool tutorialSkipP2 = false;
    std::map<std::string, eng::SpritePtr> spritesCache;
};

StoryPageStore& store() { return eng::Engine::current().service<StoryPageStore>(); }

}  // namespace

ADVManager* ADVManager::existing() { return eng::existingSingleton<ADVManager>(); }

ADVManager* ADVManager::instance() {
    if (ADVManager* page = existing()) return page;
    const eng::TemplateAssetPtr pageTemplate = FileManager::LoadPrefab(kTemplate);
    if (!pageTemplate) return nullptr;
    eng::Object* made = pageTemplate->instantiate(HomeLayers::Mid());
    ADVManager* page = made ? made->getComponent<ADVManager>() : nullptr;
    // A template without the component must not leave its instance in the scene, so the object is
    // destroyed before giving up.
    if (!page) {
        eng::log::error("the template ", kTemplate, " has no story page");
        if (made) made->destroy();
        return nullptr;
    }
    // Sets the entry whether or not awake has already done so for this page.
    eng::Engine::current().setManager<ADVManager>(page);
    return page;
}

void ADVManager::awake() {
    // A page that is already registered keeps its place when a second one wakes.
    if (!existing()) engine().setManager<ADVManager>(this);
}

void ADVManager::onDestroy() {
    // Another copy of the page may be destroyed without unregistering the one in use.
    if (existing() == this) engine().setManager<ADVManager>(nullptr);
}

bool& ADVManager::tutorialSkipP1() { return store().tutorialSkipP1; }

bool& ADVManager::tutorialSkipP2() { return store().tutorialSkipP2; }

std::map<std::string, eng::SpritePtr>& ADVManager::spritesCache() { return store().spritesCache; }

void ADVManager::DisposeSprite() {
    // A sprite's memory goes with its last holder, so emptying the cache is
    // the whole of the collection.
    spritesCache().clear();
}

void ADVManager::Show(int chapterID, const std::optional<std::string>& label) {
    GameInterpreter* i = interpreter.get();
    if (!i) {
        eng::log::error("the story page has no interpreter");
        return;
    }
    // A missing label and an empty one reach GameStart alike, as an empty string.
    i->GameStart(chapterID, label.value_or(std::string()));
}

void ADVManager::Close() { object().setActive(false); }

void ADVManager::remapReferences(const eng::CloneMap& map) {
    map.remap(gameEvent);
    map.remap(interpreter);
}
