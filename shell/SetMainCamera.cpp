/*
 * Gives the canvas on its own object a fixed sorting order at start, or logs an error and changes
 * nothing when there is no canvas.
 */
#include "shell/SetMainCamera.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "shell/templates/DialogTemplates.h"

// Lowering kDialogCanvasOrder to 50 or less stops the build here.
static_assert(SetMainCamera::kDontBlockSortingOrder > 0 && SetMainCamera::kDontBlockSortingOrder < kDialogCanvasOrder,
              "the sorting layer lies above the pages and below the dialogs");

void SetMainCamera::start() {
    auto* canvas = getComponent<eng::Canvas>();
    if (!canvas) {
        eng::log::error("SetMainCamera: ", objectName(), " has no canvas");
        return;
    }
    canvas->overrideSorting = true;
    canvas->sortingOrder = kDontBlockSortingOrder;
}
