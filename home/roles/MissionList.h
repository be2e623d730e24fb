#pragma once

// The mission list as the home page's mission button opens it. The economy
// layer implements it and the app installs it (eng::installRole); without one
// the button logs and does nothing.
class MissionList {
public:
    virtual ~MissionList() = default;
    virtual void openMission() = 0;
};
