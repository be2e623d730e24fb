#pragma once

#include <functional>

namespace eng {
class Object;
class Templates;
}  // namespace eng
class WindowPopupBase;

// The UI templates of the dialog service: its two layers, every stock
// dialog, the gift row and the placed service of the first scene (with the
// name dialog). They are built in code at the 720 x 1280 reference size;
// buttons and texts carry plain object names ("OK", "YES", "NO", "Close",
// "Title", "Content") so that scripts can find them.

// The normal dialog layer draws above the pages but below the fade image, so
// a page made under it fades in like any other; the top-most layer lies in
// the top-most draw layer, above the loading overlay.
inline constexpr int kDialogCanvasOrder = 100;

// The first scene's dialog service, with both layers and the name dialog.
inline constexpr const char* kPlacedDialogServiceTemplate = "popUP_manager";
inline constexpr const char* kNameDialogTemplate = "name_popUp";
// The story-change debug dialog's confirm, a named handler of its content.
inline constexpr const char* kChangeStoryConfirm = "checkFile";

void registerDialogTemplates(eng::Templates& templates);

// The shape of a feature window (the dialog look, without the stock dialog
// component): a shaded panel with a title, a text and a close button
// that runs the window's BtnClose. addWindow puts the window's component on
// the root and returns it. Hidden, like every dialog.
eng::Object* buildFeatureWindow(eng::Object& parent, const char* name, const char* title, const char* text,
                                const std::function<WindowPopupBase*(eng::Object& root)>& addWindow);
