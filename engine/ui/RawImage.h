#pragma once

#include "engine/image/Texture.h"
#include "engine/ui/Graphic.h"

namespace eng {

// A whole texture (or the part uvRect selects) over the element's rectangle.
class RawImage final : public Graphic {
public:
    ENG_COMPONENT(RawImage)

    TexturePtr texture;
    // In 0..1 texture coordinates, origin at the top-left.
    Rect uvRect{0, 0, 1, 1};

    void describe(DrawItem& item) const override;
};

}  // namespace eng
