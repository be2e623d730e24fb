#pragma once

namespace eng {
class Engine;
}

namespace app {

// The developer diagnostic scene "testArea", reached from the title scene's
// developer row: buttons that run server operations, films, dialogs, music
// and the story-change dialog by hand. Developer builds only.
void registerTestArea(eng::Engine& engine);

}  // namespace app
