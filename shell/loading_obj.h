#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/SpriteAtlas.h"

namespace eng {
class Image;
}

// On the loading overlay's canvas: takes the overlay's rotating circle and
// horse from the sprite atlas "loading" each time the overlay is shown; a
// missing atlas leaves the template's pictures in place.
class loading_obj final : public eng::Component {
public:
    ENG_COMPONENT(loading_obj)

    static constexpr const char* kAtlas = "loading";

    eng::Handle<eng::Image> horse;
    eng::Handle<eng::Image> rotate_text;

    // Gives target the atlas's sprite of that name; a sprite the atlas lacks
    // keeps the template's picture.
    static void takeSprite(const eng::SpriteAtlas& atlas, const eng::Handle<eng::Image>& target, const char* name);

    void remapReferences(const eng::CloneMap& map) override {
        map.remap(horse);
        map.remap(rotate_text);
    }

protected:
    void onEnable() override;
};
