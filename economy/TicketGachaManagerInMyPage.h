#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "home/roles/HomeTicketDraw.h"

// The home page's ad-funded ticket draw. Its advertisement, the server's
// draw and the drawing, win and lose windows are not built yet.
class TicketGachaManagerInMyPage final : public eng::Component, public HomeTicketDraw {
public:
    ENG_COMPONENT(TicketGachaManagerInMyPage)

    using Action = std::function<void()>;

    // Made on first use as a persistent object "TicketGachaManagerInMyPage".
    static TicketGachaManagerInMyPage* GetInstance();
    static TicketGachaManagerInMyPage* instance();

    TicketGachaManagerInMyPage() = default;
    // A copy holds no caller's actions.
    TicketGachaManagerInMyPage(const TicketGachaManagerInMyPage& o) : eng::Component(o) {}

    // The caller's actions, kept as given; the draw never runs them.
    Action okCallback;
    Action cancelCallback;

    // Keeps the actions; the draw itself is not available yet, so nothing
    // is shown and the loading overlay is left as it was.
    void Appear(Action ok, Action cancel);
    // The home page opens it with no actions.
    void openTicketDraw() override { Appear({}, {}); }
};
