/*
 * Keeps the maker in the running engine, so SetMaker must precede the first GetInstance that has
 * to make one.
 */
#include "scenario/modes/AchievementManager.h"

#include "scenario/modes/MadeInstance.h"

void AchievementManager::SetMaker(Maker maker) {
    eng::Engine::current().service<InstanceMaker<AchievementManager>>().make = std::move(maker);
}

AchievementManager* AchievementManager::GetInstance() { return madeInstance<AchievementManager>("AchievementManager"); }
