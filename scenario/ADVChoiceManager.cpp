/*
 * Builds, shows and removes the answers of a story question. Setup clears the previous answers and
 * starts the ShowChoice routine, which clones the answers one by one into choicesList and finally
 * turns their buttons on. LockAllChoice and Dispose work on that same list. It holds handles, so
 * the loops over it skip answers that no longer exist.
 */
#include "scenario/ADVChoiceManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "scenario/ADVManager.h"
#include "scenario/GameInterpreter.h"
#include "shell/FileManager.h"

ADVChoiceManager* ADVChoiceManager::existing() { return eng::existingSingleton<ADVChoiceManager>(); }

ADVChoiceManager* ADVChoiceManager::instance() {
    if (ADVChoiceManager* made = existing()) return made;
    const eng::TemplateAssetPtr listTemplate = FileManager::LoadPrefab(kTemplate);
    if (!listTemplate) {
        eng::log::error("the choice list's template ", kTemplate, " was not found");
        return nullptr;
    }
    // Made without a parent; Init moves it under the pop-up layer.
    eng::Object* o = listTemplate->instantiate(nullptr);
    ADVChoiceManager* list = o ? o->getComponent<ADVChoiceManager>() : nullptr;
    if (!list) {
        eng::log::error("the template ", kTemplate, " has no choice list");
        if (o) o->destroy();
        return nullptr;
    }
    eng::Engine::current().setManager<ADVChoiceManager>(list);
    list->Init();
    return list;
}

void ADVChoiceManager::Init() {
    ADVManager* page = ADVManager::existing();
    GameInterpreter* owner = page ? page->interpreter.get() : nullptr;
    interpreter = owner;
    // Without a page, interpreter or layer the list stays where it is and only a warning is
    // logged.
    if (eng::Object* layer = owner ? owner->popUPLayer.get() : nullptr) {
        object().setParent(layer);
        object().setLocalPosition({0, 0, 0});
        object().setLocalScale({1, 1, 1});
    } else {
        eng::log::warn("the choice list has no story page to stand on");
    }
    choicesList.clear();
}

float ADVChoiceManager::StartY(size_t n, float h) {
    // Whole-number division: with h = 120, four answers stand at 240, 120, 0 and -120, three at
    // 120, 0 and -120, and a single one at -60.
    const size_t half = n / 2;
    return half != 0 ? h * float(half) : -h / 2;
}

void ADVChoiceManager::Setup(const std::vector<DataADVChoice>& choices) {
    object().setActive(true);
    object().setAsLastSibling();
    // Answers of an earlier question still on show would stay tappable under the new ones.
    DestroyAnswers();
    const float h = answerHeight;
    startRoutine(ShowChoice(choices, StartY(choices.size(), h), h));
}

// The choices are taken by value because the routine outlives the call to Setup, and the caller's
// vector may be gone after the first wait.
eng::Routine ADVChoiceManager::ShowChoice(std::vector<DataADVChoice> choices, float startY, float h) {
    for (size_t i = 0; i < choices.size(); ++i) {
        // Both handles are read again for each answer, as their objects may have been destroyed
        // during the wait.
        PrefabADVChoice* prefab = choicePrefab.get();
        eng::Object* parent = rooter.get();
        if (!prefab || !parent) {
            eng::log::error("the choice list has no answer template");
            co_return;
        }
        eng::Object* copy = prefab->object().clone(parent);
        copy->setName("choice" + std::to_string(i));
        const eng::Vec3 at = copy->localPosition();
        copy->setLocalPosition({at.x, startY, 0});
        copy->setLocalScale({1, 1, 1});
        auto* answer = copy->getComponent<PrefabADVChoice>();
        answer->Init(choices[i], int(i), interpreter);
        choicesList.push_back(answer);
        startY -= h;
        // No interval follows the last answer: three answers appear at about 0, 0.2 and 0.4
        // seconds, and the buttons are turned on at about 1.4.
        if (i + 1 < choices.size()) co_await eng::waitSeconds(kAnswerInterval);
    }
    co_await eng::waitSeconds(kTappableDelay);
    for (const auto& answer : choicesList) {
        PrefabADVChoice* a = answer.get();
        eng::Button* b = a ? a->button.get() : nullptr;
        if (b) b->interactable = true;
    }
}

// The answers stay on the list after this; DestroyAnswers is what removes them.
void ADVChoiceManager::LockAllChoice() {
    for (const auto& answer : choicesList) {
        PrefabADVChoice* a = answer.get();
        if (!a) continue;
        if (eng::Button* b = a->button.get()) b->interactable = false;
        a->Hide();
    }
}

void ADVChoiceManager::DestroyAnswers() {
    // Must come first: a routine still running would go on adding answers to the emptied list.
    stopAllRoutines();
    for (const auto& answer : choicesList)
        if (PrefabADVChoice* a = answer.get()) a->object().destroy();
    choicesList.clear();
}

void ADVChoiceManager::Dispose() {
    DestroyAnswers();
    object().setActive(false);
}

void ADVChoiceManager::onDestroy() {
    // Only the registered list clears the entry, so destroying another copy leaves the one in use
    // registered.
    if (existing() == this) engine().setManager<ADVChoiceManager>(nullptr);
}

void ADVChoiceManager::remapReferences(const eng::CloneMap& map) {
    map.remap(rooter);
    map.remap(choicePrefab);
    map.remap(interpreter);
}
