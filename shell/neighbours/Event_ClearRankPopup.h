#pragma once

#include "shell/WindowPopupBase.h"

// Stand-in for the home layer's clear-rank window of the event story map,
// which fills in its content; made from the template "EventClearRankPopup"
// through popUP_manager::LoadPopupByName.
class Event_ClearRankPopup : public WindowPopupBase {
public:
    ENG_COMPONENT(Event_ClearRankPopup)

    static constexpr const char* kTemplate = "EventClearRankPopup";

    void Show() override { WindowPopupBase::Show(); }
};
