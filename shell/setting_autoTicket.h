#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/SpriteAtlas.h"

namespace eng {
class Button;
}

// The automatic-ticket dialog: one switch that lets story starts spend a paid
// story ticket without asking, kept in the preference "autoTicket_on".
// Switching it on asks first.
class setting_autoTicket final : public eng::Component {
public:
    ENG_COMPONENT(setting_autoTicket)

    static constexpr const char* kAutoTicketKey = "autoTicket_on";

    std::array<bool, 1> setting{};
    // Set on the template: the "on" button at 0, the "off" button at 1.
    std::vector<eng::Handle<eng::Button>> btns;
    eng::SpriteAtlasPtr button_img;

    // The "on" button passes true (asks first), the "off" button false.
    void ask_autoTicket(bool isOn);
    // Flips the switch, shows it and stores it; the confirm sound when it
    // goes off (the question's YES sounds for the switch going on).
    void setting_press(int index);

    void remapReferences(const eng::CloneMap& map) override;

protected:
    // Each time it is shown: the stored switch read, shown and stored again.
    void onEnable() override;

private:
    void showAndStore();
};
