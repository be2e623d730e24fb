#pragma once

#include <functional>

// The story map as the story page goes back to it after a chapter of the base
// story. The home layer implements it and the app installs it
// (eng::installRole); without one the story page goes home.
class StoryMapEntry {
public:
    virtual ~StoryMapEntry() = default;

    // Opens the story map centred on the episode presetPOS, fading in unless
    // noFadeIn; once the map is set up, afterGo runs (once, and always).
    virtual void GoStoryMap(std::function<void()> afterGo, int presetPOS, bool noFadeIn) = 0;
};
