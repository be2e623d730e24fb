/*
 * Runs a stock dialog from filling to closing. Callers set the texts and button layout first,
 * since opening logs the content and the yes/no opening looks at which button group is visible.
 * The popUp overloads go through open for layer and order, startEffects for the animation, then
 * store their callbacks and, except for three named dialogs, push a back-key entry. Presses arrive
 * in pressBtn, which for a closing press clears the marks in popUP_manager, runs the stored
 * callback and hides the object. m_showings links both halves, telling a finished press whether
 * its callback opened the dialog again.
 */
#include "shell/popUP_setting.h"

#include <memory>
#include <utility>

#include "engine/assets/AssetTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunLog.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "engine/ui/Text.h"
#include "server/ServerAPIManager.h"
#include "shell/AndroidBackManager.h"
#include "shell/AudioManager.h"
#include "shell/CoroutineHub.h"
#include "shell/DialogHooks.h"
#include "shell/FileManager.h"
#include "shell/buttonEffect.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"
#include "shell/roles/ShopEntry.h"

namespace {

// Dialog texts are written with "\n" as two characters.
std::string withLineBreaks(std::string text) {
    // The pair shrinks to one character, so at + 1 is the first one after the new break: for a,
    // backslash, n, b the break lands at index 1 and the search resumes at b, index 2.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
    return text;
}

void showPart(const eng::Handle<eng::Object>& part, bool show) {
    if (eng::Object* o = part.get()) o->setActive(show);
}

// A missing part counts as not shown, so a caller that gets true may dereference the handle.
bool isShown(const eng::Handle<eng::Object>& part) {
    const eng::Object* o = part.get();
    return o && o->activeSelf();
}

}  // namespace

// The copy's showing count starts at 0. The handles copied here still name the source's parts
// until remapReferences runs, so a new part field belongs in both places.
popUP_setting::popUP_setting(const popUP_setting& o)
    : eng::Component(o),
      title(o.title),
      content(o.content),
      ok(o.ok),
      close(o.close),
      YES_NO(o.YES_NO),
      YES_NO_EndSelect(o.YES_NO_EndSelect),
      goMypage_keepGoing(o.goMypage_keepGoing),
      goMotedoMission(o.goMotedoMission),
      WarnImg(o.WarnImg),
      total_root(o.total_root),
      root(o.root),
      container(o.container),
      gift_content_root(o.gift_content_root),
      isSuper(o.isSuper),
      needUpdateUserData(o.needUpdateUserData) {}

// Checks the range before the cast: 0 to 10 pass, while -1 and 11 log a warning and give nothing.
// A layout added to the enum needs kButtonTypeCount raised with it, or its number is refused here.
std::optional<popUP_setting::buttonType> popUP_setting::buttonTypeFromIndex(int index) {
    if (index < 0 || index >= kButtonTypeCount) {
        eng::log::warn("dialog: no button layout ", index);
        return std::nullopt;
    }
    return buttonType(index);
}

// Filling.

void popUP_setting::setting_content(const std::string& text) {
    if (eng::Text* t = content.get()) t->text = withLineBreaks(text);
}

void popUP_setting::setting_title(const std::string& text) {
    if (eng::Text* t = title.get()) t->text = withLineBreaks(text);
}

// Hides everything and then turns on the parts of one layout, so no button of the previous one
// stays: YesNO_close followed by onlyOK leaves just ok. This also undoes single-part calls such as
// setting_Close, which therefore belong after it.
void popUP_setting::setting_btn(buttonType btnType) {
    for (const auto* group : {&ok, &YES_NO, &YES_NO_EndSelect, &WarnImg, &goMypage_keepGoing, &close, &goMotedoMission})
        showPart(*group, false);
    switch (btnType) {
        case buttonType::onlyOK:
            showPart(ok, true);
            break;
        case buttonType::onlyClose:
        case buttonType::sucess:
            showPart(close, true);
            break;
        case buttonType::OK_close:
            showPart(ok, true);
            showPart(close, true);
            break;
        case buttonType::onlyYesNo:
            showPart(YES_NO, true);
            break;
        case buttonType::YesNO_close:
            showPart(close, true);
            showPart(YES_NO, true);
            break;
        // All groups stay hidden for this layout; the case keeps it out of the warning below.
        case buttonType::TermsofService_use:
            break;
        case buttonType::warn:
            showPart(close, true);
            showPart(WarnImg, true);
            break;
        case buttonType::goMypage_keepGoing:
            showPart(goMypage_keepGoing, true);
            break;
        case buttonType::goMotetoMission:
            showPart(close, true);
            showPart(goMotedoMission, true);
            break;
        case buttonType::onlyYES_NO_EndSelect:
            showPart(YES_NO_EndSelect, true);
            break;
        // Reached only by a number cast to buttonType without the check in buttonTypeFromIndex.
        default:
            eng::log::warn("dialog ", objectName(), ": no button layout ", int(btnType), "; no buttons shown");
            break;
    }
}

void popUP_setting::setting(const std::string& titleText, const std::string& contentText, buttonType btnType) {
    setting_title(titleText);
    setting_content(contentText);
    setting_btn(btnType);
}

void popUP_setting::setting_OK(bool showOK) { showPart(ok, showOK); }
void popUP_setting::setting_Close(bool showClose) { showPart(close, showClose); }
void popUP_setting::setting_YESNO(bool showYESNO) { showPart(YES_NO, showYESNO); }
void popUP_setting::setting_YES_NO_EndSelect(bool show) { showPart(YES_NO_EndSelect, show); }
void popUP_setting::setting_Warn(bool showWarn) { showPart(WarnImg, showWarn); }
void popUP_setting::setting_GoMypage_KeepGoing(bool show) { showPart(goMypage_keepGoing, show); }
void popUP_setting::setting_GoMotedoMission(bool show) { showPart(goMotedoMission, show); }

// Replaces all three at once, so an empty argument clears its field. A later popUp overwrites the
// callbacks it takes as arguments; popUp(url) and showOnly take none and keep what is set here.
void popUP_setting::setting_callback(Callback ok_, Callback yes_, Callback no_) {
    afterDone = std::move(ok_);
    yes = std::move(yes_);
    no = std::move(no_);
}

// Opening.

void popUP_setting::open(Layer layer) {
    eng::Object& self = object();
    self.setActive(true);
    popUP_manager* service = popUP_manager::GetInstance();
    eng::Object* parent = nullptr;
    if (service) parent = layer == Layer::TopMost ? service->Canvas_root_super.get() : service->Canvas_root.get();
    if (parent)
        self.setParent(parent);
    else
        eng::log::warn("dialog ", self.name(), ": the dialog layer is missing; it opens where it is");
    // Must follow setParent, because the position counts among the children of the new parent.
    self.setAsLastSibling();
    ++m_showings;
    const eng::Text* shown = content.get();
    eng::runLog("dialog", self.name(), shown && !shown->text.empty() ? ": " + shown->text : std::string());
}

void popUP_setting::startEffects(Callback afterpopUP, const std::string& url) {
    if (buttonEffect* pop = total_root.get()) {
        // An empty callback is not passed on, so total_root keeps whatever it held.
        if (afterpopUP) pop->afterPOPUP = std::move(afterpopUP);
        pop->popUp(buttonEffect::kDialogPopSpeed, url, container);
    } else {
        // Without an animated root the dialog is at full size at once.
        eng::log::warn("dialog ", objectName(), " has no total_root to pop in");
        // Runs at once, inside popUp, and gets nullptr because there is no total_root object to
        // hand over.
        if (afterpopUP) afterpopUP(nullptr);
        DialogHooks& hooks = DialogHooks::of(engine());
        // With no animation to carry the page along, it is opened here, provided there is an
        // address, a container and an installed hook.
        if (!url.empty() && container.get() && hooks.openWebView) hooks.openWebView(url, container.get());
    }
    if (buttonEffect* shaking = root.get()) shaking->popShake(buttonEffect::kDialogShakeSpeed);
}

// Hands the stack the dialog, its close button and a NO button; either button may be null. Without
// a stack the dialog opens with no back-key entry.
void popUP_setting::registerBackKey(eng::Object* noCandidate) {
    if (AndroidBackManager* stack = AndroidBackManager::instance())
        stack->Push_withGameObj(&object(), close.get(), noCandidate, nullptr);
}

void popUP_setting::popUp(Callback afterDone_) {
    open(Layer::Normal);
    startEffects({}, {});
    afterDone = std::move(afterDone_);
    registerBackKey(nullptr);
}

void popUP_setting::popUp(Callback afterDone_, bool isSuper_) {
    // Stored for false as well, which resets a dialog last opened on top. clearOpenMarks reads it
    // at closing to decide about SuperIsKeep.
    isSuper = isSuper_;
    open(isSuper ? Layer::TopMost : Layer::Normal);
    startEffects({}, {});
    afterDone = std::move(afterDone_);
    registerBackKey(nullptr);
}

void popUP_setting::popUp(Callback afterpopUP, Callback afterDone_) {
    open(Layer::Normal);
    startEffects(std::move(afterpopUP), {});
    afterDone = std::move(afterDone_);
    registerBackKey(nullptr);
}

// The visible group decides which NO button the back key gets, so setting_btn must have run before
// this call. With onlyOK no group matches and the entry has a null NO.
void popUP_setting::popUp(Callback afterDone_, Callback yes_, Callback no_) {
    open(Layer::Normal);
    startEffects({}, {});
    afterDone = std::move(afterDone_);
    yes = std::move(yes_);
    no = std::move(no_);
    const std::string& name = objectName();
    // Returns only after the callbacks are stored, so the presses of these dialogs still find
    // them.
    if (name == kTermsName || name == kAdsAskName || name == kNowDayName) return;

    eng::Object* noCandidate = nullptr;
    if (isShown(YES_NO)) {
        noCandidate = YES_NO->findChild("NO");
    } else if (isShown(YES_NO_EndSelect)) {
        noCandidate = YES_NO_EndSelect->findChild("NO");
    } else if (isShown(goMypage_keepGoing)) {
        // The second button keeps going.
        if (goMypage_keepGoing->childCount() > 1)
            noCandidate = goMypage_keepGoing->child(1);
        else
            eng::log::warn("dialog ", name, ": its go-home group has no keep-going button");
    }
    registerBackKey(noCandidate);
}

void popUP_setting::popUp(const std::string& url) {
    open(Layer::Normal);
    startEffects({}, url);
    registerBackKey(nullptr);
}

// Unlike open, leaves the parent as it is. It still counts as a showing, so a done callback that
// calls it keeps the dialog from being hidden afterwards.
void popUP_setting::showOnly() {
    eng::Object& self = object();
    self.setActive(true);
    self.setAsLastSibling();
    ++m_showings;
    const eng::Text* shown = content.get();
    eng::runLog("dialog", self.name(), shown && !shown->text.empty() ? ": " + shown->text : std::string());
}

// Presses and closing.

void popUP_setting::clearOpenMarks() const {
    popUP_manager* service = popUP_manager::instance();
    if (!service) return;
    // Only a top-most dialog touches SuperIsKeep, while isPOPing is cleared for either layer.
    if (isSuper) service->SuperIsKeep = false;
    service->isPOPing = false;
}

// Deactivates instead of destroying, so the same object can be shown again with its texts and
// remaining callbacks.
void popUP_setting::hide() { object().setActive(false); }

void popUP_setting::pressBtn(int type) {
    switch (type) {
        case kPressOK:
            AudioManager::PlaySE_FromResources("se_01");
            // kPressDone makes no sound itself, so OK is the same close with a sound in front.
            pressBtn(kPressDone);
            return;
        case kPressStayOpen: {
            AudioManager::PlaySE_FromResources("se_01");
            // A copy: the callback may store another one, and the press can run again.
            Callback stay = afterDone;
            if (stay) stay(&object());
            return;
        }
        case kPressDone: {
            // Both are taken before the callback, which may destroy the dialog or show it again.
            // If m_showings is 3 and the callback calls popUp, it becomes 4, the two differ and
            // hide is skipped; if it is still 3, the dialog is hidden.
            const eng::Handle<popUP_setting> self(this);
            const uint64_t showing = m_showings;
            Callback done = std::move(afterDone);
            // A move alone need not leave the field empty, and clearing it after the call would
            // wipe a callback stored meanwhile.
            afterDone = nullptr;
            // Cleared before the callback, so a dialog it opens keeps its marks.
            clearOpenMarks();
            if (done) done(&object());
            popUP_setting* still = self.get();
            // A callback that showed this dialog again leaves it open with its new callbacks.
            if (!still || still->m_showings != showing) return;
            still->hide();
            return;
        }
        case kPressYes:
        case kPressNo: {
            AudioManager::PlaySE_FromResources(type == kPressYes ? "se_01" : "se_02");
            // Only the pressed answer is taken out; the other one stays in its field.
            Callback& field = type == kPressYes ? yes : no;
            Callback answer = std::move(field);
            field = nullptr;
            clearOpenMarks();
            // Hidden before the answer runs, the reverse of kPressDone, so a callback that reopens
            // this dialog needs no showing count to keep it visible.
            hide();
            if (answer) answer(&object());
            return;
        }
        default:
            eng::log::warn("dialog ", objectName(), ": no press of type ", type);
            return;
    }
}

void popUP_setting::closePOPUP(bool needSound) {
    if (needSound) AudioManager::PlaySE_FromResources("se_02");
    if (container.get()) {
        DialogHooks& hooks = DialogHooks::of(engine());
        if (hooks.setWebViewVisibility) hooks.setWebViewVisibility(false);
    }
    clearOpenMarks();
    hide();
}

void popUP_setting::closePOPUP() {
    AudioManager::PlaySE_FromResources("se_02");
    if (!needUpdateUserData) {
        // The cancel sound has already played, so false keeps it from playing twice.
        closePOPUP(false);
        return;
    }
    // The dialog stays up behind the loading overlay until the player's data
    // and the shop list are fresh; the rest runs on the routine host, so it
    // finishes even when the page that opened the dialog changes. The overlay
    // is held by a guard that goes with its last holder (the waiting reply,
    // then the routine), so no way out of either leaves it up.
    auto loading = std::make_shared<LoadingGuard>();
    const eng::Handle<popUP_setting> self(this);
    // The reply may come after the dialog is destroyed, so the lambda holds a handle and not this.
    ServerAPIManager::GetInstance()->GetUserData([self, loading] {
        if (CoroutineHub* hub = CoroutineHub::GetInstance())
            hub->startRoutine(doneUpdateUserData_closePOPUP(self, loading));
    });
}

// Static, with its arguments taken by value: the coroutine keeps the handle and the guard across
// each wait and never relies on a dialog that may be gone.
eng::Routine popUP_setting::doneUpdateUserData_closePOPUP(eng::Handle<popUP_setting> dialog,
                                                          std::shared_ptr<LoadingGuard> loading) {
    // Shared by the reply and the wait, so a reply that comes after the routine has ended still
    // writes to live memory.
    auto answered = std::make_shared<bool>(false);
    ServerAPIManager::GetInstance()->GetUserData([answered] { *answered = true; });
    auto hasAnswered = [answered] { return *answered; };
    co_await eng::waitUntil(hasAnswered);

    // The shop's refresh runs on the shop's own object; this routine only
    // waits for it.
    if (ShopEntry* shop = eng::role<ShopEntry>()) {
        const eng::RoutineHandle refresh = shop->startShopListRefresh();
        co_await eng::waitFor(refresh);
    }
    // Looked up again, since a pointer from before the wait may no longer be valid. The rows are
    // built from the list, so this follows its refresh.
    if (ShopEntry* shop = eng::existingRole<ShopEntry>()) shop->refreshShop();

    if (popUP_setting* d = dialog.get()) {
        d->clearOpenMarks();
        d->hide();
    }
    // Comes last, so the overlay covers the dialog until it is hidden.
    loading->done();
}

// Accessors and gift rows.

eng::Object* popUP_setting::GetTotalRoot() const {
    buttonEffect* t = total_root.get();
    return t ? &t->object() : nullptr;
}

// Appends one row, and rows pile up until Delete_GiftContent. The template's first child takes the
// name and the second the amount: Coin and 5 become "Coin :" and " 5".
void popUP_setting::Add_GiftContant(const std::string& giftName, const std::string& giftNum) {
    eng::Object* list = gift_content_root.get();
    if (!list) {
        eng::log::warn("dialog ", objectName(), " has no gift list");
        return;
    }
    eng::TemplateAssetPtr rowTemplate = FileManager::LoadPrefab(kGiftRowTemplate);
    if (!rowTemplate) return;
    eng::Object* row = rowTemplate->instantiate(list);
    if (!row) return;
    if (row->childCount() < 2) {
        eng::log::warn("gift row template has ", row->childCount(), " children; it needs a name and an amount");
        return;
    }
    if (auto* name = row->child(0)->getComponent<eng::Text>()) name->text = giftName + " :";
    if (auto* amount = row->child(1)->getComponent<eng::Text>()) amount->text = " " + giftNum;
}

void popUP_setting::Delete_GiftContent() {
    eng::Object* list = gift_content_root.get();
    if (!list) return;
    // Goes backwards so that a removed row cannot shift those still to visit: three rows are taken
    // as 2, 1, 0. The test comes before the decrement takes effect in the body, so an empty list
    // never enters the loop.
    for (size_t i = list->childCount(); i-- > 0;) {
        if (eng::Object* row = list->child(i)) row->destroy();
    }
}

void popUP_setting::CloseGiftInfo() {
    // The gift tutorial decides whether this close is one of its steps.
    DialogHooks& hooks = DialogHooks::of(engine());
    if (hooks.giftInfoClosed) hooks.giftInfoClosed();
}

// Points a clone's handles at its own parts. One left out would have the clone change the dialog
// it was copied from.
void popUP_setting::remapReferences(const eng::CloneMap& map) {
    map.remap(title);
    map.remap(content);
    map.remap(ok);
    map.remap(close);
    map.remap(YES_NO);
    map.remap(YES_NO_EndSelect);
    map.remap(goMypage_keepGoing);
    map.remap(goMotedoMission);
    map.remap(WarnImg);
    map.remap(total_root);
    map.remap(root);
    map.remap(container);
    map.remap(gift_content_root);
}
