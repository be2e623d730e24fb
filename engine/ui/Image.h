#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace eng {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal };
enum class FillOrigin { Left, Right };

// A sprite stretched over the element's rectangle, tinted by color; without a
// sprite a plain rectangle of that colour.
class Image final : public Graphic {
public:
    ENG_COMPONENT(Image)

    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;  // 0..1 of the width, for Filled
    // Shrinks the drawn picture to the sprite's proportions, towards the pivot.
    bool preserveAspect = false;
    // Above 0, a touch hits the image only where the sprite's alpha there is
    // at least this much (0..1); a touch on a more transparent part goes on
    // to what lies beneath. Without a sprite every point hits.
    float alphaHitTestMinimumThreshold = 0;

    // Resizes the element to the sprite's pixel size.
    void setNativeSize();

    void describe(DrawItem& item) const override;
    bool raycastLocationValid(Vec2 screenPoint, const ElementFrame& frame) const override;
};

}  // namespace eng
