#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace eng {

class ToggleGroup;

// An on/off control; a tap flips it. Its graphic (the check mark) shows only
// while it is on. In a group, turning one on turns the others off.
class Toggle final : public Selectable, public PointerClickHandler {
public:
    ENG_COMPONENT(Toggle)

    Signal<bool> onValueChanged;
    Handle<Graphic> graphic;

    bool isOn() const { return m_isOn; }
    void setIsOn(bool on) { set(on, true); }
    void setIsOnWithoutNotify(bool on) { set(on, false); }

    ToggleGroup* group() const { return m_group.get(); }
    void setGroup(ToggleGroup* group);

    void onPointerClick(const PointerEvent& e) override;
    void remapReferences(const CloneMap& map) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void refreshGraphic();

    bool m_isOn = false;
    Handle<ToggleGroup> m_group;
};

}  // namespace eng
