#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "scenario/modes/DataModeTalkTime.h"
#include "scenario/modes/ModeView.h"

// The chat, as the interpreter drives it. When the scripted conversation is
// complete it exits (the interpreter's CloseTalkTime) and calls the
// interpreter's EndTalkTimeMode.
class ChatMode : public eng::Component {
public:
    // data is never null.
    virtual void Setup(std::shared_ptr<DataModeTalkTime> data, std::string dataName, ModeView view) = 0;
    // One frame of the chat; called every frame while its object is shown.
    virtual void CustomUpdate() = 0;
};
