#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Utf8.h"

namespace eng {

void InputField::setText(std::string_view text) { change(filtered({}, text), true); }

void InputField::setTextWithoutNotify(std::string_view text) { change(filtered({}, text), false); }

void InputField::typeText(std::string_view typed) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    change(m_text + filtered(m_text, typed), true);
}

void InputField::backspace() {
    if (!isActiveAndEnabled() || !isInteractable() || m_text.empty()) return;
    auto cps = utf8::decode(m_text);
    cps.pop_back();
    change(utf8::encode(cps), true);
}

void InputField::submit() {
    if (!m_focused) return;
    deactivate();
}

void InputField::activate() {
    if (m_focused || !isActiveAndEnabled() || !isInteractable()) return;
    m_focused = true;
    engine().service<EventSystem>().setFocusedInputField(this);
}

void InputField::deactivate() {
    if (!m_focused) return;
    m_focused = false;
    EventSystem& es = engine().service<EventSystem>();
    if (es.focusedInputField() == this) es.setFocusedInputField(nullptr);
    onEndEdit.invoke(m_text);
}

void InputField::onPointerClick(const PointerEvent&) { activate(); }

void InputField::remapReferences(const CloneMap& map) {
    Selectable::remapReferences(map);
    map.remap(textComponent);
    map.remap(placeholder);
}

void InputField::onEnable() {
    Selectable::onEnable();
    m_focused = false;
    refreshDisplay();
}

void InputField::onDisable() {
    Selectable::onDisable();
    // A hidden page ends its editing quietly: no end-of-edit reaction runs.
    if (m_focused) {
        m_focused = false;
        EventSystem& es = engine().service<EventSystem>();
        if (es.focusedInputField() == this) es.setFocusedInputField(nullptr);
    }
}

std::string InputField::filtered(const std::string& current, std::string_view incoming) const {
    size_t count = utf8::length(current);
    bool empty = current.empty();
    std::string out;
    for (char32_t c : utf8::decode(incoming)) {
        if (characterLimit > 0 && count >= size_t(characterLimit)) break;
        bool ok;
        switch (contentType) {
            case ContentType::IntegerNumber:
                ok = (c >= '0' && c <= '9') || (c == '-' && empty);
                break;
            case ContentType::Alphanumeric:
                ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                break;
            case ContentType::Standard:
            default:
                ok = c >= 0x20 || (c == '\n' && multiLine);
                ok = ok && c != 0x7F;
                break;
        }
        if (!ok) continue;
        utf8::append(out, c);
        ++count;
        empty = false;
    }
    return out;
}

void InputField::change(std::string next, bool notify) {
    if (next == m_text) return;
    m_text = std::move(next);
    refreshDisplay();
    if (notify) onValueChanged.invoke(m_text);
}

void InputField::refreshDisplay() {
    if (Text* t = textComponent.get()) t->text = m_text;
    if (Graphic* p = placeholder.get()) p->setEnabled(m_text.empty());
}

}  // namespace eng
