/*
 * Provides the home ticket draw's manager, made on demand by GetInstance but only looked up by
 * instance; Appear keeps the two callbacks, replacing earlier ones, and logs a warning.
 */
#include "economy/TicketGachaManagerInMyPage.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

TicketGachaManagerInMyPage* TicketGachaManagerInMyPage::GetInstance() {
    return eng::singleton<TicketGachaManagerInMyPage>("TicketGachaManagerInMyPage");
}

TicketGachaManagerInMyPage* TicketGachaManagerInMyPage::instance() {
    return eng::existingSingleton<TicketGachaManagerInMyPage>();
}

void TicketGachaManagerInMyPage::Appear(Action ok, Action cancel) {
    okCallback = std::move(ok);
    cancelCallback = std::move(cancel);
    eng::log::warn("home ticket draw: the draw is not available yet");
}
