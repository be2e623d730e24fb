#pragma once

#include "engine/core/Component.h"

// Stand-in for the love-route layer's love gauge, which fills it in (the
// needle's animation and the touch that hides it).
class Lovepart_GaugeManager : public eng::Component {
public:
    ENG_COMPONENT(Lovepart_GaugeManager)

    static constexpr const char* kTemplate = "Lovepart_Gauge";

    // The gauge, made hidden under the dialog service's normal layer on
    // first use and kept; nothing when the template is missing.
    static Lovepart_GaugeManager* instance();

    // Brings the gauge to the front and shows it.
    void Show(int score);
};
