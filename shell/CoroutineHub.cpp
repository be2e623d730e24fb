/*
 * Offers one access that makes the hub and one that may give null, and counts destruction of
 * component or object as not running.
 */
#include "shell/CoroutineHub.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

CoroutineHub* CoroutineHub::GetInstance() { return eng::singleton<CoroutineHub>("CoroutineHub"); }

CoroutineHub* CoroutineHub::instance() { return eng::existingSingleton<CoroutineHub>(); }

bool CoroutineHub::IsRunning() const { return enabled() && !isBeingDestroyed() && !object().isBeingDestroyed(); }
