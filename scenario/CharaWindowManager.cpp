/*
 * Makes, shows and closes an engine's character window. A per-engine store pairs the window's
 * handle with the name of the template it came from. GetInstance compares that name to choose
 * between reuse and replacement, and onDestroy empties the handle again. Closing hides the window
 * without destroying it, so a later request for the same template gets the same object back.
 */
#include "scenario/CharaWindowManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "scenario/ADVDatabase.h"
#include "scenario/ImagePopManager.h"
#include "shell/AndroidBackManager.h"
#include "shell/FileManager.h"
#include "shell/buttonEffect.h"
#include "shell/popUP_manager.h"

namespace {

// The window's statics, one set per running engine.
struct CharaWindowStore final : eng::EngineService {
    explicit CharaWindowStore(eng::Engine&) {}
    eng::Handle<CharaWindowManager> window;
    std::string templateName;
};

CharaWindowStore& store() { return eng::Engine::current().service<CharaWindowStore>(); }

}  // namespace

const std::string& CharaWindowManager::TemplateName() { return store().templateName; }

CharaWindowManager* CharaWindowManager::GetInstance(const std::string& name) {
    CharaWindowStore& s = store();
    // A window already on its way out counts as none, so no caller is handed an object that is
    // about to go.
    if (CharaWindowManager* w = s.window.get(); w && !w->object().isBeingDestroyed()) {
        if (s.templateName == name) return w;
        w->object().setActive(false);
        w->object().destroy();
    }
    // Emptied before the load, so a failure below leaves no window on record. templateName changes
    // only once a new window exists.
    s.window.reset();
    const eng::TemplateAssetPtr windowTemplate = FileManager::LoadPrefab(name);
    if (!windowTemplate) return nullptr;
    popUP_manager* dialogs = popUP_manager::GetInstance();
    eng::Object* made = windowTemplate->instantiate(dialogs ? dialogs->Canvas_root.get() : nullptr);
    CharaWindowManager* w = made ? made->getComponent<CharaWindowManager>() : nullptr;
    if (!w) {
        eng::log::error("the template ", name, " has no character window");
        if (made) made->destroy();
        return nullptr;
    }
    s.window = w;
    s.templateName = name;
    return w;
}

void CharaWindowManager::onDestroy() {
    if (eng::Engine* e = eng::Engine::currentOrNull()) {
        CharaWindowStore& s = e->service<CharaWindowStore>();
        // A replaced window may be destroyed after its successor was stored; the comparison keeps
        // it from clearing the successor's handle.
        if (s.window.get() == this) s.window.reset();
    }
}

void CharaWindowManager::Show() {
    object().setAsLastSibling();
    object().setActive(true);
    if (buttonEffect* box = root.get()) box->popUp(buttonEffect::kDialogPopSpeed);
    if (AndroidBackManager* stack = AndroidBackManager::instance()) {
        // The back-key entry holds a handle and not `this`, since it may still be called when the
        // window is gone.
        const eng::Handle<CharaWindowManager> self(this);
        stack->Push_withCall(&object(), [self] {
            if (CharaWindowManager* w = self.get()) w->BtnClose();
        });
    }
}

void CharaWindowManager::BtnGoCharaPage(int index) {
    std::vector<eng::TexturePtr> textures;
    // Whatever the load returns is pushed, so page numbers stay equal to positions in standNames
    // and `index` needs no translation.
    for (const std::string& name : standNames) textures.push_back(FileManager::LoadADVSpriteTexture(name, "100"));
    ImagePopManager* viewer = ImagePopManager::instance();
    if (!viewer) return;
    viewer->Show(textures);
    viewer->GoPage(index);
}

void CharaWindowManager::BtnClose() {
    ADVDatabase::Sound::PlaySE_Cancel();
    object().setActive(false);
}
