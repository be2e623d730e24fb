#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "shell/roles/StatusPopup.h"

namespace eng {
class Object;
}
class WindowPopupBase;

// The status pop-ups (endings read per episode, and the event's status),
// which the header's status button opens.
class status_manager final : public eng::Component, public StatusPopup {
public:
    ENG_COMPONENT(status_manager)

    static constexpr const char* kStatusTemplate = "status_popUP";

    // Made on first use as a persistent object "status_manager"; no window is made yet.
    static status_manager* GetInstance();
    static status_manager* instance();

    // The status pop-up and the event status window, once made.
    eng::Handle<eng::Object> status_popUP;
    eng::Handle<WindowPopupBase> event_status_popUP;

    // Closes the status pop-up as a stock dialog without sound, and the event
    // status window when it is shown; what does not exist is left alone.
    void CloseAll();
    // The pop-up's content (the story tables and the player's records) is
    // not built yet: this logs and shows nothing.
    void popUP() override;
};
