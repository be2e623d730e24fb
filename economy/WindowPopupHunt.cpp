/*
 * Forwards opening to WindowPopupBase, and closing only while active.
 */
#include "economy/WindowPopupHunt.h"

void WindowPopupHunt::Show() { WindowPopupBase::Show(); }

void WindowPopupHunt::Close() {
    if (isActive()) WindowPopupBase::Close();
}
