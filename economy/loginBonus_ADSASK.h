#pragma once

#include <functional>

#include "shell/roles/AdsLoginBonusQuestion.h"

// The ad login-bonus question.
// YES plays a rewarded advertisement and reports it to the server before it
// runs `yes`: that needs the advertising layer, which is not built yet, so YES
// does nothing yet. NO (and the close button) decline.
class loginBonus_ADSASK final : public AdsLoginBonusQuestion {
public:
    ENG_COMPONENT(loginBonus_ADSASK)

    loginBonus_ADSASK() = default;
    // A copy does not take the original's actions.
    loginBonus_ADSASK(const loginBonus_ADSASK& o) : AdsLoginBonusQuestion(o) {}

    std::function<void()> yes;
    std::function<void()> no;

    // Stores both actions and gives the question a back-key entry that
    // presses the third child of its child "total_root" (the close button).
    void preSet(std::function<void()> yes_, std::function<void()> no_) override;
    void pressYes() override;
    // Runs `no` and closes the question with the close button's handler.
    void pressNo() override;
};
