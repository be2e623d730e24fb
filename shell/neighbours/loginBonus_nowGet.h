#pragma once

#include "engine/core/Component.h"

// Stand-in for the content of today's login-bonus dialog: the economy layer
// fills it in (it fills and runs the dialog when it becomes enabled). The
// dialog service only makes the dialog visible.
class loginBonus_nowGet final : public eng::Component {
public:
    ENG_COMPONENT(loginBonus_nowGet)
};
