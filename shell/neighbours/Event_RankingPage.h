#pragma once

#include "shell/PageBase.h"

// Stand-in for the home layer's event ranking page, which fills it in.
class Event_RankingPage : public PageBase {
public:
    ENG_COMPONENT(Event_RankingPage)

    // The ranking's content comes with the home layer; here the page runs
    // the actions around showing itself on top.
    void Open(Action beforeAction, Action afterAction) override;
};
