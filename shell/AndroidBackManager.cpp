#include "shell/AndroidBackManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "shell/AndroidBackComp.h"

AndroidBackManager* AndroidBackManager::existing() { return eng::existingSingleton<AndroidBackManager>(); }

AndroidBackManager* AndroidBackManager::instance() {
    if (AndroidBackManager* m = existing()) return m;
    if (!eng::Engine::currentOrNull()) return nullptr;
    AndroidBackManager* m = eng::singleton<AndroidBackManager>("AndroidBackManager");
    m->Init();
    return m;
}

void AndroidBackManager::Init() {
    workingObjs.clear();
    nowObjs.clear();
    canControl = true;
    object().dontDestroyOnLoad();
}

bool AndroidBackManager::isDead(const eng::Handle<AndroidBackComp>& entry) {
    const AndroidBackComp* c = entry.get();
    return !c || c->isBeingDestroyed() || c->object().isBeingDestroyed();
}

void AndroidBackManager::removeAt(size_t index) {
    workingObjs.erase(workingObjs.begin() + long(index));
    // The two lists are kept index for index.
    if (index < nowObjs.size()) nowObjs.erase(nowObjs.begin() + long(index));
}

void AndroidBackManager::removeDeadEntries() {
    for (size_t i = workingObjs.size(); i-- > 0;) {
        if (isDead(workingObjs[i])) removeAt(i);
    }
}

void AndroidBackManager::Push(AndroidBackComp* obj) {
    if (!obj) return;
    const eng::Handle<AndroidBackComp> entry(obj);
    // An entry is on the stack once; being enabled again cannot happen before
    // it was removed, but a second push must not make it count twice.
    if (std::any_of(workingObjs.begin(), workingObjs.end(), [&](const auto& e) { return e.sameTarget(entry); }))
        return;
    workingObjs.push_back(entry);
    nowObjs.emplace_back(&obj->object());
}

void AndroidBackManager::Remove(const eng::Handle<AndroidBackComp>& obj) {
    if (workingObjs.empty()) return;
    if (isDead(obj)) {
        // An entry whose object is gone can no longer be told apart by its
        // object; dropping every dead entry removes it without touching the
        // entries of dialogs still on screen.
        removeDeadEntries();
        return;
    }
    for (size_t i = 0; i < workingObjs.size(); ++i) {
        if (workingObjs[i].sameTarget(obj)) {
            removeAt(i);
            return;
        }
    }
}

AndroidBackComp* AndroidBackManager::entryOf(eng::Object& mainObj) {
    // An entry on its way out (taken off a copied object) is never reused:
    // its object would lose the key again when it goes.
    for (AndroidBackComp* entry : mainObj.getComponents<AndroidBackComp>())
        if (!entry->isBeingDestroyed()) return entry;
    return mainObj.addComponent<AndroidBackComp>();
}

void AndroidBackManager::Push_withCall(eng::Object* mainObj, std::function<void()> backAction) {
    if (!mainObj) {
        eng::log::warn("back key: Push_withCall without an object");
        return;
    }
    // Adding the entry to a shown object enables it, which pushes it.
    AndroidBackComp* entry = entryOf(*mainObj);
    entry->Setup(mainObj, std::move(backAction));
}

void AndroidBackManager::Push_withGameObj(eng::Object* mainObj, eng::Object* closeObj, eng::Object* noObj,
                                          eng::Object* okObj) {
    if (!mainObj) {
        eng::log::warn("back key: Push_withGameObj without an object");
        return;
    }
    AndroidBackComp* entry = entryOf(*mainObj);
    entry->SetupForPopupManager(mainObj, closeObj, noObj, okObj);
}

void AndroidBackManager::ApplyClose() {
    removeDeadEntries();
    if (workingObjs.empty()) return;
    // A copy: the action may hide its object, re-register or clear the stack.
    std::function<void()> action = workingObjs.back()->backAction;
    if (action) action();
}

void AndroidBackManager::ClearAll() {
    workingObjs.clear();
    nowObjs.clear();
}

bool AndroidBackManager::isEmpty() const {
    return std::all_of(workingObjs.begin(), workingObjs.end(), [](const auto& e) { return isDead(e); });
}

void AndroidBackManager::QuitApplication() {
    if (eng::Engine* e = eng::Engine::currentOrNull()) e->service<eng::Input>().requestQuit();
}

bool AndroidBackManager::backKeyIgnored() {
    const std::string& scene = engine().activeSceneName();
    if (scene == kFirstScene) return true;
    if (scene == kHomeScene && homeTutorialShown && homeTutorialShown()) return true;
    return !canControl;
}

void AndroidBackManager::update() {
    if (backKeyIgnored()) return;
    if (!engine().service<eng::Input>().backKeyDown()) return;
    removeDeadEntries();
    if (!workingObjs.empty()) {
        ApplyClose();
        return;
    }
    if (!askToQuit) {
        eng::log::warn("back key on an empty stack: no quit question is installed");
        return;
    }
    QuitQuestion ask = askToQuit;
    ask(kQuitQuestion, &AndroidBackManager::QuitApplication);
}
