#pragma once

namespace eng {
class Templates;
}

// The UI template of the download page ("downLoad_Page"), built in code at
// the 720 x 1280 reference size. Its parts carry plain object names
// ("bar", "now_total", "percent") so that scripts can find them.

// Above the title screen, below the dialogs (the size prompt and the failure
// dialogs must show over it) and the loading overlay.
inline constexpr int kDownloadPageCanvasOrder = 50;

void registerDownloadTemplates(eng::Templates& templates);
