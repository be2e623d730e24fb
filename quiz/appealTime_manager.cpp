/*
 * Shows and hides the quiz page, running the caller's actions before and after the change.
 */
#include "quiz/appealTime_manager.h"

#include "engine/core/Object.h"
#include "shell/PageManager.h"
#include "shell/header_controller.h"
#include "home/KeptPages.h"

void appealTime_manager::Open(Action beforeAction, Action afterAction) {
    // Either action may be empty and is then skipped. This one runs while the page is still in its
    // old state.
    if (beforeAction) beforeAction();
    home_pages::showOnTop(object());
    PageManager::SetPage(PageManager::NowPage::AppealTime, object().getComponentInChildren<header_controller>(true));
    if (afterAction) afterAction();
    home_pages::endOverlay();
}

void appealTime_manager::Close(Action beforeAction, Action afterAction) {
    if (beforeAction) beforeAction();
    object().setActive(false);
    if (afterAction) afterAction();
}
