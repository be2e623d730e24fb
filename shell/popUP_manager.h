#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "shell/DialogCallback.h"
#include "shell/WindowPopupBase.h"
#include "shell/popUP_setting.h"

class CoroutineQueue;

// The dialog service of the whole client. It owns two screen layers, a
// normal one and a top-most one above every page, dialog and the loading
// overlay; it makes each stock dialog from its UI template the first time it
// is needed and reuses it afterwards; it runs queues of pop-ups one after
// another; it loads feature windows by template name into a registry; and it
// closes every dialog and registered window at once when a page change asks.
//
// One instance per running engine, kept across scene changes: either placed
// in the first scene (with both layers and the name dialog assigned) or made
// on first use.
class popUP_manager final : public eng::Component {
public:
    ENG_COMPONENT(popUP_manager)

    using Callback = DialogCallback;
    using buttonType = popUP_setting::buttonType;

    enum class popUpType {
        large = 0,
        small = 1,
        TermsofService = 2,
        warn_sucess = 3,
        name = 4,
        ChangeStory_DEBUG = 5,
        webView = 6,
        webView_NEW_popUP = 7,
        loginBonusNowDay_popUp = 8,
        loginBonusNextDay_popUp = 9,
        motedoDone_popUp = 10,
        getItem_popUp = 11,
        setting_PopUp = 12,
        guestLogin_popUp = 13,
        loginBonus_ADS_popup = 14,
        autoTicketAsk_popUp = 15,
        autoTicketSetting_popUp = 16,
        loginBonusDoubleASK_popUp = 17,
        small_popUp_super = 18,
        loginBonus_ADSASK_popup = 19,
        other = 20,
    };
    static constexpr int kPopUpTypeCount = 21;
    // A kind read from outside; nothing for a number that names no kind.
    static std::optional<popUpType> popUpTypeFromIndex(int index);

    // One entry of a pop-up queue: a kind, and for `other` the action it runs.
    class popQueueObject {
    public:
        popQueueObject(popUpType type_, std::function<void()> startAct) : type(type_), startAction(std::move(startAct)) {}
        popUpType GetPOPType() const { return type; }
        void StartAction() const {
            if (startAction) startAction();
        }

        popUpType type;
        std::function<void()> startAction;
    };

    static constexpr const char* kObjectName = "popUP_manager";
    // The template of both layers, and the name the top-most copy is given.
    static constexpr const char* kCanvasTemplate = "popUP_Canvas_root";
    static constexpr const char* kSuperCanvasName = "popUP_Canvas_root_super";
    // The top-most copy of the small dialog goes by this name.
    static constexpr const char* kSmallSuperName = "small_popUp_super";

    popUP_manager() = default;
    // A copy keeps the assigned layers and dialogs, not the open state.
    popUP_manager(const popUP_manager& o);

    // The service if there is one; never makes one.
    static popUP_manager* instance();
    // The service, made on first use as a persistent object with both layers.
    static popUP_manager* GetInstance();
    static bool isInit() { return instance() != nullptr; }

    eng::Object* getCanvasRoot() const { return Canvas_root.get(); }
    eng::Object* getCanvasRoot_super() const { return Canvas_root_super.get(); }

    // A dialog is open. One flag, not a count: closing any dialog clears it.
    bool isPOPing = false;
    eng::Handle<eng::Object> Canvas_root;
    eng::Handle<eng::Object> Canvas_root_super;

    // The stock dialogs, empty until made or assigned; in this order pop_close closes them.
    eng::Handle<eng::Object> large_popUp;
    eng::Handle<eng::Object> small_popUp;
    eng::Handle<eng::Object> small_popUp_super;
    eng::Handle<eng::Object> TermsofService_popUp;
    eng::Handle<eng::Object> warn_sucess_popUp;
    eng::Handle<eng::Object> name_popUp;
    eng::Handle<eng::Object> ChangeStory_DEBUG;
    eng::Handle<eng::Object> webView_popUP;
    eng::Handle<eng::Object> webView_NEW_popUP;
    eng::Handle<eng::Object> loginBonusNowDay_popUp;
    eng::Handle<eng::Object> loginBonusNextDay_popUp;
    eng::Handle<eng::Object> loginBonus_ADS_popup;
    eng::Handle<eng::Object> loginBonus_ADSASK_popup;
    eng::Handle<eng::Object> loginBonusDoubleASK_popUp;
    eng::Handle<eng::Object> getItem_popUp;
    eng::Handle<eng::Object> setting_PopUp;
    eng::Handle<eng::Object> guestLogin_popUp;
    eng::Handle<eng::Object> motedoDone_popUp;
    eng::Handle<eng::Object> autoTicketAsk_popUp;
    eng::Handle<eng::Object> autoTicketSetting_popUp;

    // Feature windows loaded by template name, by that name.
    std::map<std::string, eng::Handle<WindowPopupBase>> popingWindows;
    // A kept top-most dialog is open: further top-most dialogs are dropped.
    bool SuperIsKeep = false;

    // The dialog field of a kind; nullptr for `other` and unknown values.
    eng::Handle<eng::Object>* fieldOf(popUpType type);
    // The template a kind is made from; nullptr for the name dialog, `other`
    // and unknown values.
    static const char* templateOf(popUpType type);

    // Marks a dialog open and makes the kind's dialog when it does not exist.
    // Gives its stock component, or nullptr (the mark put back as it was)
    // when the dialog cannot be had.
    popUP_setting* checkNull(popUpType type);

    // Show operations. Text arguments replace the dialog's text (and title).
    void show_large_popUp(Callback ok);
    void show_large_popUp(Callback yes_, Callback no_);
    void show_large_popUp(const std::string& cotent, Callback ok);
    void show_large_popUp(const std::string& cotent, Callback yes_, Callback no_);
    void show_large_popUp(const std::string& cotent, const std::string& title, Callback ok);
    void show_large_popUp(const std::string& cotent, const std::string& title, Callback yes_, Callback no_);
    void show_small_popUp(buttonType btnType, Callback ok);
    void show_small_popUp(const std::string& content, buttonType btnType, Callback ok);
    void show_small_popUp(buttonType btnType, Callback yes_, Callback no_);
    void show_small_popUp(const std::string& content, buttonType btnType, Callback yes_, Callback no_);
    // The small dialog on the top-most layer. While a kept one is open the
    // request is dropped (false): its text is never shown, `ok` never runs.
    // keep = true makes this one block every later top-most request until it
    // is dismissed; only the server's maintenance notice passes it.
    [[nodiscard]] bool show_small_popUp_super(const std::string& content, buttonType btnType, Callback ok, bool keep);
    void show_name_small_popUp(const std::string& content, buttonType btnType, Callback name_yes_);
    void show_warnSucess_popUp(buttonType btnType);
    void show_warnSucess_popUp(const std::string& content, buttonType btnType);
    void show_TermsofService_popUp(Callback TermsofService, Callback agree, Callback notAgree);
    void show_TermsofService_popUp(const std::string& cotent, Callback TermsofService, Callback agree,
                                   Callback notAgree);
    void show_TermsofService_popUp(const std::string& cotent, const std::string& title, Callback TermsofService,
                                   Callback agree, Callback notAgree);
    // The name dialog placed with the service; this never makes it.
    void show_name_popUp(Callback afterName, bool showClose);
    void show_ChangeStory_popUp(std::function<void(int, std::string)> yes_, Callback no_);
    // The page gets the publisher SDK's session (see WebPageAddress.h).
    void show_webView_popUp(const std::string& url);
    // The page gets the news access token of the build.
    void show_webView_NEW_popUp(const std::string& url);
    void show_loginNowDay_popUp();
    void show_loginNextDay_popUp();
    void show_loginADS_popUp(int nowDay, bool showGetAnim, Callback afterNext);
    void show_loginBonusDoubleASK_popUp();
    void show_loginBonus_ADSASK_popup(std::function<void()> yes_, std::function<void()> no_);
    void show_getItem_popUp();
    void show_motedoMissionDone_popUp(Callback afterDone);
    void show_setting_PopUp();
    void show_guestLogin_popUp(Callback pressOK);
    void show_autoTicketAsk_popUp(Callback yes_, Callback no_);
    void show_autoTicketSetting_popUp();

    // Adds one routine per entry to the caller's worker, in list order; the
    // caller starts the worker. Each shows its pop-up and ends once no dialog
    // is open; the ad login-bonus entry ends when the question is declined
    // or the calendar after the advertisement is dismissed, and also when the
    // dialog it waits on is not shown (never made, or gone unanswered).
    void showpopup_queue(std::vector<popQueueObject> queue_list, CoroutineQueue& worker);
    eng::Routine loginBonusADS_queue();
    eng::Routine showpopup_queue(popQueueObject entry);
    // Some stock dialog is shown now.
    bool anyStockDialogShown();

    // Hides every stock dialog and registered window, without sound or callback.
    void pop_close();

    // The feature window made from the template `name` under `layer` (the
    // normal layer when empty), made and registered on the first request;
    // nullptr when the template is missing or has no WindowPopupBase.
    template <class T>
    T* LoadPopupByName(const std::string& name, eng::Object* layer = nullptr) {
        WindowPopupBase* w = loadWindow(name, layer);
        return w ? w->object().getComponent<T>() : nullptr;
    }
    // The registered window of that name, or nullptr.
    template <class T>
    T* CheckPopupExistAndGet(const std::string& name) {
        WindowPopupBase* w = registeredWindow(name);
        return w ? w->object().getComponent<T>() : nullptr;
    }

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void onEnable() override;
    void start() override;

private:
    // Every dialog field in declaration order.
    std::vector<eng::Handle<eng::Object>*> dialogFields();
    void makeLayers();
    WindowPopupBase* loadWindow(const std::string& name, eng::Object* layer);
    WindowPopupBase* registeredWindow(const std::string& name);
    void openWebPage(popUpType type, const std::string& url, const std::string& value);

    eng::ManagerPlacement m_placement;
};
