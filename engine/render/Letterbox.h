#pragma once

#include "engine/core/Math.h"

namespace eng {

// A rectangle of whole output pixels, x and y from the top-left corner.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    PixelRect intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

// Fits the fixed portrait reference screen into an output of any size, keeping
// its shape: the spare room becomes bars on two sides. Output pixels count from
// the top-left corner with y down; reference pixels from the bottom-left with y up.
struct Letterbox {
    int outputWidth = 0;
    int outputHeight = 0;
    float scale = 1;       // output pixels per reference pixel
    PixelRect content;     // where the reference screen lies in the output

    static Letterbox fit(int outputWidth, int outputHeight);

    Vec2 toOutput(Vec2 reference) const;
    Vec2 toReference(Vec2 output) const;
    // A reference rectangle in output pixels, edges rounded to whole pixels.
    PixelRect toOutputPixels(const Rect& reference) const;
};

}  // namespace eng
