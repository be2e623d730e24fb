#pragma once

#include <functional>

namespace eng {
class Object;
}

// The end-info pages the story footer opens: the episode's end info for the
// base story, and the love story's end-info pop-up. The home and love-route
// layers implement them and the app installs this (eng::installRole);
// without one the footer's end-info button does nothing.
class StoryEndInfo {
public:
    virtual ~StoryEndInfo() = default;

    // Shows the end info of the player's current episode under root, opened
    // from the story; onButton runs when its button is pressed. It may run
    // at once when the page cannot show.
    virtual void showEndInfo(eng::Object* root, std::function<void()> onButton) = 0;
    virtual void closeEndInfo() = 0;
    // The love story's end-info pop-up of that episode.
    virtual void showLoveEndInfo(int seriesID, int epID) = 0;
};
