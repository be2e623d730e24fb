#pragma once

// What the persistent managers of the layers above the start-up may still
// show when the title scene starts again after a failure (status, shop, help,
// charm-point gate, gift box, episode and end-info pop-ups). The title scene
// closes them through this before anything else; the app installs it
// (eng::installRole). Only what exists is closed: nothing is made to be closed.
class LeftoverPopups {
public:
    virtual ~LeftoverPopups() = default;
    virtual void closeLeftoverPopups() = 0;
};
