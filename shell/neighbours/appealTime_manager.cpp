/*
 * Shows and hides the appeal-time page between two optional actions. Opening also records it as
 * the current page, together with the header found among its children.
 */
#include "shell/neighbours/appealTime_manager.h"

#include "engine/core/Object.h"
#include "shell/PageManager.h"
#include "shell/header_controller.h"
#include "shell/neighbours/NeighbourPages.h"

void appealTime_manager::Open(Action beforeAction, Action afterAction) {
    if (beforeAction) beforeAction();
    neighbour_pages::showOnTop(object());
    PageManager::SetPage(PageManager::NowPage::AppealTime, object().getComponentInChildren<header_controller>(true));
    if (afterAction) afterAction();
    // The overlay ends last, so the after action has finished before it goes.
    neighbour_pages::endOverlay();
}

void appealTime_manager::Close(Action beforeAction, Action afterAction) {
    if (beforeAction) beforeAction();
    object().setActive(false);
    if (afterAction) afterAction();
}
