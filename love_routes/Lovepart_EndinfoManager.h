#pragma once

#include "engine/core/Component.h"
#include "home/ManagerPopups.h"

// The pop-up before the first chapter of a main love episode (its name and
// quick-finish deadline).
class Lovepart_EndinfoManager : public eng::Component, public ManagerPopups {
public:
    ENG_COMPONENT(Lovepart_EndinfoManager)

    static constexpr const char* kTemplate = "Lovepart_Endinfo";
    static constexpr const char* kPrologueRefusal = "ios序章中禁止載入";

    // The pop-up, made hidden under the dialog service's normal layer on
    // first use and kept; nothing (with a log line) during the prologue or
    // when the template is missing.
    static Lovepart_EndinfoManager* instance();
    // The pop-up if it was made; never makes it.
    static Lovepart_EndinfoManager* existing();

    // Shows the pop-up on top. Its episode name, deadline and in-story layout
    // are not built yet.
    void Show(int seriesID, int epID);
    // Hides the pop-up.
    void Close();
    void closeManagerPopups() override { Close(); }
};
