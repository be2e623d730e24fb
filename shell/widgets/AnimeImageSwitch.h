/*
 * Holds two sprites, the handle of the image that shows them, and the event names under which
 * awake registers the two switches.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Sprite.h"

namespace eng {
class Image;
}

// Switches an image between two pictures on animation events.
class AnimeImageSwitch final : public eng::Component {
public:
    ENG_COMPONENT(AnimeImageSwitch)

    static constexpr const char* kSwitchImg1 = "SwitchImg1";
    static constexpr const char* kSwitchImg2 = "SwitchImg2";

    AnimeImageSwitch() = default;
    // The copied handle still names the source's image; remapReferences is where a clone map can
    // redirect it.
    AnimeImageSwitch(const AnimeImageSwitch& o) : eng::Component(o), img1(o.img1), img2(o.img2), imgObj(o.imgObj) {}

    eng::SpritePtr img1;
    eng::SpritePtr img2;
    eng::Handle<eng::Image> imgObj;

    void SwitchImg1();
    void SwitchImg2();

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void awake() override;
};
