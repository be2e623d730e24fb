#pragma once

#include <string>

#include "engine/core/Handle.h"

namespace eng {
class Object;
}
class GameInterpreter;
class footer_Game_controller;

// A mode's own copy of the story footer: made once under `name` from the
// interpreter's footer, then put in front of its siblings and shown at every
// opening. Nothing (logged by the interpreter) when the page has no footer.
footer_Game_controller* OpenModeFooter(GameInterpreter* interpreter, eng::Handle<eng::Object>& selfFooter,
                                       const std::string& name);
