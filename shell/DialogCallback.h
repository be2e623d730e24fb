#pragma once

#include <functional>

namespace eng {
class Object;
}

// The action of every dialog callback: it receives the scene object of the
// dialog (or of the animated part) that ran it. popUP_manager::Callback names it.
using DialogCallback = std::function<void(eng::Object*)>;
