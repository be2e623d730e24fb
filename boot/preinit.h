#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The component of the first scene "preInit_scene": it prepares the process
// (the screen stays awake, the log goes off, the publisher SDK starts, the
// push token is listened for, the automatic ticket use is reset), waits until
// the first scene's persistent services have registered themselves, applies
// the stored sound volumes and moves to the scene "Title". It runs once per
// process: a restart of the start-up goes back to "Title", not here.
class preinit final : public eng::Component {
public:
    ENG_COMPONENT(preinit)

    static constexpr const char* kTitleScene = "Title";

    // The device's push registration token; empty until one has arrived, then
    // the last one delivered. A secret: it is sent at login and never logged.
    static std::string& FCMToken();
    // The push service's token event.
    static void OnTokenReceived(const std::string& token);

    // The waiting part of the start sequence.
    eng::Routine init();
    // The scene change behind the loading overlay, on the persistent routine host.
    static void work_sceneChange(const std::string& sceneName);

protected:
    void start() override;
};
