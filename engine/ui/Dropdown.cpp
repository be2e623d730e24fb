/*
 * Keeps an index into a list of texts and builds the open list from clones of a template. Later
 * changes of the index go through set(), which clamps it, refreshes the caption and notifies if
 * asked. show() makes the clones and records them in m_items, from which hide() destroys them.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace eng {

// A copy starts closed: m_expanded and m_items are left out because the open items belong to the
// original.
Dropdown::Dropdown(const Dropdown& o)
    : Selectable(o),
      PointerClickHandler(o),
      captionText(o.captionText),
      listRoot(o.listRoot),
      itemTemplate(o.itemTemplate),
      onValueChanged(o.onValueChanged),
      m_options(o.m_options),
      m_value(o.m_value) {}

// The index is kept if it still fits: value 4 with three new options becomes 2 and notifies.
void Dropdown::setOptions(std::vector<std::string> options) {
    m_options = std::move(options);
    set(m_value, true);
    // set() returns early when the index is unchanged, but the text behind it may be new.
    refreshCaption();
}

void Dropdown::addOptions(const std::vector<std::string>& options) {
    m_options.insert(m_options.end(), options.begin(), options.end());
    // The index does not move, but the first option added to an empty list gives the caption its
    // text.
    refreshCaption();
}

void Dropdown::clearOptions() {
    m_options.clear();
    set(0, true);
    refreshCaption();
}

void Dropdown::setValue(int v) { set(v, true); }

void Dropdown::setValueWithoutNotify(int v) { set(v, false); }

std::string Dropdown::selectedText() const {
    if (m_options.empty()) return {};
    return m_options[size_t(m_value)];
}

void Dropdown::set(int v, bool notify) {
    // An empty list gives 0 here, so the clamp range stays valid and the value becomes 0.
    const int last = std::max(int(m_options.size()) - 1, 0);
    v = std::clamp(v, 0, last);
    if (v == m_value) return;
    m_value = v;
    // The caption changes before the signal, so handlers already see the new text.
    refreshCaption();
    if (notify) onValueChanged.invoke(m_value);
}

void Dropdown::refreshCaption() {
    if (Text* t = captionText.get()) t->text = selectedText();
}

void Dropdown::show() {
    if (m_expanded || !isActiveAndEnabled() || !isInteractable()) return;
    Object* list = listRoot.get();
    Button* item = itemTemplate.get();
    if (!list || !item) return;
    m_expanded = true;
    list->setActive(true);
    Object& tmpl = item->object();
    Object* parent = tmpl.parent() ? tmpl.parent() : list;
    for (size_t i = 0; i < m_options.size(); ++i) {
        Object* copy = tmpl.clone(parent);
        copy->setName("Item " + std::to_string(i));
        if (Text* label = copy->getComponentInChildren<Text>(true)) label->text = m_options[i];
        if (auto* b = copy->getComponent<Button>()) {
            // Holds a handle, not a plain pointer, because the item could be clicked after the
            // dropdown is gone.
            b->onClick.add([self = Handle<Dropdown>(this), index = int(i)] {
                if (Dropdown* d = self.get()) {
                    d->setValue(index);
                    d->hide();
                }
            });
        }
        copy->setActive(true);
        m_items.push_back(copy->handle());
    }
}

void Dropdown::hide() {
    if (!m_expanded) return;
    // Cleared first, so a hide() reached again from the steps below returns at once.
    m_expanded = false;
    for (auto& h : m_items) Object::destroy(h.get());
    m_items.clear();
    if (Object* list = listRoot.get()) list->setActive(false);
}

void Dropdown::onPointerClick(const PointerEvent&) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    if (m_expanded)
        hide();
    else
        show();
}

void Dropdown::remapReferences(const CloneMap& map) {
    // Without the remapping a clone would go on using the original's caption, list and template.
    Selectable::remapReferences(map);
    map.remap(captionText);
    map.remap(listRoot);
    map.remap(itemTemplate);
}

void Dropdown::onEnable() {
    Selectable::onEnable();
    refreshCaption();
}

void Dropdown::onDisable() {
    Selectable::onDisable();
    // An open list must not stay behind when its dropdown is switched off.
    hide();
}

}  // namespace eng
