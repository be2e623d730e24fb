#pragma once

#include "shell/PageBase.h"

// Stand-in for the home layer's event character selection page, which fills
// it in; it keeps the base page's operations.
class Event_CharaSelectPage : public PageBase {
public:
    ENG_COMPONENT(Event_CharaSelectPage)
};
