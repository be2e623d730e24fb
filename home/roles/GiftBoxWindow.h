#pragma once

// The gift box as the home page's gift button opens it. The economy layer
// implements it and the app installs it (eng::installRole); without one the
// button logs and does nothing.
class GiftBoxWindow {
public:
    virtual ~GiftBoxWindow() = default;
    virtual void openGiftBox() = 0;
};
