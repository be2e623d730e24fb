#pragma once

namespace eng {
class Object;
}

// The home scene's layers that pages are made under. The home layer
// implements it and the app installs it (eng::installRole); without one, or
// before the home scene has found its layers, there is none and pages are
// made at the top of the active scene.
class HomeLayers {
public:
    virtual ~HomeLayers() = default;

    // The middle layer: parent of the story map, the mini-game and the story page.
    virtual eng::Object* midLayer() = 0;
    // The back layer: parent of the event home page.
    virtual eng::Object* backLayer() = 0;

    // The installed layers, or nullptr.
    static eng::Object* Mid();
    static eng::Object* Back();
};
