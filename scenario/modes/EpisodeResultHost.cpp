/*
 * Keeps the host's maker in the current engine; madeInstance runs it only while no host is
 * registered.
 */
#include "scenario/modes/EpisodeResultHost.h"

#include "scenario/modes/MadeInstance.h"

void EpisodeResultHost::SetMaker(Maker maker) {
    eng::Engine::current().service<InstanceMaker<EpisodeResultHost>>().make = std::move(maker);
}

EpisodeResultHost* EpisodeResultHost::GetInstance() { return madeInstance<EpisodeResultHost>("episode result host"); }
