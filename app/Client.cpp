#include "app/Client.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace app {

void installClient(eng::Engine& engine) {
    engine.registerScene(kFirstScene, [](eng::Engine&) { eng::Object::create("preInit"); });
}

}  // namespace app
