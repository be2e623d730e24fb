#pragma once

class GameInterpreter;
class GameMessageMini;
class ModeMurkleBase;
namespace eng {
class Object;
}  // namespace eng

// The monologue screen of a mode, "OSScreen" (inactive) under root: a
// full-screen mask whose tap ends the monologue, and the typewriter box
// "GameMessageMini" over it. A tap on the box hurries the typing; once the
// text is out it counts as a tap on the mask, as a player tapping the text
// expects. Sets the mode's monologue parts; returns the typewriter.
GameMessageMini* buildMonologueScreen(eng::Object& root, GameInterpreter& interpreter, ModeMurkleBase& mode);
