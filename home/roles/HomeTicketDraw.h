#pragma once

// The home page's ad-funded ticket draw, which its ticket button offers after
// a question. The economy layer implements it and the app installs it
// (eng::installRole); without one the question's yes logs and does nothing.
class HomeTicketDraw {
public:
    virtual ~HomeTicketDraw() = default;
    virtual void openTicketDraw() = 0;
};
