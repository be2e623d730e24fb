#pragma once

#include "shell/PageBase.h"

// The card collection as the page switcher opens it: a page whose Show makes
// it current, closes the other pages and ends the loading overlay. The card
// layer's page derives from it; the app installs the way to reach it
// (eng::installRole), which gives nothing while the page cannot be had (the
// prologue, a missing template) and, when none is installed, the switcher
// ends the overlay.
class CardCollectionPage : public PageBase {
public:
    virtual void Show() = 0;
};
