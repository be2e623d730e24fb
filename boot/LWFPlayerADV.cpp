/*
 * Chooses a fixed object scale from the animation's path and replays the animation on request. At
 * start the player is switched to UI rendering, loaded and fitted by the base class, and only then
 * scaled.
 */
#include "boot/LWFPlayerADV.h"

#include <array>
#include <string>

#include "engine/core/Object.h"

namespace {

// The opening and result animations of the investigation modes.
const std::array<std::string, 18>& largeNames() {
    static const std::array<std::string, 18> names = [] {
        std::array<std::string, 18> n{"mission_opn", "seach_opn",      "seachroom_opn", "murkle_opn",
                                      "select_miss", "select_success", "murkle_success"};
        for (int i = 0; i <= 10; ++i) {
            std::string number = std::to_string(i);
            // The number is padded to four digits, so 3 gives "0003" and 10 gives "0010". Seven
            // fixed names and eleven numbered ones fill the 18 places exactly.
            n[size_t(7 + i)] = "murkle_select_" + std::string(4 - number.size(), '0') + number;
        }
        return n;
    }();
    return names;
}

}  // namespace

float LWFPlayerADV::ScaleFor(std::string_view path) {
    for (const std::string& name : largeNames())
        if (path.find(name) != std::string_view::npos) return kLargeScale;
    return kScale;
}

void LWFPlayerADV::start() {
    useUiRendering();
    loadAndFit();
    const float scale = ScaleFor(path);
    object().setLocalScale({scale, scale, 1});
}

void LWFPlayerADV::update() {
    VectorAnimationPlayer::update();
    if (!replay) return;
    restart();
    // Clearing the flag makes one request cause one restart.
    replay = false;
}
