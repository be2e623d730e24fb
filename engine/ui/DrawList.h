#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/image/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace eng {

class Engine;
class Object;

enum class DrawKind { Image, RawImage, Text };

// One thing to draw, fully resolved: the renderer draws the items in order
// and decides nothing. A particle is an Image item.
struct DrawItem {
    DrawKind kind = DrawKind::Image;
    Handle<Object> object;  // the element, for debugging and picking

    // The quad: rect in the element's own space, world to reference pixels.
    // For an image, rect is already cut by fill and preserveAspect.
    Affine world;
    Rect rect;
    // After the selectable tint and every group alpha above.
    Color color;

    // Images: texture may be null (a plain coloured quad). uv is the part of
    // the texture mapped onto rect, in 0..1 from the top-left: the quad's
    // top-left corner shows (uv.x, uv.y).
    TexturePtr texture;
    SpritePtr sprite;
    Rect uv{0, 0, 1, 1};
    ImageType imageType = ImageType::Simple;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;

    // Texts.
    std::string text;
    TextSettings textSettings;

    // Every mask above, outermost first; draw only inside all of them.
    std::vector<ClipRect> clips;

    OverlayLayer overlayLayer = OverlayLayer::Normal;
    int sortingOrder = 0;
};

// Runs the layout, then lists everything to draw this frame, bottom first.
std::vector<DrawItem> collectDrawList(Engine& engine);

}  // namespace eng
