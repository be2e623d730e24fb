#pragma once

namespace eng {
class Engine;
}

namespace app {

// The run log's file in the data folder.
inline constexpr const char* kRunLogFile = "murkle.log";

// The name of the scene the client starts in.
inline constexpr const char* kFirstScene = "preInit_scene";

// Composition root: registers the scenes and templates of every subsystem and
// installs the hooks through which lower layers reach higher ones.
void installClient(eng::Engine& engine);

// The part of it that installs the higher layers' services behind the
// interfaces the lower layers own (home page, help, shop, status, card
// collection, love-story page and gauge) and what the home page closes of the
// layers above it.
void installNeighbours(eng::Engine& engine);

}  // namespace app
