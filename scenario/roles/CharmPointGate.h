#pragma once

namespace eng {
class Object;
}

// The charm-point gate that opens when the server answers a chapter's next
// step with "GoMotedoMission". The economy layer implements it and the app
// installs it (eng::installRole); without one the story page goes home.
class CharmPointGate {
public:
    virtual ~CharmPointGate() = default;

    // Shows the gate under ui_parent, with its start animation when playAnimation.
    virtual void showMotedo_start(eng::Object* ui_parent, bool playAnimation) = 0;
};
