#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {

class Toggle;

// At most one of its toggles is on. Without allowSwitchOff exactly one is on
// once the group has started: the on toggle cannot be turned off by a tap,
// only by turning another one on.
class ToggleGroup final : public Component {
public:
    ENG_COMPONENT(ToggleGroup)

    bool allowSwitchOff = false;

    ToggleGroup() = default;
    // A copy starts without members; the copied toggles join it when enabled.
    ToggleGroup(const ToggleGroup& o) : Component(o), allowSwitchOff(o.allowSwitchOff) {}

    bool anyTogglesOn() const;
    std::vector<Toggle*> activeToggles() const;
    // Turns every toggle off, even when switching off is not allowed.
    void setAllTogglesOff(bool notify = true);

protected:
    void start() override;

private:
    friend class Toggle;
    void add(Toggle* t);
    void removeToggle(Toggle* t);
    void turnOthersOff(Toggle* on, bool notify);
    bool othersOn(const Toggle* t) const;

    std::vector<Handle<Toggle>> m_toggles;
    bool m_forcingOff = false;
};

}  // namespace eng
