/*
 * Hands its texture and the chosen part to the draw item.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/DrawList.h"

namespace eng {

void RawImage::describe(DrawItem& item) const {
    item.kind = DrawKind::RawImage;
    item.texture = texture;
    item.uv = uvRect;
}

}  // namespace eng
