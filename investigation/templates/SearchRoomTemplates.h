#pragma once

namespace eng {
class Object;
}  // namespace eng
class GameInterpreter;

// The room search's template inside the story page, built in code at the
// 720 x 1280 reference size. From the back to the front:
//
//   "searchRoomMode"     ModeMurkleSearchRoom (inactive until a room opens)
//     "unuseRoomRoot"    the parts off screen, at the same place as roomRoot
//     "roomRoot"         the part on screen, centred
//     "arrowLeft", "arrowRight", "arrowDown", "arrowUp"   the ways, each blinking
//     "footer"           the bottom bar: "itemCountText" and the slots under "contentItem"
//     "noteRoot"         the banners, copied from "notePrefab"
//     "GameMessageSearchRoom"   the message window, above the bar
//     "btnExit", "btnHelp"      below the page header
//     "showImgUI"        the picture view ("showImgObj"); a tap closes it
//     "helpUI"           the help view ("helpImg"); a tap pages or closes it
//     "startUI"          the start banner; a tap closes it
//     "compAnimePrefab"  the completion animation, raising AnimeEnd at its end
//     "itemPrefab"       an item-bar slot (inactive)
//
// Buttons carry their names so that scripts and tests can tap them. The
// developer start is off.
inline constexpr const char* kSearchRoomModeName = "searchRoomMode";
inline constexpr const char* kArrowClip = "arrow";
inline constexpr const char* kCompleteClip = "complete";
inline constexpr float kSearchRoomFooterHeight = 140;

// Builds the mode under the story page's mode layer and sets it on the interpreter.
eng::Object* buildSearchRoomMode(eng::Object& modeLayer, GameInterpreter& interpreter);
