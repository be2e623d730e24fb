#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class Button;
class FrameAnimation;
class Object;
}  // namespace eng
class GameInterpreter;

// The footer of the story page: five buttons (0 "My Page", 1 the menu, 2 the
// evidence box, 3 the end info, 4 the options). The menu and the option
// button each slide a panel up from behind the footer: the menu panel holds
// the investigation modes the chapter offers and the further entries, the
// option panel skip, auto and the backlog. Which buttons are usable follows
// the chapter, the tutorial and the mode data; a stack of saved button states
// lets a panel or a window take the footer over and give it back, and the
// back key acts as the "My Page" button.
//
// The investigation modes drive copies of this footer through ActivateBtns,
// SaveActiveBtn, DeActivateAllBtn, LoadActiveBtn and isMyPageActive.
class footer_Game_controller final : public eng::Component {
public:
    ENG_COMPONENT(footer_Game_controller)

    static constexpr int kButtonCount = 5;
    static constexpr int kMyPage = 0;
    static constexpr int kMenu = 1;
    static constexpr int kEvidence = 2;
    static constexpr int kEndInfo = 3;
    static constexpr int kOption = 4;
    // The mode buttons of the menu panel, in the order of otherModeBtns.
    static constexpr int kTimelineMode = 0;
    static constexpr int kChatMode = 1;
    static constexpr int kMemoMode = 2;
    static constexpr int kEvidenceMode = 3;
    // The menu entries that need an episode past the prologue's episode 0.
    static constexpr int kFirstEpisodeEntry = 3;
    static constexpr int kLastEpisodeEntry = 4;
    // Where the panels rest while closed, as local y.
    static constexpr float kMenuClosedY = -455;
    static constexpr float kOptionClosedY = 0;
    static constexpr const char* kMenuUp = "menu_up";
    static constexpr const char* kMenuDown = "menu_down";
    static constexpr const char* kOptionUp = "option_up";
    static constexpr const char* kOptionDown = "option_down";
    // The last prologue chapter, and the first chapter of the base story's second episode.
    static constexpr int kLastPrologueChapter = 10000999;
    static constexpr int kFirstEndInfoChapter = 10002000;
    static constexpr int kEndInfoSeries = 100;
    static constexpr int kMemoTutorialChapter = 10000904;
    static constexpr const char* kCharacterWindow = "CharaWindow100";
    static constexpr const char* kSuspectSheetFormat = "WhoisMurkle";

    using ButtonStates = std::array<bool, kButtonCount>;

    // Set on the template.
    std::array<eng::Handle<eng::Button>, kButtonCount> btns;
    eng::Handle<eng::FrameAnimation> menuObj;
    eng::Handle<eng::FrameAnimation> optionObj;
    // A panel is open; one flag serves both.
    bool isOpen = false;
    // The default usable state of each button.
    ButtonStates canInterActive_btns{true, true, true, true, true};
    eng::Handle<GameInterpreter> interpreter;
    // Timeline, chat, memo, evidence.
    std::array<eng::Handle<eng::Button>, 4> otherModeBtns;
    std::vector<eng::Handle<eng::Button>> menuBtns;
    eng::Handle<eng::Button> logBtn;
    // Saved usable states, newest last.
    std::vector<ButtonStates> lastbtnsActive;
    // The end-info page opened from the footer is showing.
    bool isEventEndInfo = false;

    // Button handlers.
    void footerBtn(int index);
    void OpenTalkTime();
    void OpenFindFriend();
    void OpenMemo();
    void BtnChangeForwardMode();
    void BtnChangeAutoMode();
    void BtnOpenLog();
    void BtnWhoisMurkle();
    void BtnCharacter();
    void BtnHowtoPlay();
    void PressMenuButton();
    void CloseMenuObj() { CloseMenuObj(false, false); }
    void CloseOptionObj() { CloseOptionObj(false, false); }
    void CloseEndInfo();
    void ActivateAllBtn() { ActivateBtn(-1); }

    // Resets the footer for the chapter's current state.
    void RefreshModeBtn();
    // The backlog button is usable exactly while the backlog holds an entry.
    void RefreshLogBtn();
    // force: a playing panel animation does not prevent the close; noLoad:
    // the saved button states are not restored.
    void CloseMenuObj(bool force, bool noLoad);
    void CloseOptionObj(bool force, bool noLoad);

    // index -1 stands for all five buttons.
    void ActivateBtn(int index);
    void DeActivateBtn(int index);
    void DeActivateAllBtn() { DeActivateBtn(-1); }
    // Only the listed buttons usable, then the forced disables.
    void ActivateBtns(const std::vector<int>& indexes);
    void SaveActiveBtn();
    // The newest saved states back on the buttons; nothing when none is saved.
    void LoadActiveBtn();
    bool isMyPageActive() const;
    // A panel's animation is playing.
    bool isBusy() const;
    bool isEvidenceBtnActive() const;
    // -1: every button takes its default; otherwise only that button is usable.
    void interActiveBtn(int index);
    void ForceDisableButton();
    void init();
    // A prologue chapter before the tutorial is over: no way back to My Page.
    bool isD1TutorialChapter() const;
    // The chapter has no end info to show.
    bool DontShowEndInfo() const;
    void SetupUI() {}
    void InitSprite() {}

    // The usable states of the five buttons now.
    ButtonStates buttonStates() const;

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void onEnable() override { SetupUI(); }

private:
    eng::Routine menuBtn();
    eng::Routine optionBtn();
    eng::Routine endInfoBtn();
    void setUsable(int index, bool usable);
    void applyStates(const ButtonStates& states);
    // The back key presses button 0 while it is usable.
    void addBackKeyEntry();
    // Stops the panel's animation and puts it back at its closed place.
    static void restPanel(eng::FrameAnimation* panel, float closedY);
    static bool isPlaying(const eng::Handle<eng::FrameAnimation>& panel);
    static float panelY(const eng::Handle<eng::FrameAnimation>& panel);
    void closePanel(const eng::Handle<eng::FrameAnimation>& panel, float closedY, bool force, bool noLoad);
};
