#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Image::setNativeSize() {
    if (!sprite) return;
    if (auto* rt = rectTransform()) rt->setSize(sprite->size());
}

void Image::describe(DrawItem& item) const {
    item.kind = DrawKind::Image;
    item.sprite = sprite;
    item.texture = sprite ? sprite->texture : nullptr;
    item.uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
    item.imageType = type;
    item.fillOrigin = fillOrigin;
    item.fillAmount = type == ImageType::Filled ? clamp01(fillAmount) : 1.f;
    Rect r = item.rect;
    if (preserveAspect && sprite) {
        const Vec2 s = sprite->size();
        if (s.x > 0 && s.y > 0 && r.w > 0 && r.h > 0) {
            const float want = s.x / s.y;
            // The rectangle's own pivot sits at (0, 0) of its space.
            const float px = r.w != 0 ? -r.x / r.w : 0.5f, py = r.h != 0 ? -r.y / r.h : 0.5f;
            if (r.w / r.h > want) {
                const float w = r.h * want;
                r.x += (r.w - w) * px;
                r.w = w;
            } else {
                const float h = r.w / want;
                r.y += (r.h - h) * py;
                r.h = h;
            }
        }
    }
    if (type == ImageType::Filled) {
        const float f = item.fillAmount;
        const float cut = r.w * (1 - f);
        const float uvCut = item.uv.w * (1 - f);
        if (fillOrigin == FillOrigin::Right) {
            r.x += cut;
            item.uv.x += uvCut;
        }
        r.w -= cut;
        item.uv.w -= uvCut;
    }
    item.rect = r;
}

bool Image::raycastLocationValid(Vec2 screenPoint, const ElementFrame& frame) const {
    if (alphaHitTestMinimumThreshold <= 0 || !sprite || !sprite->texture || !sprite->texture->valid()) return true;
    Affine toLocal;
    if (!frame.world.invert(toLocal)) return false;
    // The picture as it is drawn: cut by fill and aspect like the draw item.
    DrawItem item;
    item.rect = frame.rect;
    describe(item);
    const Rect& r = item.rect;
    const Vec2 local = toLocal.apply(screenPoint);
    if (r.w <= 0 || r.h <= 0 || !r.contains(local)) return false;
    // Texture rows run from the top, the element's y upwards.
    const float u = item.uv.x + (local.x - r.x) / r.w * item.uv.w;
    const float v = item.uv.y + (1 - (local.y - r.y) / r.h) * item.uv.h;
    const Texture& t = *sprite->texture;
    const int px = std::min(t.width - 1, std::max(0, int(u * float(t.width))));
    const int py = std::min(t.height - 1, std::max(0, int(v * float(t.height))));
    return t.pixel(px, py).a >= alphaHitTestMinimumThreshold;
}

}  // namespace eng
