#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "scenario/modes/DataModeFindFriend.h"
#include "scenario/modes/ModeView.h"

// The social-network timeline, as the interpreter drives it. At the end of
// play it fades the overlay to black, exits (the interpreter's
// CloseFindFriend) and starts the interpreter's EndFindFriendMode.
class TimelineMode : public eng::Component {
public:
    // data is never null.
    virtual void Setup(std::shared_ptr<DataModeFindFriend> data, std::string dataName, ModeView view) = 0;
    // One frame of the timeline; called every frame while its object is shown.
    virtual void CustomUpdate() = 0;
};
