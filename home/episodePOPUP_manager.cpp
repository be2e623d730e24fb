#include "home/episodePOPUP_manager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

episodePOPUP_manager* episodePOPUP_manager::GetInstance() {
    return eng::singleton<episodePOPUP_manager>("episodePOPUP_manager");
}

episodePOPUP_manager* episodePOPUP_manager::instance() { return eng::existingSingleton<episodePOPUP_manager>(); }

void episodePOPUP_manager::closePOPUP() {
    if (eng::Object* popUp = episodePOPUP.get()) popUp->setActive(false);
}

void episodePOPUP_manager::popUP(int season, int episode) {
    eng::log::warn("episode pop-up: not available yet (season ", season, ", episode ", episode, ")");
}
