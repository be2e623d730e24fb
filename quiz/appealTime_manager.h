#pragma once

#include "shell/PageBase.h"

// The quiz menu page, made from the template "appealTime" under the home
// scene's middle layer.
class appealTime_manager : public PageBase {
public:
    ENG_COMPONENT(appealTime_manager)

    // Runs beforeAction, makes the mini-game the current page, shows the page
    // on top, runs afterAction and ends the loading overlay. The menu's
    // content, music and fade are not built yet.
    void Open(Action beforeAction, Action afterAction) override;
    // Runs the actions around hiding the page.
    void Close(Action beforeAction, Action afterAction) override;
};
