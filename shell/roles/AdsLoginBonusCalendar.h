#pragma once

#include "engine/core/Component.h"

// The content of the ad login-bonus calendar's dialog, which the dialog
// service prepares and shows. The economy layer's component derives from it
// and is added to the dialog's template; a dialog without one shows nothing
// (the service logs).
class AdsLoginBonusCalendar : public eng::Component {
public:
    // Hides the dialog and puts the stamps of the days before nowDay (from 1)
    // and, when showGetAnim, today's stamp on day nowDay's place.
    virtual void preSet(int nowDay, bool showGetAnim) = 0;
    // Shows the dialog with its "got" animation.
    virtual void pop() = 0;
};
