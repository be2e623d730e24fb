#pragma once

#include "engine/core/Component.h"

// The content of the double-bonus question: it will fill and run the dialog when the dialog
// becomes enabled (not built yet). The dialog service only makes the dialog
// visible; the economy's dialog templates add this to it.
class LoginBonus_doubleASK final : public eng::Component {
public:
    ENG_COMPONENT(LoginBonus_doubleASK)
};
