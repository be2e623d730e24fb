/*
 * Converts between the reference screen, whose y runs up, and output pixels, whose y runs down.
 * fit picks one scale and a centred content rectangle, and the conversions use both, so they hold
 * for the output size last fitted. An output with no area gives scale 0 and empty content.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiTypes.h"

namespace eng {

PixelRect PixelRect::intersect(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Rectangles that do not meet give size 0 rather than a negative one: x 0 to 10 against 20 to
    // 30 gives x0 20, x1 10, w 0.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Letterbox Letterbox::fit(int outputWidth, int outputHeight) {
    Letterbox l;
    l.outputWidth = std::max(0, outputWidth);
    l.outputHeight = std::max(0, outputHeight);
    if (l.outputWidth == 0 || l.outputHeight == 0) {
        l.scale = 0;
        return l;
    }
    l.scale = std::min(float(l.outputWidth) / kReferenceWidth, float(l.outputHeight) / kReferenceHeight);
    // The content is a whole number of pixels, centred; an odd spare pixel goes to the right or bottom bar.
    const int w = std::min(l.outputWidth, int(std::lround(kReferenceWidth * l.scale)));
    const int h = std::min(l.outputHeight, int(std::lround(kReferenceHeight * l.scale)));
    l.content = {(l.outputWidth - w) / 2, (l.outputHeight - h) / 2, w, h};
    return l;
}

Vec2 Letterbox::toOutput(Vec2 r) const {
    return {float(content.x) + r.x * scale, float(content.y) + (kReferenceHeight - r.y) * scale};
}

Vec2 Letterbox::toReference(Vec2 o) const {
    // Scale 0 would divide by zero, so the origin is returned.
    if (scale <= 0) return {};
    return {(o.x - float(content.x)) / scale, kReferenceHeight - (o.y - float(content.y)) / scale};
}

PixelRect Letterbox::toOutputPixels(const Rect& r) const {
    const Vec2 tl = toOutput({r.x, r.y + r.h});
    const Vec2 br = toOutput({r.x + r.w, r.y});
    // Edges are rounded, not the size, so rectangles sharing an edge still meet.
    const int x0 = int(std::lround(tl.x)), y0 = int(std::lround(tl.y));
    const int x1 = int(std::lround(br.x)), y1 = int(std::lround(br.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace eng
