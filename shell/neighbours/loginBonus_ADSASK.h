#pragma once

#include <functional>

#include "engine/core/Component.h"

// Stand-in for the ad login-bonus question, which the economy layer fills in.
// YES plays a rewarded advertisement and reports it to the server before it
// runs `yes`: that needs the advertising layer and is left out here, so YES
// does nothing yet. NO (and the close button) decline.
class loginBonus_ADSASK final : public eng::Component {
public:
    ENG_COMPONENT(loginBonus_ADSASK)

    loginBonus_ADSASK() = default;
    // A copy does not take the original's actions.
    loginBonus_ADSASK(const loginBonus_ADSASK& o) : eng::Component(o) {}

    std::function<void()> yes;
    std::function<void()> no;

    // Stores both actions and gives the question a back-key entry that
    // presses the third child of its child "total_root" (the close button).
    void preSet(std::function<void()> yes_, std::function<void()> no_);
    void pressYes();
    // Runs `no` and closes the question with the close button's handler.
    void pressNo();
};
