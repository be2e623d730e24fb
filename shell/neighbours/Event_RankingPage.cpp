/*
 * Shows the page on top between two optional actions; an empty one is skipped.
 */
#include "shell/neighbours/Event_RankingPage.h"

#include "shell/neighbours/NeighbourPages.h"

void Event_RankingPage::Open(Action beforeAction, Action afterAction) {
    if (beforeAction) beforeAction();
    neighbour_pages::showOnTop(object());
    if (afterAction) afterAction();
}
