#pragma once

#include "shell/PageBase.h"

// The limited-time event home page, made from the template "EventMypage"
// under the home scene's back layer and opened by PageManager::OpenEvMypage.
// Its content is not built yet.
class Event_Mypage : public PageBase {
public:
    ENG_COMPONENT(Event_Mypage)

    // Runs beforeAction, records the event state, shows the page on top,
    // runs afterAction, starts the page fade-in and ends the loading overlay.
    void Open(Action beforeAction, Action afterAction) override;
    // Hides the page; its own closing sequence is not built yet.
    void Close(Action beforeAction, Action afterAction) override;
};
