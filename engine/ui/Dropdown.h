#pragma once

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"
#include "engine/ui/Text.h"

namespace eng {

class Button;
class Object;

// A choice of one option from a list of texts. value is always a valid index
// (0 while there are no options). A tap opens the list: one copy of
// itemTemplate (an inactive object with a Button and a Text below it) per
// option, made next to the template inside listRoot; tapping an item chooses
// it and closes the list.
class Dropdown final : public Selectable, public PointerClickHandler {
public:
    ENG_COMPONENT(Dropdown)

    Handle<Text> captionText;     // shows the chosen option
    Handle<Object> listRoot;      // shown while the list is open
    Handle<Button> itemTemplate;  // copied for each option
    Signal<int> onValueChanged;

    Dropdown() = default;
    Dropdown(const Dropdown& o);

    const std::vector<std::string>& options() const { return m_options; }
    void setOptions(std::vector<std::string> options);
    void addOptions(const std::vector<std::string>& options);
    void clearOptions();

    int value() const { return m_value; }
    // Clamped to the options.
    void setValue(int v);
    void setValueWithoutNotify(int v);
    // The chosen option's text; empty without options.
    std::string selectedText() const;

    bool isExpanded() const { return m_expanded; }
    void show();
    void hide();

    void onPointerClick(const PointerEvent& e) override;
    void remapReferences(const CloneMap& map) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void set(int v, bool notify);
    void refreshCaption();

    std::vector<std::string> m_options;
    int m_value = 0;
    bool m_expanded = false;
    std::vector<Handle<Object>> m_items;
};

}  // namespace eng
