#pragma once

namespace eng {
class Object;
}  // namespace eng
class GameInterpreter;

// The investigation modes' parts of the story page, built in code at the
// 720 x 1280 reference size under the page's mode layer:
//
//   "murkleStart"   MurkleStartOpen (inactive): the splash picture "img";
//                   a tap anywhere is its Close
//
// Buttons carry their names so that scripts and tests can tap them.
inline constexpr const char* kMurkleStartName = "murkleStart";

// Builds the modes under modeLayer and sets them on the interpreter.
void buildInvestigationModes(eng::Object& modeLayer, GameInterpreter& interpreter);
