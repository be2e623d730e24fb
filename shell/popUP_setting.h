#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "shell/DialogCallback.h"

namespace eng {
class Object;
class Text;
}  // namespace eng

class buttonEffect;
class LoadingGuard;

// The component on every stock dialog (and on dialog-like windows that other
// features open themselves): it fills the title and text, shows the button
// groups of a layout, opens the dialog on its layer with the pop-in and the
// shake, gives it a back-key entry, runs the caller's callbacks on the
// presses with the interface sounds, and closes it by hiding.
//
// The parts are assigned by the dialog's template; a part a template lacks
// stays empty and is skipped. Texts, the layout and the callbacks stay on the
// dialog between showings until a later showing replaces them.
class popUP_setting final : public eng::Component {
public:
    ENG_COMPONENT(popUP_setting)

    using Callback = DialogCallback;

    enum class buttonType {
        onlyOK = 0,
        onlyClose = 1,
        OK_close = 2,
        onlyYesNo = 3,
        YesNO_close = 4,
        TermsofService_use = 5,
        warn = 6,
        sucess = 7,
        goMypage_keepGoing = 8,
        goMotetoMission = 9,
        onlyYES_NO_EndSelect = 10,
    };
    static constexpr int kButtonTypeCount = 11;
    // A layout read from outside (a text, the server, a template value);
    // nothing for a number that names no layout.
    static std::optional<buttonType> buttonTypeFromIndex(int index);

    // The values of pressBtn.
    static constexpr int kPressOK = -1;
    static constexpr int kPressStayOpen = 2;
    static constexpr int kPressDone = 3;
    static constexpr int kPressYes = 4;
    static constexpr int kPressNo = 5;

    // The dialogs whose yes/no opening registers no back-key entry: their own
    // content takes care of the back key.
    static constexpr const char* kTermsName = "TermsofService_popUp";
    static constexpr const char* kAdsAskName = "loginBonus_ADSASK_popup";
    static constexpr const char* kNowDayName = "loginBonusNowDay_popUp";
    // One row of a gift summary.
    static constexpr const char* kGiftRowTemplate = "gift_content";

    popUP_setting() = default;
    // A copy keeps the template's parts and settings, not the callbacks.
    popUP_setting(const popUP_setting& o);

    eng::Handle<eng::Text> title;
    eng::Handle<eng::Text> content;
    eng::Handle<eng::Object> ok;
    eng::Handle<eng::Object> close;
    // Groups with children named "YES" and "NO".
    eng::Handle<eng::Object> YES_NO;
    eng::Handle<eng::Object> YES_NO_EndSelect;
    // Two buttons: leave for the home page (pressing YES), keep going (pressing NO).
    eng::Handle<eng::Object> goMypage_keepGoing;
    eng::Handle<eng::Object> goMotedoMission;
    eng::Handle<eng::Object> WarnImg;
    // Pops in when the dialog opens.
    eng::Handle<buttonEffect> total_root;
    // Optional: shakes when the dialog opens.
    eng::Handle<buttonEffect> root;
    // Web-page dialogs: where the web view shows the page.
    eng::Handle<eng::Object> container;
    // Gift summaries: the parent of the gift rows.
    eng::Handle<eng::Object> gift_content_root;

    Callback afterDone;
    Callback yes;
    Callback no;
    // The dialog lies on the top-most layer; set only by the top-most opening.
    bool isSuper = false;
    // The close button refreshes the user data and the shop before hiding.
    bool needUpdateUserData = false;

    // Filling. A backslash followed by n in a text becomes a line break.
    void setting_content(const std::string& text);
    void setting_title(const std::string& text);
    void setting_btn(buttonType btnType);
    void setting(const std::string& titleText, const std::string& contentText, buttonType btnType);
    void setting_OK(bool showOK);
    void setting_Close(bool showClose);
    void setting_YESNO(bool showYESNO);
    void setting_YES_NO_EndSelect(bool show_YES_NO_EndSelect);
    void setting_Warn(bool showWarn);
    void setting_GoMypage_KeepGoing(bool show);
    void setting_GoMotedoMission(bool show);
    void setting_callback(Callback ok_, Callback yes_, Callback no_);
    void setNeedUpdateUserData(bool value) { needUpdateUserData = value; }

    // Opening: shows the dialog last under its layer, pops it in (and shakes
    // `root`), stores the named callbacks and registers the back-key entry.
    // A variant leaves the callbacks it does not name as they were.
    void popUp(Callback afterDone_);
    void popUp(Callback afterDone_, bool isSuper_);
    // afterpopUP runs once when the pop-in reaches full size, with the
    // object of total_root.
    void popUp(Callback afterpopUP, Callback afterDone_);
    // The back key may press the NO button of this showing.
    void popUp(Callback afterDone_, Callback yes_, Callback no_);
    // Web-page dialogs: the page opens in `container` once the dialog is up.
    void popUp(const std::string& url);
    // Makes the dialog visible on top of its siblings without any effect or
    // back-key entry, for dialogs whose own content does the rest.
    void showOnly();

    // The presses: -1 OK, 2 stay open, 3 done, 4 YES, 5 NO; anything else
    // does nothing. A callback is taken out of its field before it runs, so
    // one that shows this dialog again keeps the callbacks it stored, and the
    // dialog it reopened stays shown.
    void pressBtn(int type);

    // Hides without running or clearing any callback.
    void closePOPUP(bool needSound);
    // The close button: the cancel sound, then the refreshing close when
    // needUpdateUserData is set, otherwise closePOPUP(false).
    void closePOPUP();
    void closePOPUP_noSound() { closePOPUP(false); }

    eng::Object* GetCloseBtn() const { return close.get(); }
    eng::Object* GetTotalRoot() const;
    eng::Object* getContainer() const { return container.get(); }

    // Gift summary rows: "name :" and " amount".
    void Add_GiftContant(const std::string& giftName, const std::string& giftNum);
    void Delete_GiftContent();
    // The gift summary's close button: lets the gift tutorial take its step.
    void CloseGiftInfo();

    // Counts the showings, so a press can tell that its callback reopened the dialog.
    uint64_t showingCount() const { return m_showings; }

    void remapReferences(const eng::CloneMap& map) override;

private:
    enum class Layer { Normal, TopMost };
    void open(Layer layer);
    void startEffects(Callback afterpopUP, const std::string& url);
    void registerBackKey(eng::Object* noCandidate);
    void hide();
    void clearOpenMarks() const;
    static eng::Routine doneUpdateUserData_closePOPUP(eng::Handle<popUP_setting> dialog,
                                                      std::shared_ptr<LoadingGuard> loading);

    uint64_t m_showings = 0;
};
