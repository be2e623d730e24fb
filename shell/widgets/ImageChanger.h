#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Sprite.h"

namespace eng {
class Image;
}

// Chooses an image's picture from a list by index.
class ImageChanger final : public eng::Component {
public:
    ENG_COMPONENT(ImageChanger)

    ImageChanger() = default;
    ImageChanger(const ImageChanger& o) : eng::Component(o), imageObj(o.imageObj), sprites(o.sprites) {}

    // The image on this object when unassigned.
    eng::Handle<eng::Image> imageObj;
    std::vector<eng::SpritePtr> sprites;

    // An index outside the list is logged and changes nothing.
    void ChangeSprite(int index);

    void remapReferences(const eng::CloneMap& map) override;
};
