#pragma once

#include "shell/PageBase.h"

// Stand-in for the home layer's limited-time event home page, which fills it
// in; it is made from the template "EventMypage" under the home scene's back
// layer and opened by PageManager::OpenEvMypage.
class Event_Mypage : public PageBase {
public:
    ENG_COMPONENT(Event_Mypage)

    // Runs beforeAction, records the event state, shows the page on top,
    // runs afterAction, starts the page fade-in and ends the loading overlay.
    void Open(Action beforeAction, Action afterAction) override;
    // The page's own closing comes with the home layer; here it hides.
    void Close(Action beforeAction, Action afterAction) override;
};
