#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "scenario/PrefabADVChoice.h"
#include "scenario/ScenarioData.h"

namespace eng {
class Object;
}  // namespace eng
class GameInterpreter;

// The in-story choice list: the answers one under the other, brought in one
// after another and made tappable after a short delay; a tap hands the answer
// to the interpreter. One instance under the story page's pop-up layer.
class ADVChoiceManager final : public eng::Component {
public:
    ENG_COMPONENT(ADVChoiceManager)

    static constexpr const char* kTemplate = "ADVChoiceManager";
    static constexpr double kAnswerInterval = 0.2;
    static constexpr double kTappableDelay = 1.0;

    ADVChoiceManager() = default;
    // A copy keeps the template's parts, not the answers on show.
    ADVChoiceManager(const ADVChoiceManager& o)
        : eng::Component(o), rooter(o.rooter), choicePrefab(o.choicePrefab), answerHeight(o.answerHeight) {}

    // Set on the template.
    eng::Handle<eng::Object> rooter;
    eng::Handle<PrefabADVChoice> choicePrefab;
    float answerHeight = 120;

    std::vector<eng::Handle<PrefabADVChoice>> choicesList;
    eng::Handle<GameInterpreter> interpreter;

    // The list, made from its template under the story page's pop-up layer
    // on first use; nothing (with a log line) when the template is missing.
    static ADVChoiceManager* instance();
    // The list if it was made; never makes it.
    static ADVChoiceManager* existing();

    void Init();
    void Setup(const std::vector<DataADVChoice>& choices);
    void LockAllChoice();
    void Dispose();

    // The first answer's y for n answers of height h.
    static float StartY(size_t n, float h);

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void onDestroy() override;

private:
    eng::Routine ShowChoice(std::vector<DataADVChoice> choices, float startY, float h);
    // Ends the showing routine and destroys every answer on the list.
    void DestroyAnswers();
};
