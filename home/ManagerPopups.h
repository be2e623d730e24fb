#pragma once

// What of the layers above the home page (shop, help, charm-point gate, gift
// box, love-story pages, card collection) keeps pages or pop-ups of its own
// over it: the home controller closes them all when it clears the way back to
// the home page. The app registers each (MyPageMode::AddManagerPopups).
class ManagerPopups {
public:
    virtual ~ManagerPopups() = default;
    // Closes what of this service is open; nothing is made only to be closed.
    virtual void closeManagerPopups() = 0;
};
