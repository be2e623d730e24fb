/*
 * Prepares and shows the ad login-bonus calendar. preSet sets the stamps while the dialog is
 * hidden, and pop then shows it and plays the clip, so preSet must come first.
 */
#include "economy/loginBonus_ADS.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/FrameAnimation.h"
#include "shell/popUP_setting.h"

void loginBonus_ADS::preSet(int nowDay, bool showGetAnim) {
    object().setActive(false);
    eng::Object* row = stampRow.get();
    eng::Object* got = gotStamp.get();
    const int days = row ? int(row->childCount()) : 0;
    const bool dayExists = nowDay >= 1 && nowDay <= days;
    if (!dayExists) eng::log::warn("ad login bonus: day ", nowDay, " is not on the calendar of ", days, " days");
    // For day 3 of 7, children 0 and 1 are shown and the rest hidden; for day 8 of 7 all seven are
    // shown.
    for (int i = 0; i < days; ++i) row->child(size_t(i))->setActive(i < nowDay - 1);
    if (!got) return;
    got->setActive(showGetAnim && dayExists);
    // An existing day also proves that the row exists, as days is 0 without one.
    if (dayExists) {
        const eng::Object* place = row->child(size_t(nowDay - 1));
        got->setLocalPosition(row->localPosition() + place->localPosition());
    }
}

void loginBonus_ADS::pop() {
    if (auto* s = getComponent<popUP_setting>())
        s->showOnly();
    else
        object().setActive(true);
    // Checked after the dialog is shown, because a stamp under a hidden dialog is not active in
    // the hierarchy.
    eng::Object* got = gotStamp.get();
    // A stamp without its clip has logged it and shows the stamp standing still.
    if (eng::FrameAnimation* anim = gotAnimation.get(); anim && got && got->activeInHierarchy())
        (void)anim->play(kGotClip);
}

void loginBonus_ADS::remapReferences(const eng::CloneMap& map) {
    map.remap(stampRow);
    map.remap(gotStamp);
    map.remap(gotAnimation);
}
