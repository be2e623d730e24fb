/*
 * Hands out the single ticket window object; a request to appear only logs its mode as a warning.
 */
#include "shell/neighbours/TicketManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

TicketManager* TicketManager::instance() { return eng::singleton<TicketManager>("TicketManager"); }

void TicketManager::Appear(int mode, std::function<void()>, std::function<void()>) {
    eng::log::warn("story tickets: not available yet (mode ", mode, ")");
}
