#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "scenario/modes/DataModeSearchRoom.h"

// The room search, as the interpreter drives it. When the search is complete
// it fades the overlay to black, exits and starts the interpreter's
// EndSearchRoomMode.
class RoomSearchMode : public eng::Component {
public:
    // The interpreter has shown the mode's object and hidden the story footer; data is never null.
    virtual void Setup(std::shared_ptr<DataModeSearchRoom> data) = 0;
    // One frame of the room's message window; called while the mode has control.
    virtual void CustomUpdate() = 0;
    // A message of the room's message window was closed: the current room event ends.
    virtual void EndMsg() = 0;
};
