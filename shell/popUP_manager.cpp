/*
 * Makes stock dialogs on first use, shows them on two canvas layers, and keeps a registry of
 * feature windows by name. A show operation asks checkNull for the dialog, which also raises
 * isPOPing, then sets its texts, buttons and actions and opens it. The queue routines show one
 * entry and wait until isPOPing falls, so a mark left raised without a dialog would hold up the
 * entries behind it. For that reason the failing paths put the mark back.
 */
#include "shell/popUP_manager.h"

#include <memory>
#include <utility>

#include "engine/assets/AssetTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "server/BuildSettings.h"
#include "server/ServerResCache.h"
#include "shell/CoroutineQueue.h"
#include "shell/DialogHooks.h"
#include "shell/FileManager.h"
#include "shell/WebPageAddress.h"
#include "shell/roles/AdsLoginBonusCalendar.h"
#include "shell/roles/AdsLoginBonusQuestion.h"

using popUpType = popUP_manager::popUpType;

// Takes over the layer and dialog handles only; the open marks, the window registry and the
// placement state are not copied. The handles still point at the original's objects until
// remapReferences redirects them. A new dialog field has to be added here as well as in
// dialogFields and fieldOf.
popUP_manager::popUP_manager(const popUP_manager& o)
    : eng::Component(o),
      Canvas_root(o.Canvas_root),
      Canvas_root_super(o.Canvas_root_super),
      large_popUp(o.large_popUp),
      small_popUp(o.small_popUp),
      small_popUp_super(o.small_popUp_super),
      TermsofService_popUp(o.TermsofService_popUp),
      warn_sucess_popUp(o.warn_sucess_popUp),
      name_popUp(o.name_popUp),
      ChangeStory_DEBUG(o.ChangeStory_DEBUG),
      webView_popUP(o.webView_popUP),
      webView_NEW_popUP(o.webView_NEW_popUP),
      loginBonusNowDay_popUp(o.loginBonusNowDay_popUp),
      loginBonusNextDay_popUp(o.loginBonusNextDay_popUp),
      loginBonus_ADS_popup(o.loginBonus_ADS_popup),
      loginBonus_ADSASK_popup(o.loginBonus_ADSASK_popup),
      loginBonusDoubleASK_popUp(o.loginBonusDoubleASK_popUp),
      getItem_popUp(o.getItem_popUp),
      setting_PopUp(o.setting_PopUp),
      guestLogin_popUp(o.guestLogin_popUp),
      motedoDone_popUp(o.motedoDone_popUp),
      autoTicketAsk_popUp(o.autoTicketAsk_popUp),
      autoTicketSetting_popUp(o.autoTicketSetting_popUp) {}

// The range is tested before the cast, so a bad number never becomes a kind: 0 to kPopUpTypeCount
// - 1 pass, while -1 and kPopUpTypeCount itself give nullopt.
std::optional<popUpType> popUP_manager::popUpTypeFromIndex(int index) {
    if (index < 0 || index >= kPopUpTypeCount) {
        eng::log::warn("dialog service: no dialog kind ", index);
        return std::nullopt;
    }
    return popUpType(index);
}

// Service life.

popUP_manager* popUP_manager::instance() { return eng::existingSingleton<popUP_manager>(); }

// Finds the service or makes it, and fills in missing layers on every call, also for a service
// that was placed. With neither a service nor a running engine the result is nullptr.
popUP_manager* popUP_manager::GetInstance() {
    popUP_manager* service = instance();
    if (!service) {
        if (!eng::Engine::currentOrNull()) return nullptr;
        service = eng::singleton<popUP_manager>(kObjectName);
    }
    // The layers are screen canvases drawn without a camera, so a new
    // scene's camera needs no setting here.
    service->makeLayers();
    return service;
}

void popUP_manager::onEnable() {
    // A placed service becomes the one; its layers and dialogs are used as they are.
    if (!m_placement.claim(*this)) return;
    // A leftover isPOPing would hold up the queue and a leftover SuperIsKeep would refuse every
    // super dialog, so the service that wins the claim starts with both lowered. One that loses it
    // returns before this.
    isPOPing = false;
    SuperIsKeep = false;
}

void popUP_manager::start() {
    m_placement.settle(*this);
}

// Fills only the layer handles that are empty, so it can be called again at any time; checkNull
// and loadWindow do so before they put something on a layer.
void popUP_manager::makeLayers() {
    auto makeLayer = [this](const char* name) -> eng::Object* {
        eng::Templates& templates = engine().service<eng::Templates>();
        if (templates.has(kCanvasTemplate)) return templates.instantiate(kCanvasTemplate, &object());
        // Without the template the dialogs still need somewhere to be.
        eng::log::error("找不到prefab：", kCanvasTemplate);
        eng::Object* layer = eng::Object::create(name, &object());
        layer->addComponent<eng::RectTransform>();
        layer->addComponent<eng::Canvas>();
        return layer;
    };
    if (!Canvas_root.get()) Canvas_root = makeLayer(kCanvasTemplate);
    if (!Canvas_root_super.get()) {
        eng::Object* super = makeLayer(kSuperCanvasName);
        // Both layers come from the same template, and only the fallback in makeLayer uses the
        // name it is given, so the name is set here for either case.
        super->setName(kSuperCanvasName);
        Canvas_root_super = super;
    }
    // The top-most layer lies above every page, dialog and the loading overlay.
    if (eng::Object* super = Canvas_root_super.get()) {
        // Set on every call, so that a super layer placed with the service is raised too, not only
        // one made here.
        if (auto* canvas = super->getComponent<eng::Canvas>()) canvas->overlayLayer = eng::OverlayLayer::TopMost;
    }
}

// The list that remapReferences, pop_close and anyStockDialogShown walk through. A dialog missing
// from it would not be redirected after a copy, closed with the others or noticed as shown. The
// pointers lead to this object's own members and are valid only as long as it lives.
std::vector<eng::Handle<eng::Object>*> popUP_manager::dialogFields() {
    return {&large_popUp,
            &small_popUp,
            &small_popUp_super,
            &TermsofService_popUp,
            &warn_sucess_popUp,
            &name_popUp,
            &ChangeStory_DEBUG,
            &webView_popUP,
            &webView_NEW_popUP,
            &loginBonusNowDay_popUp,
            &loginBonusNextDay_popUp,
            &loginBonus_ADS_popup,
            &loginBonus_ADSASK_popup,
            &loginBonusDoubleASK_popUp,
            &getItem_popUp,
            &setting_PopUp,
            &guestLogin_popUp,
            &motedoDone_popUp,
            &autoTicketAsk_popUp,
            &autoTicketSetting_popUp};
}

// Gives the address of the handle rather than the dialog, so that checkNull can both read it and
// store a newly made dialog in it.
eng::Handle<eng::Object>* popUP_manager::fieldOf(popUpType type) {
    switch (type) {
        case popUpType::large: return &large_popUp;
        case popUpType::small: return &small_popUp;
        case popUpType::TermsofService: return &TermsofService_popUp;
        case popUpType::warn_sucess: return &warn_sucess_popUp;
        case popUpType::name: return &name_popUp;
        case popUpType::ChangeStory_DEBUG: return &ChangeStory_DEBUG;
        case popUpType::webView: return &webView_popUP;
        case popUpType::webView_NEW_popUP: return &webView_NEW_popUP;
        case popUpType::loginBonusNowDay_popUp: return &loginBonusNowDay_popUp;
        case popUpType::loginBonusNextDay_popUp: return &loginBonusNextDay_popUp;
        case popUpType::motedoDone_popUp: return &motedoDone_popUp;
        case popUpType::getItem_popUp: return &getItem_popUp;
        case popUpType::setting_PopUp: return &setting_PopUp;
        case popUpType::guestLogin_popUp: return &guestLogin_popUp;
        case popUpType::loginBonus_ADS_popup: return &loginBonus_ADS_popup;
        case popUpType::autoTicketAsk_popUp: return &autoTicketAsk_popUp;
        case popUpType::autoTicketSetting_popUp: return &autoTicketSetting_popUp;
        case popUpType::loginBonusDoubleASK_popUp: return &loginBonusDoubleASK_popUp;
        case popUpType::small_popUp_super: return &small_popUp_super;
        case popUpType::loginBonus_ADSASK_popup: return &loginBonus_ADSASK_popup;
        // This kind stands for a plain action in the queue and has no dialog of its own.
        case popUpType::other: return nullptr;
    }
    return nullptr;
}

// nullptr means that the dialog cannot be made on demand. The names have to match the templates
// exactly, and they do not always equal the field's name, as the story-change dialog shows.
const char* popUP_manager::templateOf(popUpType type) {
    switch (type) {
        case popUpType::large: return "large_popUp";
        case popUpType::small: return "small_popUp";
        case popUpType::TermsofService: return "TermsofService_popUp";
        case popUpType::warn_sucess: return "warn_sucess_popUp";
        // The name dialog has to be placed with the service; checkNull reports an error when it is
        // not.
        case popUpType::name: return nullptr;
        case popUpType::ChangeStory_DEBUG: return "change_storyPoPUP(DEBUG)";
        case popUpType::webView: return "webView_popUP";
        case popUpType::webView_NEW_popUP: return "webView_NEW_popUP";
        case popUpType::loginBonusNowDay_popUp: return "loginBonusNowDay_popUp";
        case popUpType::loginBonusNextDay_popUp: return "loginBonusNextDay_popUp";
        case popUpType::motedoDone_popUp: return "motedoDone_popUp";
        case popUpType::getItem_popUp: return "getItem_popUp";
        case popUpType::setting_PopUp: return "setting_PopUp";
        case popUpType::guestLogin_popUp: return "guestLogin_popUp";
        case popUpType::loginBonus_ADS_popup: return "loginBonus_ADS_popup";
        case popUpType::autoTicketAsk_popUp: return "autoTicketAsk_popUp";
        case popUpType::autoTicketSetting_popUp: return "autoTicketSetting_popUp";
        case popUpType::loginBonusDoubleASK_popUp: return "loginBonusDoubleASK_popUp";
        // The super dialog is a second copy of the small one; checkNull gives it its own name and
        // puts it on the top-most layer.
        case popUpType::small_popUp_super: return "small_popUp";
        case popUpType::loginBonus_ADSASK_popup: return "loginBonus_ADSASK_popup";
        case popUpType::other: return nullptr;
    }
    return nullptr;
}

// Returns the popUP_setting of a kind's dialog, making the dialog first if its handle is empty. On
// success isPOPing is already raised, so a caller that then cannot show the dialog has to put the
// mark back itself, as show_loginADS_popUp does. On failure the result is nullptr and the mark is
// restored here.
popUP_setting* popUP_manager::checkNull(popUpType type) {
    // Another dialog may be open already. If the mark was true before a failing call it has to
    // stay true, or the queue would go on underneath that dialog; simply writing false would lose
    // this.
    const bool wasPoping = isPOPing;
    isPOPing = true;
    auto giveUp = [&]() -> popUP_setting* {
        // Nothing is shown, so the mark goes back to what it was.
        isPOPing = wasPoping;
        return nullptr;
    };

    eng::Handle<eng::Object>* field = fieldOf(type);
    if (!field) {
        eng::log::warn("dialog service: kind ", int(type), " has no dialog");
        return giveUp();
    }
    if (!field->get()) {
        const char* templateName = templateOf(type);
        if (!templateName) {
            eng::log::error("dialog service: the name dialog was not placed with the service");
            return giveUp();
        }
        // The layers have to exist before one is picked as the parent, since this can be reached
        // through instance(), which makes none.
        makeLayers();
        eng::Object* layer = type == popUpType::small_popUp_super ? Canvas_root_super.get() : Canvas_root.get();
        eng::TemplateAssetPtr made = FileManager::LoadPrefab(templateName);
        eng::Object* dialog = made ? made->instantiate(layer) : nullptr;
        if (!dialog) return giveUp();
        // Stays hidden until the show operation has set its texts, buttons and actions.
        dialog->setActive(false);
        if (type == popUpType::small_popUp_super) dialog->setName(kSmallSuperName);
        *field = dialog;
    }
    eng::Object* dialog = field->get();
    // The handle was stored before this test, so a dialog without the component is found again by
    // the next call, which fails here without making another copy.
    auto* setting = dialog->getComponent<popUP_setting>();
    if (!setting) {
        eng::log::error("dialog service: ", dialog->name(), " carries no popUP_setting");
        return giveUp();
    }
    return setting;
}

// Show operations.

void popUP_manager::show_large_popUp(Callback ok) {
    // The same dialog object serves every large_popUp call, so the buttons are set each time: an
    // OK-only call may follow a Yes/No one. This overload sets no text itself.
    if (popUP_setting* s = checkNull(popUpType::large)) {
        s->setting_btn(buttonType::onlyOK);
        s->popUp(std::move(ok));
    }
}

void popUP_manager::show_large_popUp(Callback yes_, Callback no_) {
    if (popUP_setting* s = checkNull(popUpType::large)) {
        s->setting_btn(buttonType::onlyYesNo);
        // popUp takes its actions in the order ok, yes, no. The empty first one keeps yes and no
        // in their places; without it yes_ would land in the ok slot.
        s->popUp(Callback{}, std::move(yes_), std::move(no_));
    }
}

void popUP_manager::show_large_popUp(const std::string& cotent, Callback ok) {
    if (popUP_setting* s = checkNull(popUpType::large)) {
        s->setting_content(cotent);
        s->setting_btn(buttonType::onlyOK);
        s->popUp(std::move(ok));
    }
}

void popUP_manager::show_large_popUp(const std::string& cotent, Callback yes_, Callback no_) {
    if (popUP_setting* s = checkNull(popUpType::large)) {
        s->setting_content(cotent);
        s->setting_btn(buttonType::onlyYesNo);
        s->popUp(Callback{}, std::move(yes_), std::move(no_));
    }
}

void popUP_manager::show_large_popUp(const std::string& cotent, const std::string& title, Callback ok) {
    if (popUP_setting* s = checkNull(popUpType::large)) {
        // setting takes the title first, while this method takes the text first. Both are strings,
        // so the compiler would not notice a swap.
        s->setting(title, cotent, buttonType::onlyOK);
        s->popUp(std::move(ok));
    }
}

void popUP_manager::show_large_popUp(const std::string& cotent, const std::string& title, Callback yes_,
                                     Callback no_) {
    if (popUP_setting* s = checkNull(popUpType::large)) {
        s->setting(title, cotent, buttonType::onlyYesNo);
        s->popUp(Callback{}, std::move(yes_), std::move(no_));
    }
}

void popUP_manager::show_small_popUp(buttonType btnType, Callback ok) {
    if (popUP_setting* s = checkNull(popUpType::small)) {
        // The caller picks the buttons, and they have to suit the overload: this one passes only
        // an ok action, the ones with two callbacks only yes and no.
        s->setting_btn(btnType);
        s->popUp(std::move(ok));
    }
}

void popUP_manager::show_small_popUp(const std::string& content, buttonType btnType, Callback ok) {
    if (popUP_setting* s = checkNull(popUpType::small)) {
        s->setting_content(content);
        s->setting_btn(btnType);
        s->popUp(std::move(ok));
    }
}

void popUP_manager::show_small_popUp(buttonType btnType, Callback yes_, Callback no_) {
    if (popUP_setting* s = checkNull(popUpType::small)) {
        s->setting_btn(btnType);
        s->popUp(Callback{}, std::move(yes_), std::move(no_));
    }
}

void popUP_manager::show_small_popUp(const std::string& content, buttonType btnType, Callback yes_, Callback no_) {
    if (popUP_setting* s = checkNull(popUpType::small)) {
        s->setting_content(content);
        s->setting_btn(btnType);
        s->popUp(Callback{}, std::move(yes_), std::move(no_));
    }
}

bool popUP_manager::show_small_popUp_super(const std::string& content, buttonType btnType, Callback ok, bool keep) {
    // A super dialog shown with keep set holds its place: after a call with keep true, the next
    // call returns false and changes nothing, whatever its own keep is. After a call with keep
    // false, the next one may replace the content.
    if (SuperIsKeep) return false;
    SuperIsKeep = keep;
    popUP_setting* s = checkNull(popUpType::small_popUp_super);
    if (!s) {
        // The place was reserved before the dialog was known to exist; without giving it back, a
        // dialog that never appeared would block all later ones.
        SuperIsKeep = false;
        return false;
    }
    s->setting_content(content);
    s->setting_btn(btnType);
    s->popUp(std::move(ok), true);
    return true;
}

void popUP_manager::show_name_small_popUp(const std::string& content, buttonType btnType, Callback name_yes_) {
    // Uses the shared small dialog, so it replaces whatever that one was showing. Only yes gets an
    // action here; the no slot is passed empty.
    if (popUP_setting* s = checkNull(popUpType::small)) {
        s->setting_content(content);
        s->setting_btn(btnType);
        s->popUp(Callback{}, std::move(name_yes_), Callback{});
    }
}

void popUP_manager::show_warnSucess_popUp(buttonType btnType) {
    if (popUP_setting* s = checkNull(popUpType::warn_sucess)) {
        s->setting_btn(btnType);
        s->popUp(Callback{});
    }
}

void popUP_manager::show_warnSucess_popUp(const std::string& content, buttonType btnType) {
    if (popUP_setting* s = checkNull(popUpType::warn_sucess)) {
        s->setting_content(content);
        s->setting_btn(btnType);
        s->popUp(Callback{});
    }
}

void popUP_manager::show_TermsofService_popUp(Callback TermsofService, Callback agree, Callback notAgree) {
    if (popUP_setting* s = checkNull(popUpType::TermsofService)) {
        s->setting_btn(buttonType::TermsofService_use);
        // The ok slot carries the action that opens the terms, next to agree and notAgree in the
        // yes and no slots.
        s->popUp(std::move(TermsofService), std::move(agree), std::move(notAgree));
    }
}

void popUP_manager::show_TermsofService_popUp(const std::string& cotent, Callback TermsofService, Callback agree,
                                              Callback notAgree) {
    if (popUP_setting* s = checkNull(popUpType::TermsofService)) {
        s->setting_content(cotent);
        s->setting_btn(buttonType::TermsofService_use);
        s->popUp(std::move(TermsofService), std::move(agree), std::move(notAgree));
    }
}

void popUP_manager::show_TermsofService_popUp(const std::string& cotent, const std::string& title,
                                              Callback TermsofService, Callback agree, Callback notAgree) {
    if (popUP_setting* s = checkNull(popUpType::TermsofService)) {
        s->setting(title, cotent, buttonType::TermsofService_use);
        s->popUp(std::move(TermsofService), std::move(agree), std::move(notAgree));
    }
}

void popUP_manager::show_name_popUp(Callback afterName, bool showClose) {
    // This kind has no template, so when the dialog was not placed nothing opens and afterName
    // does not run.
    if (popUP_setting* s = checkNull(popUpType::name)) {
        s->setting_Close(showClose);
        s->popUp(std::move(afterName));
    }
}

void popUP_manager::show_ChangeStory_popUp(std::function<void(int, std::string)> yes_, Callback no_) {
    popUP_setting* s = checkNull(popUpType::ChangeStory_DEBUG);
    if (!s) return;
    s->setting_Close(false);
    DialogHooks& hooks = DialogHooks::of(engine());
    // yes_ takes a number and a string, which does not fit popUp's actions, so it goes to the
    // dialog's content through the hook. Without the hook the dialog still opens, but yes_ is
    // dropped and only no_ is connected.
    if (hooks.setChangeStoryCallback)
        hooks.setChangeStoryCallback(s->object(), std::move(yes_));
    else
        eng::log::warn("dialog service: the story-change debug content is not installed");
    s->popUp(Callback{}, Callback{}, std::move(no_));
}

// Shared by both web page dialogs. The dialog is fetched first, so that no address is built when
// there is nothing to show it in.
void popUP_manager::openWebPage(popUpType type, const std::string& url, const std::string& value) {
    popUP_setting* s = checkNull(type);
    if (!s) return;
    const ResGetClientInfo* info = ServerResCache::ClientInfo().get();
    const std::string address = web_page::withAccessValue(url, value, web_page::trustedHosts(info));
    // Only the host is logged: the address may carry the secret value.
    const auto host = web_page::httpsHost(url);
    // A value that was added makes the address longer than the url, so equal lengths mean it was
    // left out, and the log says so.
    eng::log::info("web page dialog: a page on ", host ? *host : std::string("another kind of address"),
                   address.size() == url.size() ? " (without the access value)" : "");
    s->popUp(address);
}

void popUP_manager::show_webView_popUp(const std::string& url) {
    // A missing session hook is only warned about; the page is opened all the same.
    DialogHooks& hooks = DialogHooks::of(engine());
    std::string session;
    if (hooks.publisherSession)
        session = hooks.publisherSession();
    else
        eng::log::warn("web page dialog: no publisher session is installed");
    openWebPage(popUpType::webView, url, session);
}

void popUP_manager::show_webView_NEW_popUp(const std::string& url) {
    // The news page has its own dialog kind and passes the build's access token instead of the
    // publisher session.
    openWebPage(popUpType::webView_NEW_popUP, url, build_settings::news_access_token());
}

void popUP_manager::show_loginNowDay_popUp() {
    // showOnly takes no actions or texts: the dialog's own content fills it once it becomes
    // enabled.
    if (popUP_setting* s = checkNull(popUpType::loginBonusNowDay_popUp)) s->showOnly();
}

void popUP_manager::show_loginNextDay_popUp() {
    if (popUP_setting* s = checkNull(popUpType::loginBonusNextDay_popUp)) s->showOnly();
}

void popUP_manager::show_loginADS_popUp(int nowDay, bool showGetAnim, Callback afterNext) {
    // Read before checkNull, which raises the mark on success; read afterwards it would always be
    // true.
    const bool wasPoping = isPOPing;
    popUP_setting* s = checkNull(popUpType::loginBonus_ADS_popup);
    if (!s) return;
    auto* calendar = s->object().getComponent<AdsLoginBonusCalendar>();
    if (!calendar) {
        eng::log::error("dialog service: ", s->objectName(), " carries no calendar");
        // Nothing is shown, so the mark goes back to what it was.
        isPOPing = wasPoping;
        return;
    }
    // The dialog is reused, so actions left from an earlier showing are cleared; only afterDone is
    // wanted here.
    s->yes = nullptr;
    s->no = nullptr;
    s->afterDone = std::move(afterNext);
    // The calendar opens itself through pop, so it needs its day and animation choice before that.
    calendar->preSet(nowDay, showGetAnim);
    calendar->pop();
}

void popUP_manager::show_loginBonusDoubleASK_popUp() {
    if (popUP_setting* s = checkNull(popUpType::loginBonusDoubleASK_popUp)) s->showOnly();
}

void popUP_manager::show_loginBonus_ADSASK_popup(std::function<void()> yes_, std::function<void()> no_) {
    const bool wasPoping = isPOPing;
    popUP_setting* s = checkNull(popUpType::loginBonus_ADSASK_popup);
    if (!s) return;
    auto* question = s->object().getComponent<AdsLoginBonusQuestion>();
    if (!question) {
        eng::log::error("dialog service: ", s->objectName(), " carries no question");
        // checkNull succeeded and left the mark raised, but nothing will be shown.
        isPOPing = wasPoping;
        return;
    }
    // The question keeps both actions itself instead of passing them through popUP_setting, and
    // has to have them before it can be pressed.
    question->preSet(std::move(yes_), std::move(no_));
    s->showOnly();
}

void popUP_manager::show_getItem_popUp() {
    if (popUP_setting* s = checkNull(popUpType::getItem_popUp)) s->popUp(Callback{});
}

void popUP_manager::show_motedoMissionDone_popUp(Callback afterDone) {
    if (popUP_setting* s = checkNull(popUpType::motedoDone_popUp)) s->popUp(std::move(afterDone));
}

void popUP_manager::show_setting_PopUp() {
    if (popUP_setting* s = checkNull(popUpType::setting_PopUp)) s->popUp(Callback{});
}

void popUP_manager::show_guestLogin_popUp(Callback pressOK) {
    if (popUP_setting* s = checkNull(popUpType::guestLogin_popUp)) s->popUp(std::move(pressOK));
}

void popUP_manager::show_autoTicketAsk_popUp(Callback yes_, Callback no_) {
    if (popUP_setting* s = checkNull(popUpType::autoTicketAsk_popUp))
        s->popUp(Callback{}, std::move(yes_), std::move(no_));
}

void popUP_manager::show_autoTicketSetting_popUp() {
    if (popUP_setting* s = checkNull(popUpType::autoTicketSetting_popUp)) s->popUp(Callback{});
}

// The queue. Its routines run on the caller's worker; they reach the service
// through instance() after each wait rather than keeping `this`.

void popUP_manager::showpopup_queue(std::vector<popQueueObject> queue_list, CoroutineQueue& worker) {
    // Adds one routine per entry in list order. The list is this method's own copy, so the entries
    // can be moved out of it.
    for (popQueueObject& entry : queue_list) {
        // The ad question gets its own routine because it spans two dialogs, the question and then
        // the calendar, and follows a status of its own. That routine needs nothing from the
        // entry.
        if (entry.GetPOPType() == popUpType::loginBonus_ADSASK_popup)
            worker.EnqueueAction(loginBonusADS_queue());
        else
            worker.EnqueueAction(showpopup_queue(std::move(entry)));
    }
}

namespace {

// Yes leads from kAsking to kWatched, and the calendar's end from there to kDone; no goes straight
// from kAsking to kDone. The value also tells the waiting routine which dialog to look at.
enum AdEntryStatus { kAsking = 0, kWatched = 1, kDone = 2 };

// Tests the whole parent chain, so a dialog under a hidden layer counts as not shown, as does an
// empty handle.
bool dialogShown(const eng::Handle<eng::Object>& dialog) {
    const eng::Object* o = dialog.get();
    return o && o->activeInHierarchy();
}

// However an ad login-bonus entry ends (answered, its dialog gone unanswered
// or never made, its worker's owner gone), it marks itself done and leaves
// no open mark behind that no shown dialog stands for, so the next entry of
// the queue runs.
class AdEntryEnd {
public:
    explicit AdEntryEnd(std::shared_ptr<int> status) : m_status(std::move(status)) {}
    // A copy would mark the entry as done when it went away, while the routine was still waiting.
    AdEntryEnd(const AdEntryEnd&) = delete;
    AdEntryEnd& operator=(const AdEntryEnd&) = delete;
    ~AdEntryEnd() {
        *m_status = kDone;
        // Looked up afresh, since the service may be gone by the time a suspended routine is
        // destroyed.
        popUP_manager* service = popUP_manager::instance();
        // The mark is lowered only when no stock dialog is visible. If the question could not be
        // made while a large dialog is open, the mark still belongs to that dialog and stays.
        if (service && service->isPOPing && !service->anyStockDialogShown()) service->isPOPing = false;
    }

private:
    std::shared_ptr<int> m_status;
};

}  // namespace

// Looks at the dialogs themselves rather than at isPOPing, so it can tell a stale mark from a real
// one. Feature windows are not counted.
bool popUP_manager::anyStockDialogShown() {
    for (eng::Handle<eng::Object>* field : dialogFields())
        if (dialogShown(*field)) return true;
    return false;
}

eng::Routine popUP_manager::loginBonusADS_queue() {
    // Shared with the actions handed to the dialogs, which may still be called after this routine
    // and its locals are gone.
    auto status = std::make_shared<int>(kAsking);
    // Stands before the first co_return, so that its destructor covers every way out.
    const AdEntryEnd end(status);
    Callback afterNext = [status](eng::Object*) { *status = kDone; };
    // The status changes before the calendar is asked for, so the next check already looks at the
    // calendar. If that could not be made, or the service is gone, the check ends the entry
    // instead of waiting for an answer.
    std::function<void()> yes = [status, afterNext] {
        *status = kWatched;
        popUP_manager* service = instance();
        if (!service) return;
        int day = 0;
        if (const auto& user = ServerResCache::UserData())
            day = user->adsLoginBonusCount;
        else
            eng::log::warn("ad login bonus: no user data; the calendar shows no day");
        service->show_loginADS_popUp(day, true, afterNext);
    };
    std::function<void()> no = [status] { *status = kDone; };
    popUP_manager* service = instance();
    if (!service) co_return;
    // The question has to be on screen before the wait begins, because the wait takes a dialog
    // that is not shown as its end.
    service->show_loginBonus_ADSASK_popup(std::move(yes), std::move(no));
    // The entry also ends when the dialog it waits on is not shown: a
    // question or calendar that could not be made, or went away without an
    // answer, would otherwise never be answered.
    auto waiting = [status] {
        popUP_manager* current = instance();
        // A finished entry or a lost service ends the wait quietly; only a dialog that vanished
        // unanswered gets the warning below.
        if (!current || *status == kDone) return false;
        const bool shown = dialogShown(*status == kAsking ? current->loginBonus_ADSASK_popup
                                                           : current->loginBonus_ADS_popup);
        if (!shown) eng::log::warn("ad login bonus: its dialog is not shown; the queue goes on");
        return shown;
    };
    co_await eng::waitWhile(waiting);
}

// Shows one entry and then waits for isPOPing to fall. When showing fails, checkNull has put the
// mark back, so with no other dialog open the routine ends at once and the queue goes on.
eng::Routine popUP_manager::showpopup_queue(popQueueObject entry) {
    popUP_manager* service = instance();
    if (!service) co_return;
    switch (entry.GetPOPType()) {
        case popUpType::webView_NEW_popUP:
            if (const auto& info = ServerResCache::ClientInfo())
                service->show_webView_NEW_popUp(info->news_url);
            else
                eng::log::warn("pop-up queue: no client information for the news page");
            break;
        case popUpType::loginBonusNowDay_popUp:
            service->show_loginNowDay_popUp();
            break;
        case popUpType::loginBonusNextDay_popUp:
            service->show_loginNextDay_popUp();
            break;
        case popUpType::getItem_popUp:
            service->show_getItem_popUp();
            break;
        case popUpType::loginBonusDoubleASK_popUp:
            service->show_loginBonusDoubleASK_popUp();
            break;
        case popUpType::other:
            // The wait below holds the queue after the action only if the mark is raised by then,
            // for instance by a dialog the action opened.
            entry.StartAction();
            break;
        // Other kinds show nothing when queued; the entry only waits for a dialog that is already
        // open.
        default:
            break;
    }
    auto dialogOpen = [] {
        popUP_manager* current = instance();
        // Without a service the answer is false, so a queue does not wait forever on one that has
        // been destroyed.
        return current && current->isPOPing;
    };
    co_await eng::waitWhile(dialogOpen);
}

// Closing everything and the window registry.

void popUP_manager::pop_close() {
    // Goes through every dialog made so far, visible or not; those never made are skipped.
    for (eng::Handle<eng::Object>* field : dialogFields()) {
        eng::Object* dialog = field->get();
        if (!dialog) continue;
        if (auto* s = dialog->getComponent<popUP_setting>()) s->closePOPUP(false);
    }
    // A copy: a window's Close may open or register something.
    std::vector<std::pair<std::string, eng::Handle<WindowPopupBase>>> windows(popingWindows.begin(),
                                                                                popingWindows.end());
    for (auto& [name, handle] : windows) {
        // Each name is looked up again, because closing one window may have removed another that
        // is still in the copy. Windows registered during this loop are not closed by it.
        if (WindowPopupBase* w = registeredWindow(name)) w->Close();
    }
}

// Finds a window that is still usable. It erases a dead entry on the way, so a caller must not be
// iterating over popingWindows when it calls this.
WindowPopupBase* popUP_manager::registeredWindow(const std::string& name) {
    auto it = popingWindows.find(name);
    if (it == popingWindows.end()) return nullptr;
    WindowPopupBase* w = it->second.get();
    // A handle may still lead to a window that is already on its way out, so the component and its
    // object are both asked.
    if (w && !w->isBeingDestroyed() && !w->object().isBeingDestroyed()) return w;
    // A window made under a scene's own object goes with that scene.
    eng::log::warn("feature window ", name, " no longer exists; it is made again when asked for");
    popingWindows.erase(it);
    return nullptr;
}

// Returns the registered window or makes and registers one; it does not call Show. layer counts
// only when the window is made: a second call with another layer returns the first window where it
// is. Any nullptr result leaves the name unregistered.
WindowPopupBase* popUP_manager::loadWindow(const std::string& name, eng::Object* layer) {
    if (WindowPopupBase* w = registeredWindow(name)) {
        eng::log::info("目標已經創建");
        return w;
    }
    eng::TemplateAssetPtr windowTemplate = FileManager::LoadPrefab(name);
    if (!windowTemplate) {
        eng::log::error("prefab名：", name, "，不在 bundle 內");
        return nullptr;
    }
    // Comes before Canvas_root is read as the fallback parent, which could otherwise still be
    // empty.
    makeLayers();
    eng::Object* copy = windowTemplate->instantiate(layer ? layer : Canvas_root.get());
    if (!copy) return nullptr;
    auto* window = copy->getComponent<WindowPopupBase>();
    if (!window) {
        eng::log::error("prefab名：", name, "，沒有 WindowPopupBase 組件");
        return nullptr;
    }
    popingWindows[name] = window;
    return window;
}

// Redirects the handles that the copy constructor took over, so that a copied service uses its own
// layers and dialogs. The window registry is not copied and needs no redirecting.
void popUP_manager::remapReferences(const eng::CloneMap& map) {
    map.remap(Canvas_root);
    map.remap(Canvas_root_super);
    for (eng::Handle<eng::Object>* field : dialogFields()) map.remap(*field);
}
