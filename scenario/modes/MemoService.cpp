/*
 * Binds the memo service to madeInstance; a new maker does not replace a service already
 * registered.
 */
#include "scenario/modes/MemoService.h"

#include "scenario/modes/MadeInstance.h"

void MemoService::SetMaker(Maker maker) {
    eng::Engine::current().service<InstanceMaker<MemoService>>().make = std::move(maker);
}

MemoService* MemoService::GetInstance() { return madeInstance<MemoService>("memo service"); }
