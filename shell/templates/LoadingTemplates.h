#pragma once

namespace eng {
class Templates;
}

// The UI templates of the loading overlay and the fade image. They are built
// in code, so the first scene can show the overlay before any content has
// been downloaded.

// The overlay of variant 0, as loading_manager names it.
inline constexpr const char* kLoadingTemplate = "Loading_0";
// The home scene places one copy of it; its image carries the fade_controller.
inline constexpr const char* kFadeTemplate = "fade_image";

// Draw order on the normal layer: the fade image covers the pages, the
// loading overlay covers the fade image. Dialogs that must stay usable
// while the overlay is up (the connection-failure retry) belong on the
// top-most layer.
inline constexpr int kFadeCanvasOrder = 500;
inline constexpr int kLoadingCanvasOrder = 1000;

void registerLoadingTemplates(eng::Templates& templates);
