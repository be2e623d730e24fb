#pragma once

#include <functional>

#include "engine/core/Engine.h"

// What acting on a deep link needs of the layers above start-up: whether a
// chapter or the tutorial is running, the hunt event's free chapter, and the
// shop. The app installs them at start-up; they live in the running engine,
// so a test's fresh engine starts with none, and a missing hook does nothing
// (a missing "busy" question answers "not busy").
class DeepLinkHooks final : public eng::EngineService {
public:
    explicit DeepLinkHooks(eng::Engine&) {}

    static DeepLinkHooks& of(eng::Engine& engine) { return engine.service<DeepLinkHooks>(); }
    static DeepLinkHooks& current() { return of(eng::Engine::current()); }

    // A chapter is being played or the tutorial is showing.
    std::function<bool()> storyOrTutorialRunning;
    // Opens the story page on the chapter, at its start.
    std::function<void(int chapterID)> goAdventure;
    // Closes whatever is open above the home page.
    std::function<void()> closePageAndPopup;
    // Opens the shop on the tab (0 sale, 1 ticket, 2 coin, 3 motedo).
    std::function<void(int tab)> popShop;
};
