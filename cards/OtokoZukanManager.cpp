/*
 * Gives access to the single collection page and switches the home screen over to it. instance
 * returns the page already made or has it made on the dialog layer, while existing only looks.
 * Show and Close then work on that kept object.
 */
#include "cards/OtokoZukanManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "shell/AudioManager.h"
#include "shell/PageManager.h"
#include "shell/header_controller.h"
#include "home/MyPageMode.h"
#include "home/KeptPages.h"

OtokoZukanManager* OtokoZukanManager::instance() {
    // Looked up before the prologue check, so a page that already exists is still returned during
    // the prologue.
    if (OtokoZukanManager* page = existing()) return page;
    if (MyPageMode::IsPrologue()) {
        eng::log::warn(kPrologueRefusal);
        return nullptr;
    }
    return home_pages::keptOnDialogLayer<OtokoZukanManager>(kTemplate);
}

OtokoZukanManager* OtokoZukanManager::existing() { return eng::existingSingleton<OtokoZukanManager>(); }

void OtokoZukanManager::Show() {
    PageManager::SetPage(PageManager::NowPage::Zukan, object().getComponentInChildren<header_controller>(true));
    MyPageMode::ClosePageAndPopup();
    AudioManager::PlayBGM("bgm01");
    home_pages::endOverlay();
    home_pages::showOnTop(object());
}

// Either action may be empty. The first runs while the page is still active, the second once it is
// hidden.
void OtokoZukanManager::Close(Action beforeAction, Action afterAction) {
    if (beforeAction) beforeAction();
    object().setActive(false);
    if (afterAction) afterAction();
}
