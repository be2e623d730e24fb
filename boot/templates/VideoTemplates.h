#pragma once

namespace eng {
class Templates;
}

// The UI template of the full-screen film player ("video_use"), built in code
// so that the title scene can play its opening film before any content has
// been downloaded: a black screen, the film's picture fitted on it, and a
// full-screen button "block_btn" that skips.

// Above the pages, the dialogs and the fade image; below the loading overlay,
// which covers the film while it is being prepared.
inline constexpr int kVideoCanvasOrder = 900;

void registerVideoTemplates(eng::Templates& templates);
