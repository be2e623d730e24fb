#pragma once

namespace eng {

class BoxTrigger2D;

// Mixed into a component that wants to hear of the contacts of the box
// triggers on its own object. Each call names the other object's trigger.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    // The first physics step in which the two boxes overlap.
    virtual void onTriggerEnter2D(BoxTrigger2D& /*other*/) {}
    // Every later step in which they still overlap.
    virtual void onTriggerStay2D(BoxTrigger2D& /*other*/) {}
    // The first step in which they no longer overlap, or one of them stopped
    // taking part (disabled, deactivated or destroyed).
    virtual void onTriggerExit2D(BoxTrigger2D& /*other*/) {}
};

}  // namespace eng
