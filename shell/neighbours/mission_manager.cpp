/*
 * Hands out the mission service, either made on demand or only looked up; opening the missions
 * just logs a warning.
 */
#include "shell/neighbours/mission_manager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

mission_manager* mission_manager::GetInstance() { return eng::singleton<mission_manager>("mission_manager"); }

mission_manager* mission_manager::instance() { return eng::existingSingleton<mission_manager>(); }

void mission_manager::OpenMissionPOPUP() { eng::log::warn("missions: not available yet"); }
