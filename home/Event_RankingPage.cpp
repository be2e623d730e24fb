/*
 * Raises the page above its siblings between the two optional actions.
 */
#include "home/Event_RankingPage.h"

#include "home/KeptPages.h"

void Event_RankingPage::Open(Action beforeAction, Action afterAction) {
    if (beforeAction) beforeAction();
    home_pages::showOnTop(object());
    if (afterAction) afterAction();
}
