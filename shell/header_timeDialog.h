#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Object;
class Text;
}  // namespace eng

// The pop-up with the time to the next free ticket. It starts hidden, shows
// or hides on each press, and hides itself 5 seconds after it was shown.
class header_timeDialog final : public eng::Component {
public:
    ENG_COMPONENT(header_timeDialog)

    static constexpr const char* kShowClip = "header_timePOPUP";
    static constexpr const char* kHideClip = "header_timePOPOver";
    static constexpr float kShownSeconds = 5;

    // The pop-up; its first child plays the show and hide clips.
    eng::Handle<eng::Object> timePOPUP_obj;
    eng::Handle<eng::Text> time;
    bool pop_type = false;  // shown
    float count = 0;        // seconds since shown

    void timePOP();

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void update() override;
};
