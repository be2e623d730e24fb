#pragma once

#include <functional>

#include "engine/core/Component.h"

// The content of the ad login-bonus question's dialog: the dialog service
// hands it the two answers and the dialog's buttons press it. The economy
// layer's component derives from it and is added to the dialog's template; a
// dialog without one is not shown (the service logs).
class AdsLoginBonusQuestion : public eng::Component {
public:
    // Keeps the actions for YES (after the advertisement) and NO (declined or closed).
    virtual void preSet(std::function<void()> yes_, std::function<void()> no_) = 0;
    virtual void pressYes() = 0;
    // Declines: runs the NO action and closes the question.
    virtual void pressNo() = 0;
};
