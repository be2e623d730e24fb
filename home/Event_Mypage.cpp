/*
 * Records the Event page state before showing the page, then starts the fade-in and ends the
 * loading overlay last, the one that MyPageMode::BtnGoEventMypage raises before asking for this
 * page.
 */
#include "home/Event_Mypage.h"

#include "engine/core/Object.h"
#include "shell/PageManager.h"
#include "shell/fade_controller.h"
#include "home/KeptPages.h"

void Event_Mypage::Open(Action beforeAction, Action afterAction) {
    if (beforeAction) beforeAction();
    PageManager::pageState() = PageManager::PageState::Event;
    home_pages::showOnTop(object());
    if (afterAction) afterAction();
    fade_controller::Start_FadeInCommon();
    home_pages::endOverlay();
}

void Event_Mypage::Close(Action beforeAction, Action afterAction) {
    if (beforeAction) beforeAction();
    object().setActive(false);
    if (afterAction) afterAction();
}
