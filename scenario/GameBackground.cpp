#include "scenario/GameBackground.h"

void GameBackground::CustomUpdate() {
    const int n = nowFlashTime;
    if (n <= 0) return;
    if (eng::Image* f = flash.get()) f->color.a = f->color.a * float(n - 1) / float(n);
    nowFlashTime = n - 1;
}

void GameBackground::StartFlash(int time) {
    nowFlashTime = time > 0 ? time : 0;
    // A flash of no frames would stay at full alpha for good; it does not show.
    if (eng::Image* f = flash.get()) f->color.a = time > 0 ? 1.f : 0.f;
}
