/*
 * Hides the page between two optional actions; empty ones are skipped.
 */
#include "home/storyMap_manager.h"

#include "engine/core/Object.h"

void storyMap_manager::Close(Action beforeAction, Action afterAction) {
    if (beforeAction) beforeAction();
    object().setActive(false);
    if (afterAction) afterAction();
}
