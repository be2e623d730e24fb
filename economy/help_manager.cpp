/*
 * Answers requests for the help pages with a log line, and hides those page objects that exist.
 */
#include "economy/help_manager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "shell/loading_manager.h"

help_manager* help_manager::GetInstance() { return eng::singleton<help_manager>("help_manager"); }

help_manager* help_manager::instance() { return eng::existingSingleton<help_manager>(); }

void help_manager::closeHelpALL() {
    // A part not made yet gives null and is skipped, so this can be called at any time.
    for (const auto* part : {&help_page, &help_contact, &help_userCenter, &help_accountLink, &help_giftCode}) {
        if (eng::Object* o = part->get()) o->setActive(false);
    }
}

void help_manager::showHelp() {
    eng::log::warn("help page: not available yet");
    // Looked up without creating one: no manager means no overlay to end.
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
}

void help_manager::showHelp_userCenter() { eng::log::warn("help page: the user centre is not available yet"); }
