#pragma once

#include "shell/PageBase.h"

// The event ranking page; its content is not built yet.
class Event_RankingPage : public PageBase {
public:
    ENG_COMPONENT(Event_RankingPage)

    // Runs the actions around showing the page on top.
    void Open(Action beforeAction, Action afterAction) override;
};
