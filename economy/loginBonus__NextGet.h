#pragma once

#include "engine/core/Component.h"

// The content of the next day's login-bonus dialog: it will fill and run the dialog when the dialog
// becomes enabled (not built yet). The dialog service only makes the dialog
// visible; the economy's dialog templates add this to it.
class loginBonus__NextGet final : public eng::Component {
public:
    ENG_COMPONENT(loginBonus__NextGet)
};
