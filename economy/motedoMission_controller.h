#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class Object;
class Text;
}  // namespace eng

// The charm-point gate's screen: the points owned and needed with one
// content while points are missing and another once they are reached, and
// its buttons to the quiz, to the coin shop and to the challenge, which tells
// the server the gate is passed, plays the clear animation and carries out
// the server's next step from here.
//
// Each time its object is shown the screen turns busy (contents and
// animations hidden, the black cover up) until the opening has filled it in.
class motedoMission_controller final : public eng::Component {
public:
    ENG_COMPONENT(motedoMission_controller)

    static constexpr const char* kTemplate = "MotedoMission";
    static constexpr const char* kMusic = "bgm01";
    static constexpr const char* kTutorialFlag = "tutorial_motedo1";
    static constexpr const char* kTutorialHelp = "tutorial_motedo1";
    static constexpr const char* kTutorialMask = "bg_tutorial_mask_motedo1";
    static constexpr int kTutorialSeason = 100;
    // The pointing hand of the tutorial: direction 7 (upper left) at the quiz button.
    static constexpr int kHandDirection = 7;
    static constexpr float kHandX = -164;
    static constexpr float kHandY = -280;
    static constexpr const char* kRefusalText = "伺服器資料有更動\n\n即將返回My Page 頁面";
    static constexpr const char* kNotOpenedText = "章節即將開放，敬請期待\n\n即將返回My Page 頁面";
    static constexpr const char* kNotOpenedError = "error_episode_isnt_opened";
    // The clips of the two animations.
    static constexpr const char* kStartClip = "motedo_start";
    static constexpr const char* kClearClip = "motedo_clear";

    // Set on the template.
    eng::Handle<eng::Object> contentNotClear_Root;
    eng::Handle<eng::Object> contentClear_Root;
    eng::Handle<eng::Object> blackBlock;
    // One of each in each content: 0 the missing points', 1 the reached points'.
    std::array<eng::Handle<eng::Text>, 2> nowMotedo;
    std::array<eng::Handle<eng::Text>, 2> needMotedo;
    eng::Handle<eng::Text> remainingMotedo;
    std::vector<eng::Handle<eng::Object>> getFreeCoinBtn;
    // Carries the AppealTimeAnimEvent relay and plays its clip when shown.
    eng::Handle<eng::Object> animation_root_start;
    // Plays its clip when shown.
    eng::Handle<eng::Object> animation_root_clear;
    // What the back key presses.
    eng::Handle<eng::Object> closeBtn;

    // The opening: the points filled in, the content that fits them shown,
    // the music, the opening animation when asked for, and the tutorial's
    // help the first time.
    eng::Routine startShow(bool playAnimation);

    // The buttons.
    void GoAppealTime();
    void GoCoinShop();
    void GoChallenge();
    // The template's free-coin buttons do nothing.
    void GetFreeCoin() {}
    // Leaves the gate and returns to the home page.
    void Close();
    // The tutorial's second step: the touch mask and the hand at the quiz button.
    void MotetoTutorialShowFinger();

    // Carries out the stored next step, or shows a refusal (a non-empty
    // err) with the way home.
    void checkCommand(const std::string& err);
    // The clear animation, then the stored next step; run on the persistent
    // routine host by the challenge and by motedoMission_manager::showMotedo_clear.
    static eng::Routine clearSequence(eng::Handle<motedoMission_controller> gate);
    // Hides the gate and loads the home scene behind the black block and the
    // loading overlay.
    void work_sceneChange();

    void hide();
    void remapReferences(const eng::CloneMap& map) override;

protected:
    void onEnable() override;

private:
    void refuse(const std::string& text);
    void openTicketWindow(bool replay);
};
