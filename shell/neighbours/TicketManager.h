#pragma once

#include <functional>

#include "engine/core/Component.h"

// Stand-in for the economy layer's story-ticket window, which fills it in.
class TicketManager final : public eng::Component {
public:
    ENG_COMPONENT(TicketManager)

    // The window, made on first use (here: a persistent object "TicketManager").
    static TicketManager* instance();

    // Shows the ticket window before the next chapter (mode 0) or a replay
    // (mode 1). Spending a ticket routes the server's answer through the
    // story page, a higher layer, so this is left out here; neither callback runs.
    void Appear(int mode, std::function<void()> okCallback, std::function<void()> cancelCallback);
};
