/*
 * Registers two named handlers in awake, each of which puts one of the two sprites on the
 * referenced image.
 */
#include "shell/widgets/AnimeImageSwitch.h"

#include "engine/core/Object.h"
#include "engine//ui/Image.h"

void AnimeImageSwitch::awake() {
    // The handlers hold a handle instead of this, so they do nothing once the component is gone.
    const eng::Handle<AnimeImageSwitch> self(this);
    registerHandler(kSwitchImg1, [self] {
        if (AnimeImageSwitch* s = self.get()) s->SwitchImg1();
    });
    registerHandler(kSwitchImg2, [self] {
        if (AnimeImageSwitch* s = self.get()) s->SwitchImg2();
    });
}

void AnimeImageSwitch::SwitchImg1() {
    if (eng::Image* image = imgObj.get()) image->sprite = img1;
}

void AnimeImageSwitch::SwitchImg2() {
    if (eng::Image* image = imgObj.get()) image->sprite = img2;
}

void AnimeImageSwitch::remapReferences(const eng::CloneMap& map) { map.remap(imgObj); }
