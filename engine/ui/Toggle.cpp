/*
 * Implements the on/off control and the group that ties several of them together. State changes go
 * through Toggle::set, which asks the group whether switching off is allowed, has it turn the
 * others off, then updates the mark and tells the listeners. The group's own loops call back into
 * set with m_forcingOff raised. Toggles join the group while enabled and leave it when disabled.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/ToggleGroup.h"

namespace eng {

void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.get()) old->removeToggle(this);
    m_group = group;
    // A toggle that is not active yet joins later, in onEnable.
    if (group && isActiveAndEnabled()) {
        group->add(this);
        if (m_isOn) group->turnOthersOff(this, true);
    }
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    setIsOn(!m_isOn);
}

void Toggle::remapReferences(const CloneMap& map) {
    Selectable::remapReferences(map);
    map.remap(graphic);
    map.remap(m_group);
}

void Toggle::onEnable() {
    Selectable::onEnable();
    if (ToggleGroup* g = m_group.get()) g->add(this);
    refreshGraphic();
}

void Toggle::onDisable() {
    Selectable::onDisable();
    if (ToggleGroup* g = m_group.get()) g->removeToggle(this);
}

void Toggle::set(bool on, bool notify) {
    if (m_isOn == on) return;
    ToggleGroup* g = m_group.get();
    const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    // Refuses to turn off the last toggle that is on, unless the group itself is doing it or
    // allows it.
    if (!on && grouped && !g->allowSwitchOff && !g->m_forcingOff && !g->othersOn(this)) return;
    m_isOn = on;
    // m_isOn is already true here, so listeners of the toggles being turned off see this one on.
    // They run before this toggle's own listeners.
    if (on && grouped) g->turnOthersOff(this, notify);
    refreshGraphic();
    if (notify) onValueChanged.invoke(m_isOn);
}

void Toggle::refreshGraphic() {
    // The mark is hidden through zero alpha; its component stays enabled.
    if (Graphic* mark = graphic.get()) mark->setTransitionTint(Color(1, 1, 1, m_isOn ? 1.f : 0.f));
}

bool ToggleGroup::anyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Handle<Toggle>& h) {
        const Toggle* t = h.get();
        return t && t->isOn();
    });
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (const auto& h : m_toggles) {
        if (Toggle* t = h.get(); t && t->isOn()) out.push_back(t);
    }
    return out;
}

void ToggleGroup::setAllTogglesOff(bool notify) {
    m_forcingOff = true;
    // set() can run listeners that add or remove members, so the loop goes over a copy.
    auto members = m_toggles;
    for (auto& h : members) {
        if (Toggle* t = h.get()) t->set(false, notify);
    }
    m_forcingOff = false;
}

// If the group needs a toggle on and none is, turns on the first live member and notifies its
// listeners.
void ToggleGroup::start() {
    if (allowSwitchOff || anyTogglesOn()) return;
    for (auto& h : m_toggles) {
        if (Toggle* t = h.get()) {
            t->setIsOn(true);
            return;
        }
    }
}

void ToggleGroup::add(Toggle* t) {
    // Handles of destroyed toggles are dropped first. Adding a member again changes nothing, so
    // setGroup and onEnable can both call this.
    std::erase_if(m_toggles, [](const Handle<Toggle>& h) { return !h.get(); });
    for (const auto& h : m_toggles) {
        if (h.get() == t) return;
    }
    m_toggles.emplace_back(t);
}

void ToggleGroup::removeToggle(Toggle* t) {
    std::erase_if(m_toggles, [&](const Handle<Toggle>& h) { return !h.get() || h.get() == t; });
}

void ToggleGroup::turnOthersOff(Toggle* on, bool notify) {
    m_forcingOff = true;
    auto members = m_toggles;
    for (auto& h : members) {
        Toggle* t = h.get();
        if (t && t != on && t->isOn()) t->set(false, notify);
    }
    m_forcingOff = false;
}

bool ToggleGroup::othersOn(const Toggle* t) const {
    return std::any_of(m_toggles.begin(), m_toggles.end(), [&](const Handle<Toggle>& h) {
        const Toggle* o = h.get();
        return o && o != t && o->isOn();
    });
}

}  // namespace eng
