#pragma once

#include "scenario/roles/LoveGauge.h"

// The love gauge. The needle's animation and the touch that hides it are not
// built yet.
class Lovepart_GaugeManager : public LoveGauge {
public:
    ENG_COMPONENT(Lovepart_GaugeManager)

    static constexpr const char* kTemplate = "Lovepart_Gauge";

    // The gauge, made hidden under the dialog service's normal layer on
    // first use and kept; nothing when the template is missing.
    static Lovepart_GaugeManager* instance();
    // The gauge if it was made; never makes it.
    static Lovepart_GaugeManager* existing();

    // Brings the gauge to the front and shows it.
    void Show(int score) override;
};
