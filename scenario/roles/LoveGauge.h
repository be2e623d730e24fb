#pragma once

#include "engine/core/Component.h"

// The love gauge that the story page shows at the start of a love episode and
// hides when it resets. The love-route layer's gauge derives from it; the app
// installs the way to reach it (eng::installRole), which makes it on first
// use and gives nothing when it cannot be made. Without one the story page
// shows no gauge.
class LoveGauge : public eng::Component {
public:
    // Brings the gauge to the front and shows it at the score.
    virtual void Show(int score) = 0;
};
