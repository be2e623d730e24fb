#pragma once

#include "engine/core/Component.h"

// Stand-in for the content of the double-bonus question: the economy layer
// fills it in (it fills and runs the dialog when it becomes enabled). The
// dialog service only makes the dialog visible.
class LoginBonus_doubleASK final : public eng::Component {
public:
    ENG_COMPONENT(LoginBonus_doubleASK)
};
