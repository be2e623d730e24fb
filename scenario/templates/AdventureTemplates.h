#pragma once

#include <functional>

#include "engine/core/Engine.h"

namespace eng {
class Object;
class Templates;
}  // namespace eng
class GameInterpreter;

// The story page's UI template "Adventure" and the parts only it uses,
// built in code at the 720 x 1280 reference size. From the back to the front:
//
//   "Adventure"        ADVManager, GameInterpreter, GameEvent (the page fills its parent)
//     "BG"             the background (GameEvent::BGobj)
//     "BGFlash"        GameBackground
//     "imgLayer1"      lower overlays
//     "imgLayer2"      stands
//     "rainObj" ... "sparkObj"   the five particle layers (inactive)
//     "imgLayer3"      upper overlays
//     "clickArea"      the touch area: a press is GameInterpreter::TouchScreen
//     "GameMessage"    the message window
//     "ItemGetPlayer"  the item-get player (GameEvent::ItemPlayer and itemGetObj)
//     "noteMother"     the banners
//     "modeLayer"      the investigation modes (see AdventureModeHooks)
//     "GameScreen"     the colour overlay
//     "msgForwardObj", "msgAutoObj"   the skip and auto indicators (inactive)
//     header           the page header (header_controller)
//     "storyFooter"    footer_Game_controller; the footer layers follow it once a chapter starts
//     "memoLayer", "popUPLayer"
//     "windowLog"      the backlog window (GameMsgLog, inactive)
//     "NotePrefab"     the banner template (inactive)
//
// Buttons carry plain names so that scripts and tests can tap them:
//   footer: "footer_myPage", "footer_menu", "footer_evidence", "footer_endInfo", "footer_option"
//   option panel: "option_skip", "option_auto", "option_log"
//   backlog: "log_back", "log_next", "log_warp", "log_close"
//   choice answers: "choice0", "choice1", ...
// The page starts hidden; a chapter start shows it.

inline constexpr const char* kAdventureTemplate = "Adventure";
inline constexpr const char* kChoiceListTemplate = "ADVChoiceManager";
inline constexpr float kStoryFooterHeight = 140;
inline constexpr float kChoiceHeight = 110;

// The investigation modes live above the scenario engine; their layer
// installs a builder that puts its mode objects under the page's mode layer
// and sets them on the interpreter (selectModeObj, charaSelectModeObj,
// eviMode, ttMode, ffMode, searchRoomMode, murkleStartObj). Without one the
// page has no modes, and a chapter that asks for one stops with the
// broken-chapter dialog. The builder lives in the running engine.
class AdventureModeHooks final : public eng::EngineService {
public:
    explicit AdventureModeHooks(eng::Engine&) {}

    static AdventureModeHooks& of(eng::Engine& engine) { return engine.service<AdventureModeHooks>(); }

    std::function<void(eng::Object& modeLayer, GameInterpreter& interpreter)> buildModes;
};

// The story page under parent; returns its root.
eng::Object* buildAdventurePage(eng::Object& parent);
// The story footer across the bottom of parent, with its option panel.
eng::Object* buildStoryFooter(eng::Object& parent);
// The backlog window over parent, hidden.
eng::Object* buildBacklogWindow(eng::Object& parent);
// The in-story choice list, hidden, with its answer template.
eng::Object* buildChoiceList(eng::Object& parent);

// "Adventure" and "ADVChoiceManager".
void registerAdventureTemplates(eng::Templates& templates);
