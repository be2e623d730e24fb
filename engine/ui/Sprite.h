#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/image/Texture.h"

namespace eng {

// A picture cut from a texture. The sub-rectangle is in texture pixels with x
// from the left and y from the TOP, like the texture's rows.
struct Sprite {
    std::string name;
    TexturePtr texture;
    Rect rect;                  // pixels; an empty rect means the whole texture
    Vec2 pivot{0.5f, 0.5f};     // 0..1 inside rect, from the bottom-left

    Sprite() = default;
    Sprite(std::string n, TexturePtr tex, Rect r = {}, Vec2 p = {0.5f, 0.5f})
        : name(std::move(n)), texture(std::move(tex)), rect(r), pivot(p) {}

    // The sub-rectangle, the whole texture when none was given.
    Rect pixelRect() const {
        if ((rect.w <= 0 || rect.h <= 0) && texture) return {0, 0, float(texture->width), float(texture->height)};
        return rect;
    }
    Vec2 size() const {
        const Rect r = pixelRect();
        return {r.w, r.h};
    }
    // The sub-rectangle in 0..1 texture coordinates, origin at the top-left.
    Rect uv() const {
        if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0, 1, 1};
        const Rect r = pixelRect();
        const float tw = float(texture->width), th = float(texture->height);
        return {r.x / tw, r.y / th, r.w / tw, r.h / th};
    }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace eng
