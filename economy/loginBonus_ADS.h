#pragma once

#include "engine/core/Component.h"
#include "shell/roles/AdsLoginBonusCalendar.h"
#include "engine/core/Handle.h"

namespace eng {
class FrameAnimation;
class Object;
}  // namespace eng

// The ad login-bonus calendar on its dialog: a row of day stamps and the
// "got" stamp of today. It ends through its stock dialog's OK press.
class loginBonus_ADS final : public AdsLoginBonusCalendar {
public:
    ENG_COMPONENT(loginBonus_ADS)

    static constexpr const char* kGotClip = "got";

    loginBonus_ADS() = default;
    loginBonus_ADS(const loginBonus_ADS& o)
        : AdsLoginBonusCalendar(o), stampRow(o.stampRow), gotStamp(o.gotStamp), gotAnimation(o.gotAnimation) {}

    // One child per day, day 1 first.
    eng::Handle<eng::Object> stampRow;
    // Today's stamp; a sibling of the row, moved onto the day's place.
    eng::Handle<eng::Object> gotStamp;
    // Plays kGotClip when the calendar is shown.
    eng::Handle<eng::FrameAnimation> gotAnimation;

    // Hides the dialog; shows the stamps of the days before nowDay (counted
    // from 1) and, when showGetAnim, today's stamp on day nowDay's place. A
    // day the row does not have is logged and gets no stamp.
    void preSet(int nowDay, bool showGetAnim) override;
    // Shows the dialog and plays the "got" animation.
    void pop() override;

    void remapReferences(const eng::CloneMap& map) override;
};
