/*
 * Toggles the pop-up between its show and hide clips and keeps its time text current. A press and
 * the timeout in update both go through timePOP, which restarts the count and flips pop_type. The
 * text is rewritten every frame, whether the pop-up is shown or hidden.
 */
#include "shell/header_timeDialog.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Text.h"
#include "server/fake_player.h"

void header_timeDialog::timePOP() {
    count = 0;
    eng::Object* popUp = timePOPUP_obj.get();
    eng::Object* shown = popUp && popUp->childCount() > 0 ? popUp->child(0) : nullptr;
    auto* animation = shown ? shown->getComponent<eng::FrameAnimation>() : nullptr;
    if (animation) {
        // A missing clip has logged itself; the pop-up then stays as it is.
        (void)animation->play(pop_type ? kHideClip : kShowClip);
    } else {
        eng::log::error("header: the time pop-up has no animation");
    }
    // Flipped even when no clip could play, so the next call asks for the other one.
    pop_type = !pop_type;
}

void header_timeDialog::update() {
    if (pop_type) {
        count += float(engine().time().deltaTime);
        if (count >= kShownSeconds) timePOP();
    }
    fake_player* facade = fake_player::instanse();
    eng::Text* text = time.get();
    if (!facade || !text) return;
    // Rounded up, so a started minute counts in full: 74.2 becomes 75 and reads "1:15". Zero or
    // less reads "0:00".
    const double minutes = std::ceil(facade->getNextRecoverTime());
    const long m = minutes > 0 ? long(minutes) : 0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld", m / 60, m % 60);
    text->text = buffer;
}

void header_timeDialog::remapReferences(const eng::CloneMap& map) {
    map.remap(timePOPUP_obj);
    map.remap(time);
}
