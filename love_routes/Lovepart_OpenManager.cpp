/*
 * Announces an opened route by choosing a picture, raising the kept pop-up and playing the panel's
 * pop. The two buttons and the back key all end by hiding the object, which stays ready for the
 * next Show.
 */
#include "love_routes/Lovepart_OpenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "home/KeptPages.h"
#include "shell/AndroidBackManager.h"
#include "shell/AudioManager.h"
#include "shell/PageManager.h"
#include "shell/buttonEffect.h"

Lovepart_OpenManager* Lovepart_OpenManager::instance() {
    return home_pages::keptOnDialogLayer<Lovepart_OpenManager>(kTemplate);
}

Lovepart_OpenManager* Lovepart_OpenManager::existing() {
    return eng::Engine::current().manager<Lovepart_OpenManager>();
}

void Lovepart_OpenManager::Show(int openIndex) {
    // The back-key entry holds a handle instead of this, so it does nothing if the pop-up is gone
    // by then.
    const eng::Handle<Lovepart_OpenManager> self(this);
    if (AndroidBackManager* back = AndroidBackManager::instance()) back->Push_withCall(&object(), [self] {
        if (Lovepart_OpenManager* p = self.get()) p->BtnClose();
    });
    if (eng::Image* picture = img.get()) {
        // The sign is tested before the cast, because -1 as size_t would be a huge index. With 3
        // pictures, 0 to 2 are known; 3 clears the sprite and hides the image, so a picture from
        // an earlier Show cannot remain.
        const bool known = openIndex >= 0 && size_t(openIndex) < pupupSprites.size();
        picture->sprite = known ? pupupSprites[size_t(openIndex)] : nullptr;
        picture->object().setActive(known && picture->sprite);
    }
    home_pages::showOnTop(object());
    if (buttonEffect* pop = root.get()) pop->popUp(buttonEffect::kDialogPopSpeed);
}

void Lovepart_OpenManager::BtnGoLovepart() {
    AudioManager::PlaySE_FromResources("se_01");
    object().setActive(false);
    if (PageManager* pages = PageManager::instance()) pages->OpenLovePart(false);
}

void Lovepart_OpenManager::BtnClose() {
    AudioManager::PlaySE_FromResources("se_02");
    object().setActive(false);
}

bool Lovepart_OpenManager::isShown() { return object().activeInHierarchy(); }

void Lovepart_OpenManager::remapReferences(const eng::CloneMap& map) {
    map.remap(root);
    map.remap(img);
}
