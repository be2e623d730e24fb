#include "scenario/AnimeADVuse.h"

#include <utility>

#include "engine/core/Log.h"

void AnimeADVuse::awake() {
    const eng::Handle<AnimeADVuse> self(this);
    registerHandler(kAnimeEnd, [self] {
        if (AnimeADVuse* a = self.get()) a->AnimeEnd();
    });
    registerHandler(kPlayEV, [self] {
        if (AnimeADVuse* a = self.get()) a->PlayEV();
    });
    registerHandler(kNextEV, [self] {
        if (AnimeADVuse* a = self.get()) a->NextEV();
    });
    registerHandler(kItemAnimeEnd, [self] {
        if (AnimeADVuse* a = self.get()) a->ItemAnimeEnd();
    });
}

void AnimeADVuse::AnimeEnd() {
    // Taken out before it runs: the callback may set a new one for the next
    // playback, or destroy this object.
    Action run = std::exchange(callback, nullptr);
    if (run) run();
}

void AnimeADVuse::PlayEV() {
    if (aniEVs.empty()) {
        eng::log::warn("AnimeADVuse ", objectName(), ": an animation event found no queued action");
        return;
    }
    // Taken out before it runs, so the action may queue, clear or destroy.
    Action run = std::move(aniEVs.front());
    aniEVs.pop_front();
    if (run) run();
}

void AnimeADVuse::NextEV() {
    eng::log::warn("有動畫經過NextEV，要修正");
    PlayEV();
}

void AnimeADVuse::ItemAnimeEnd() { eng::log::warn("叫了不該被使用的\"ItemAnimeEnd()\"，修正一下"); }
