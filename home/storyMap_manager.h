#pragma once

#include "shell/PageBase.h"

// The story map page. Its set-up on an episode, the episode rows and the
// endings are not built yet.
class storyMap_manager : public PageBase {
public:
    ENG_COMPONENT(storyMap_manager)

    // Runs the actions around hiding the page.
    void Close(Action beforeAction, Action afterAction) override;
};
