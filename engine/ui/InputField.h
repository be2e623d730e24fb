#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"
#include "engine/ui/Text.h"

namespace eng {

// A text box. Typed text reaches it through typeText (scripts call it
// directly; the window's keyboard goes through EventSystem::typeText to the
// focused field). Every way in is checked: malformed UTF-8 is dropped, the
// content type filters characters, and characterLimit counts characters, not
// bytes, so a limit of 8 takes eight Chinese characters.
class InputField final : public Selectable, public PointerClickHandler {
public:
    ENG_COMPONENT(InputField)

    enum class ContentType { Standard, IntegerNumber, Alphanumeric };

    int characterLimit = 0;  // 0: no limit
    ContentType contentType = ContentType::Standard;
    bool multiLine = false;  // otherwise line feeds are dropped
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;  // shown while the text is empty

    Signal<const std::string&> onValueChanged;
    // When editing ends: on submit or when the focus moves away.
    Signal<const std::string&> onEndEdit;

    const std::string& text() const { return m_text; }
    // Filtered and cut like typed text.
    void setText(std::string_view text);
    void setTextWithoutNotify(std::string_view text);

    // Appends at the end; ignored unless active and interactable.
    void typeText(std::string_view typed);
    // Removes the last character.
    void backspace();
    // Ends editing (the keyboard's return key).
    void submit();

    bool isFocused() const { return m_focused; }
    void activate();
    void deactivate();

    void onPointerClick(const PointerEvent& e) override;
    void remapReferences(const CloneMap& map) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // What of `incoming` may follow `current`.
    std::string filtered(const std::string& current, std::string_view incoming) const;
    void change(std::string next, bool notify);
    void refreshDisplay();

    std::string m_text;
    bool m_focused = false;
};

}  // namespace eng
