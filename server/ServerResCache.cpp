/*
 * Looks the cache up in the running engine at each call.
 */
#include "server/ServerResCache.h"

ServerResCache& ServerResCache::instance() { return eng::Engine::current().service<ServerResCache>(); }
