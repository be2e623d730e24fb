#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "scenario/ScenarioData.h"

namespace eng {
class Button;
class FrameAnimation;
class Text;
}  // namespace eng
class GameInterpreter;

// One answer of an in-story choice on screen.
class PrefabADVChoice final : public eng::Component {
public:
    ENG_COMPONENT(PrefabADVChoice)

    static constexpr const char* kShowClip = "ChoiceShow";
    static constexpr const char* kHideClip = "ChoiceHide";
    static constexpr const char* kConfirmClip = "ChoiceConfirm";

    // Set on the template.
    eng::Handle<eng::Text> textContent;
    eng::Handle<eng::Button> button;
    // May be missing: the answer then shows and hides without animation.
    eng::Handle<eng::FrameAnimation> anime;

    DataADVChoice data;
    eng::Handle<GameInterpreter> interpreter;
    int index = 0;

    // Keeps the answer, shows its text as written; the button is not usable yet.
    void Init(const DataADVChoice& choice, int answerIndex, eng::Handle<GameInterpreter> owner);
    void Hide();
    // Bound to the answer's button.
    void BtnClick();

    void remapReferences(const eng::CloneMap& map) override;

private:
    void play(const char* clip);
};
