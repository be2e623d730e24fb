/*
 * Keeps one set of scenario flags and handles in a service of the running engine, so the static
 * accessors answer without needing a Global instance. awake finds or makes the sound player, and
 * start finds the message object and hides it. StartEvent and EndEvent then switch that object and
 * the three flags together, and update ends a running event on Return.
 */
#include "scenario/Global.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "scenario/AdventureAudioManager.h"

namespace {

struct GlobalState final : eng::EngineService {
    explicit GlobalState(eng::Engine&) {}
    eng::Handle<AdventureAudioManager> audio;
    eng::Handle<eng::Object> msgObj;
    bool canControl = true;
    bool canAI = true;
    bool isEventRunnig = false;
};

GlobalState& state() { return eng::Engine::current().service<GlobalState>(); }

// The visit has no early exit, so the test on `found` is what keeps the first match; the result is
// null when no live object has the component.
AdventureAudioManager* playerInScene(eng::Engine& engine) {
    AdventureAudioManager* found = nullptr;
    engine.forEachLiveObject([&](eng::Object& o) {
        if (!found) found = o.getComponent<AdventureAudioManager>();
    });
    return found;
}

}  // namespace

AdventureAudioManager* Global::Audio() { return state().audio.get(); }
eng::Object* Global::msgObj() { return state().msgObj.get(); }
bool Global::canControl() { return state().canControl; }
bool Global::canAI() { return state().canAI; }
bool Global::isEventRunnig() { return state().isEventRunnig; }

void Global::awake() {
    AdventureAudioManager* audio = playerInScene(engine());
    // A player already in the scene wins over the template. With an empty targerAudio nothing is
    // made, and the stored handle is empty.
    if (!audio && !targerAudio.empty()) {
        if (eng::Object* made = engine().service<eng::Templates>().instantiate(targerAudio))
            audio = made->getComponent<AdventureAudioManager>();
    }
    if (!audio) eng::log::warn("Global: no sound player");
    state().audio = audio;
    object().dontDestroyOnLoad();
}

void Global::start() {
    eng::Object* message = nullptr;
    engine().forEachLiveObject([&](eng::Object& o) {
        if (!message && o.name() == kMessageSystem) message = &o;
    });
    state().msgObj = message;
    // The handle is stored before hiding, so StartEvent can show the object again without another
    // search by name.
    if (message) message->setActive(false);
}

void Global::update() {
    if (state().isEventRunnig && engine().service<eng::Input>().keyDown(eng::Key::Return)) EndEvent();
}

void Global::StartEvent() {
    GlobalState& s = state();
    if (eng::Object* m = s.msgObj.get()) m->setActive(true);
    s.canAI = false;
    s.canControl = false;
    s.isEventRunnig = true;
}

void Global::EndEvent() {
    GlobalState& s = state();
    if (eng::Object* m = s.msgObj.get()) m->setActive(false);
    s.canAI = true;
    s.canControl = true;
    s.isEventRunnig = false;
}
