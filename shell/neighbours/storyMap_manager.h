#pragma once

#include "shell/PageBase.h"

// Stand-in for the home layer's story map page, which fills it in (its set-up
// on an episode, the episode rows and endings).
class storyMap_manager : public PageBase {
public:
    ENG_COMPONENT(storyMap_manager)

    // Runs the actions around hiding the page.
    void Close(Action beforeAction, Action afterAction) override;
};
