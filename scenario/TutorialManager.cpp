/*
 * Runs the tutorial overlay: a help page with an OK button, a touch mask with the pointing hand,
 * and a blink picture. A single overlay is registered with the engine, built from its template on
 * first use and then switched on and off rather than rebuilt. Showing a help page, mask or blink
 * blocks the back key until CloseAll hides everything and frees it. The action given with a help
 * page is stored until BtnOK, which runs it after closing.
 */
#include "scenario/TutorialManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "scenario/ADVDatabase.h"
#include "scenario/TutorialHand.h"
#include "scenario/TutorialStates.h"
#include "shell/AndroidBackManager.h"
#include "shell/FileManager.h"
#include "shell/buttonEffect.h"
#include "shell/popUP_manager.h"

namespace {

void setBackKey(bool allowed) {
    if (AndroidBackManager* stack = AndroidBackManager::instance()) stack->canControl = allowed;
}

void show(const eng::Handle<eng::Object>& o, bool on) {
    if (eng::Object* p = o.get()) p->setActive(on);
}

// For handles to components: switches the whole object that carries the component, not the
// component alone.
template <class C>
void show(const eng::Handle<C>& c, bool on) {
    if (C* p = c.get()) p->object().setActive(on);
}

}  // namespace

// Only looks the overlay up. awake and onDestroy need this, as instance() could build another one.
TutorialManager* TutorialManager::existing() { return eng::existingSingleton<TutorialManager>(); }

// May return nullptr, when the template does not load or carries no overlay component, so callers
// must check.
TutorialManager* TutorialManager::instance() {
    if (TutorialManager* t = existing()) return t;
    const eng::TemplateAssetPtr overlayTemplate = FileManager::LoadPrefab(kTemplate);
    if (!overlayTemplate) return nullptr;
    popUP_manager* dialogs = popUP_manager::GetInstance();
    eng::Object* made = overlayTemplate->instantiate(dialogs ? dialogs->Canvas_root.get() : nullptr);
    TutorialManager* t = made ? made->getComponent<TutorialManager>() : nullptr;
    if (!t) {
        eng::log::error("the template ", kTemplate, " has no tutorial overlay");
        // Without this, each failed attempt would leave another stray object behind.
        if (made) made->destroy();
        return nullptr;
    }
    made->setActive(false);
    // Registered here as well as in awake, so the result does not depend on awake having run by
    // now.
    eng::Engine::current().setManager<TutorialManager>(t);
    return t;
}

void TutorialManager::awake() {
    // The first overlay stays registered; a later copy does not displace it.
    if (!existing()) engine().setManager<TutorialManager>(this);
}

void TutorialManager::onDestroy() {
    // Only the registered overlay clears the entry, so destroying a spare copy leaves the real one
    // in place.
    if (existing() == this) engine().setManager<TutorialManager>(nullptr);
}

void TutorialManager::ShowPicture(eng::Image& image, const std::string& name, eng::Color missing) {
    image.sprite = FileManager::LoadADVSprite(name, kSeries);
    if (!image.sprite) {
        image.color = missing;
        return;
    }
    // White again, because an earlier missing picture may have left the image in the colour
    // `missing`.
    image.color = eng::Color::white();
    image.setNativeSize();
}

void TutorialManager::showInFront() {
    object().setActive(true);
    object().setAsLastSibling();
}

std::optional<int> TutorialManager::HelpButtonY(int btnPosYType) {
    switch (btnPosYType) {
        case 0: return -420;
        case 1: return -100;
        case 2: return -285;
        case 3: return -258;
        default: return std::nullopt;
    }
}

void TutorialManager::ShowHelpCommon(const std::string& helpName, int btnPosYType, std::function<void()> callback,
                                     int x, int y, int season, const std::optional<std::string>& bgName) {
    const std::optional<int> buttonY = HelpButtonY(btnPosYType);
    if (!buttonY) {
        eng::log::warn("tutorial help ", helpName, ": no button position ", btnPosYType);
        // Nothing is shown and the callback is dropped without being run.
        return;
    }
    ShowHelp(helpName, *buttonY, std::move(callback), x, y, season, bgName);
}

void TutorialManager::ShowHelp(const std::string& helpName, int btnPosY, std::function<void()> callback, int x,
                               int y, int, const std::optional<std::string>& bgName) {
    object().setActive(true);
    show(helpGroup, true);
    setBackKey(false);
    object().setAsLastSibling();
    if (eng::Image* background = helpGroup.get()) {
        // The mask stretches over the screen, so only its picture changes.
        background->sprite = FileManager::LoadADVSprite(bgName.value_or(kDefaultHelpBackground), kSeries);
        // Without a picture the mask stays up as a plain area in the fallback colour.
        background->color = background->sprite ? eng::Color::white() : kMissingBackground;
    }
    if (eng::Image* help = imageHelp.get()) ShowPicture(*help, helpName, eng::Color::clear());
    if (eng::Object* ok = transBtnOK.get()) ok->setLocalPosition({0, float(btnPosY), 0});
    if (buttonEffect* box = helpBox.get()) {
        box->popUp(buttonEffect::kDialogPopSpeed);
        box->object().setLocalPosition({float(x), float(y), 0});
    }
    // Replaces an action still waiting from an earlier help, which then never runs. An empty
    // callback is allowed; BtnOK checks for it.
    helpCallback = std::move(callback);
}

void TutorialManager::BtnOK() {
    ADVDatabase::Sound::PlaySE_OK();
    // Taken first: the action usually shows the next help, which sets its own.
    std::function<void()> action = std::move(helpCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    helpCallback = nullptr;
    // Must come before the action: closing afterwards would hide the help the action has just
    // shown and free the back key under it.
    CloseAll();
    if (action) action();
}

// The back key is blocked further down, in TutorialHand::ShowHand, so an unknown type brings up
// the overlay and touch group without blocking it.
void TutorialManager::ShowHandCommon(int type, float x, float y, bool highlight) {
    showInFront();
    show(touchGroup, true);
    if (TutorialHand* hand = tutorialHand.get()) hand->ShowCommon(type, x, y, highlight);
}

void TutorialManager::ShowTouchMask(const std::string& maskName, int) {
    object().setActive(true);
    show(touchGroup, true);
    setBackKey(false);
    object().setAsLastSibling();
    eng::Image* mask = touchMask.get();
    if (!mask) return;
    mask->object().setActive(true);
    mask->sprite = FileManager::LoadADVSprite(maskName, kSeries);
    // A missing picture takes no touches at all rather than every touch.
    mask->raycastTarget = mask->sprite != nullptr;
    mask->color = mask->sprite ? eng::Color::white() : eng::Color::clear();
    mask->alphaHitTestMinimumThreshold = kMaskAlphaThreshold;
}

// Leaves the overlay's own active state alone; another call must have switched the overlay on.
void TutorialManager::ShowBlink(const std::string& file, int x, int y, int) {
    show(blinkGroup, true);
    setBackKey(false);
    eng::Image* img = blinkImg.get();
    if (!img) return;
    ShowPicture(*img, file, eng::Color::clear());
    img->object().setLocalPosition({float(x), float(y), 0});
}

// Hides the mask and hand as well as their group, so that showing the group again for one of them
// does not bring back the other.
void TutorialManager::CloseTouchGroup() {
    show(touchMask, false);
    show(tutorialHand, false);
    show(touchGroup, false);
}

// The stored help action is neither run nor dropped here.
void TutorialManager::CloseAll() {
    setBackKey(true);
    show(helpGroup, false);
    CloseTouchGroup();
    show(blinkGroup, false);
    object().setActive(false);
}

// Asking can build the overlay; a new one starts inactive, so the answer is then false.
bool TutorialManager::IsShown() {
    TutorialManager* t = instance();
    return t && t->object().activeSelf();
}

void TutorialManager::GiftInfoClosed() {
    TutorialStates& states = TutorialStates::current();
    // Acts only at step 3 and moves on to 4, so a repeated call does nothing.
    if (states.gift1 != 3) return;
    TutorialManager* t = instance();
    // The step stays at 3 without an overlay, so a later call can try again.
    if (!t) return;
    t->CloseAll();
    // Type 6 is the hand pointing right. Showing it after CloseAll blocks the back key again.
    t->ShowHandCommon(6, -149, -410, true);
    ++states.gift1;
}

void TutorialManager::remapReferences(const eng::CloneMap& map) {
    map.remap(transBtnOK);
    map.remap(helpGroup);
    map.remap(imageHelp);
    map.remap(helpBox);
    map.remap(touchGroup);
    map.remap(touchMask);
    map.remap(tutorialHand);
    map.remap(blinkGroup);
    map.remap(blinkImg);
}
