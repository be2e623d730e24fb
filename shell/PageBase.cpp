/*
 * Leaves opening and closing empty for derived pages, so an action passed to the base versions is
 * never called.
 */
#include "shell/PageBase.h"

#include "engine/core/Object.h"
#include "shell/AudioManager.h"

void PageBase::Open(Action, Action) {}

void PageBase::Close(Action, Action) {}

bool PageBase::isActive() const { return object().activeSelf(); }

void PageBase::BtnSE_OK() { AudioManager::PlaySE_FromResources("se_01"); }

void PageBase::BtnSE_Cancel() { AudioManager::PlaySE_FromResources("se_02"); }
