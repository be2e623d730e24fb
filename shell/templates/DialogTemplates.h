#pragma once

namespace eng {
class Templates;
}

// The UI templates of the dialog service: its two layers, every stock
// dialog, the gift row, the placed service of the first scene (with the name
// dialog) and the hunt-event window. They are built in code at the 720 x 1280
// reference size; buttons and texts carry plain object names ("OK", "YES",
// "NO", "Close", "Title", "Content") so that scripts can find them.

// The normal dialog layer draws above the pages but below the fade image, so
// a page made under it fades in like any other; the top-most layer lies in
// the top-most draw layer, above the loading overlay.
inline constexpr int kDialogCanvasOrder = 100;

// The first scene's dialog service, with both layers and the name dialog.
inline constexpr const char* kPlacedDialogServiceTemplate = "popUP_manager";
inline constexpr const char* kNameDialogTemplate = "name_popUp";

void registerDialogTemplates(eng::Templates& templates);
