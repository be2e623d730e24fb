#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "scenario/modes/DeductionChoiceWindow.h"

namespace eng {
class Object;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace eng
class GameBackground;
class GameInterpreter;
class footer_Game_controller;

// The deduction question: a drum of answers that the player scrolls to the
// centre line. Rows fade and shrink with their distance from the centre and
// the drum snaps to the nearest answer every frame; the confirmed answer's
// portrait and sound play with a background flash, after which the window
// reports the answer to the interpreter and hides.
class WindowMurkleSelect final : public DeductionChoiceWindow {
public:
    ENG_COMPONENT(WindowMurkleSelect)

    // One answer's height; answer i is centred at content y RowY * i - RowY.
    static constexpr float kRowHeight = 85;
    // Where the window starts its slide-in after the first opening.
    static constexpr float kHiddenY = -450;
    static constexpr int kFlashSteps = 30;
    static constexpr int kTutorialChapter = 10000910;
    static constexpr const char* kFooterName = "footer_MurkleSelect";
    static constexpr const char* kHelpName = "tutorial_select1";

    eng::Handle<eng::Object> rootObj;
    eng::Handle<eng::RectTransform> scrollField;
    eng::Handle<eng::ScrollRect> scorllRect;
    eng::Handle<eng::Object> objTexts;
    std::vector<eng::Handle<eng::RectTransform>> choicesRect;
    std::vector<eng::Handle<eng::Text>> choicesText;
    eng::Handle<eng::Text> title;
    eng::Handle<eng::Object> choiceLine;
    eng::Handle<eng::Object> tutorialObj;
    eng::Handle<GameInterpreter> interpreter;
    eng::Handle<GameBackground> gameBG;
    eng::Handle<eng::Object> selfFooter;
    eng::Handle<footer_Game_controller> footerController;

    bool confirmed = false;
    std::shared_ptr<DataModeSelect> data;

    // The content y at which answer i is centred.
    static float CentreY(int i) { return kRowHeight * float(i) - kRowHeight; }

    void Setup(std::shared_ptr<DataModeSelect> record, std::string name) override;
    void SetupStand(std::shared_ptr<DataModeSelect> record) override;
    void CustomUpdate() override;
    void Dispose() override;
    // The confirm control; ignored once confirmed.
    void ComfirmSelect();
    bool isBusy() const;

    void remapReferences(const eng::CloneMap& map) override;

private:
    void collectRows();
    void shapeRows(float contentY);
    void snap(float contentY);
    int answers() const;
    bool m_collected = false;
};
