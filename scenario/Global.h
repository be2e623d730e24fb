#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Object;
}
class AdventureAudioManager;

// A scene component of the scenario template: it makes the sound player and
// shows the message system during an event, which the Return key ends.
// Nothing in the game places it. Its shared values belong to the running
// engine.
class Global final : public eng::Component {
public:
    ENG_COMPONENT(Global)

    static constexpr const char* kMessageSystem = "Message_System";

    Global() = default;
    Global(const Global& o) : eng::Component(o), targerAudio(o.targerAudio) {}

    // The template of the sound player, made when the scene has none.
    std::string targerAudio;

    static AdventureAudioManager* Audio();
    static eng::Object* msgObj();
    static bool canControl();
    static bool canAI();
    static bool isEventRunnig();

    static void StartEvent();
    static void EndEvent();
    static void NextEvent() { EndEvent(); }

protected:
    void awake() override;
    void start() override;
    void update() override;
};
