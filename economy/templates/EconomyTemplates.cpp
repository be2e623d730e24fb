/*
 * Adds the economy's content to five login-bonus dialogs and registers the hunt window and the
 * charm-point gate. The content functions receive a dialog's root object and find its parts by
 * name, so the names used here must match those in the dialog templates. Plain contents need one
 * component, while the calendar and the double question also wire up child objects.
 */
#include "economy/templates/EconomyTemplates.h"

#include "economy/LoginBonus_doubleASK.h"
#include "economy/WindowPopupHunt.h"
#include "economy/loginBonus_ADS.h"
#include "economy/loginBonus_ADSASK.h"
#include "economy/loginBonus__NextGet.h"
#include "economy/loginBonus_nowGet.h"
#include "economy/templates/MotedoMissionTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/FrameAnimation.h"
#include "shell/templates/DialogTemplates.h"

namespace {

using eng::Object;

// The stamp lands by shrinking from 2.2 times its size to its normal size within 0.3 seconds. Both
// axes use the same keys, so it keeps its proportions.
eng::AnimationClip gotClip() {
    eng::AnimationClip clip;
    clip.name = loginBonus_ADS::kGotClip;
    clip.length = 0.3f;
    clip.tracks.push_back({"", eng::AnimatedProperty::ScaleX, {{0, 2.2f}, {0.3f, 1}}, {}});
    clip.tracks.push_back({"", eng::AnimatedProperty::ScaleY, {{0, 2.2f}, {0.3f, 1}}, {}});
    return clip;
}

// The calendar on the dialog's stamp row ("stamps") and today's stamp ("got").
void addCalendar(Object& dialog) {
    auto* calendar = dialog.addComponent<loginBonus_ADS>();
    calendar->stampRow = dialog.findDescendant("stamps");
    // A dialog without "got" still receives its calendar, with gotStamp and gotAnimation left
    // unset by this function.
    if (Object* got = dialog.findDescendant("got")) {
        auto* anim = got->addComponent<eng::FrameAnimation>();
        anim->addClip(gotClip());
        calendar->gotStamp = got;
        calendar->gotAnimation = anim;
    }
}

// The question's buttons claim instead of only closing: "YES" watches the ad,
// "NO" and the close button (its back-key entry, fourth in the panel) claim single.
void addDoubleAsk(Object& dialog) {
    auto* question = dialog.addComponent<LoginBonus_doubleASK>();
    const eng::Handle<LoginBonus_doubleASK> handle(question);
    // Replaces a button's click action with pressBTN(type), where 0 is yes and 1 is no or close. A
    // missing button is logged and the remaining ones are still bound.
    auto rebind = [&](Object* o, int type) {
        auto* button = o ? o->getComponent<eng::Button>() : nullptr;
        if (!button) {
            eng::log::warn("double login bonus question: a button is missing");
            return;
        }
        // The listeners already on the button must go first, or a click would run them as well as
        // the claim.
        button->onClick.removeAll();
        button->onClick.add([handle, type] {
            if (LoginBonus_doubleASK* q = handle.get()) q->pressBTN(type);
        });
    };
    Object* answers = dialog.findDescendant("YES_NO");
    rebind(answers ? answers->findChild("YES") : nullptr, 0);
    rebind(answers ? answers->findChild("NO") : nullptr, 1);
    Object* panel = dialog.findChild("total_root");
    Object* close = panel ? panel->findChild("Close") : nullptr;
    rebind(close, 1);
    // Sibling indexes count from 0, so 3 is the fourth place. It exists only with at least four
    // children; a smaller panel keeps its order.
    if (close && panel->childCount() > 3) close->setSiblingIndex(3);
}

// Gives each single-component content the same plain function signature, so that the table below
// can hold them beside addDoubleAsk and addCalendar.
template <class Content>
void add(Object& dialog) {
    dialog.addComponent<Content>();
}

}  // namespace

void registerEconomyTemplates(eng::Templates& templates) {
    const struct {
        const char* name;
        void (*content)(Object&);
    } contents[] = {
        {"loginBonusNowDay_popUp", &add<loginBonus_nowGet>},
        {"loginBonusNextDay_popUp", &add<loginBonus__NextGet>},
        {"loginBonusDoubleASK_popUp", &addDoubleAsk},
        {"loginBonus_ADSASK_popup", &add<loginBonus_ADSASK>},
        {"loginBonus_ADS_popup", &addCalendar},
    };
    for (const auto& c : contents) {
        // A name that can't be decorated is logged and skipped, and the other dialogs still get
        // their content.
        if (!templates.decorate(c.name, c.content))
            eng::log::error("economy templates: no dialog template ", c.name, " to add its content to");
    }
    templates.add(WindowPopupHunt::kTemplate, [](Object& parent) {
        return buildFeatureWindow(parent, WindowPopupHunt::kTemplate, "狩獵活動", "活動內容準備中",
                                  [](Object& root) { return root.addComponent<WindowPopupHunt>(); });
    });
    registerMotedoMissionTemplate(templates);
}
