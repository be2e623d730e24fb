#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Button;
class Object;
}  // namespace eng
class GameInterpreter;

// The footer of the story page: five buttons (0 "My Page", 1 the menu, 2 the
// evidence box, 3 the end info, 4 the options) and the option panel with
// skip, auto and the backlog. This is the part the interpreter drives so
// far: which buttons are usable for the chapter's data, the backlog button,
// and closing the panel on a touch of the story area. The menu panel, the
// saved button states and the tutorial hooks come with the footer's own work.
class footer_Game_controller final : public eng::Component {
public:
    ENG_COMPONENT(footer_Game_controller)

    static constexpr int kButtonCount = 5;
    static constexpr int kMyPage = 0;
    static constexpr int kMenu = 1;
    static constexpr int kEvidence = 2;
    static constexpr int kEndInfo = 3;
    static constexpr int kOption = 4;

    // Set on the template.
    std::array<eng::Handle<eng::Button>, kButtonCount> btns;
    // The option panel, hidden while closed.
    eng::Handle<eng::Object> optionObj;
    eng::Handle<eng::Button> logBtn;
    eng::Handle<GameInterpreter> interpreter;

    // A panel is open.
    bool isOpen = false;

    // Resets the footer for the chapter: every button usable, the evidence
    // button only when the chapter has evidence data, the panel closed.
    void RefreshModeBtn();
    // The backlog button is usable exactly while the backlog holds an entry.
    void RefreshLogBtn();
    void CloseMenuObj(bool force, bool noLoad);

    // The button states, as the investigation modes drive their footer copies:
    // only the listed buttons usable; all unusable; whether "My Page" is usable.
    void ActivateBtns(const std::vector<int>& indexes);
    void DeActivateAllBtn();
    bool isMyPageActive() const;
    // Pushes the five usable states; LoadActiveBtn applies and pops the newest
    // (nothing when none was saved).
    void SaveActiveBtn();
    void LoadActiveBtn();
    void CloseOptionObj(bool force, bool noLoad);

    // Button handlers.
    void footerBtn(int index);
    void BtnChangeForwardMode();
    void BtnChangeAutoMode();
    void BtnOpenLog();

    void remapReferences(const eng::CloneMap& map) override;

private:
    std::vector<std::array<bool, kButtonCount>> m_savedStates;
};
