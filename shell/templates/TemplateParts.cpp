/*
 * Small building blocks shared by the template builders: objects with a rectangle, images, texts,
 * animation tracks and generated white textures. The object helpers create a child under the given
 * parent and return it; image() and text() add a component to an object that already exists.
 * Textures are white with varying alpha, which leaves the colour to the image that shows them.
 */
#include "shell/templates/TemplateParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace template_parts {

eng::Object* element(eng::Object& parent, std::string name, eng::Vec2 size, eng::Vec2 position) {
    eng::Object* o = eng::Object::create(std::move(name), &parent);
    auto* rt = o->addComponent<eng::RectTransform>();
    rt->sizeDelta = size;
    rt->setAnchoredPosition(position);
    return o;
}

eng::Object* filling(eng::Object& parent, std::string name) {
    eng::Object* o = eng::Object::create(std::move(name), &parent);
    o->addComponent<eng::RectTransform>()->stretchToFill();
    return o;
}

eng::Image* image(eng::Object& o, eng::Color color, Touches touches) {
    auto* img = o.addComponent<eng::Image>();
    img->color = color;
    img->raycastTarget = touches == Touches::Catch;
    return img;
}

eng::Text* text(eng::Object& o, std::string content, float size, eng::Alignment alignment, eng::Color color) {
    auto* t = o.addComponent<eng::Text>();
    t->text = std::move(content);
    t->fontSize = size;
    t->alignment = alignment;
    t->color = color;
    // Texts let touches through, so a label on a button does not take the tap meant for it.
    t->raycastTarget = false;
    return t;
}

eng::AnimationTrack track(const char* path, eng::AnimatedProperty property, std::vector<eng::Keyframe> keys) {
    eng::AnimationTrack t;
    t.path = path;
    t.property = property;
    t.keys = std::move(keys);
    return t;
}

void putWhite(eng::Texture& texture, int x, int y, float alpha) {
    // Pixels are four bytes each, stored row by row. The index is not checked, so x and y must lie
    // inside the texture.
    uint8_t* p = &texture.pixels[(size_t(y) * size_t(texture.width) + size_t(x)) * 4];
    p[0] = p[1] = p[2] = 255;
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 128.
    p[3] = uint8_t(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f);
}

eng::TexturePtr disc(int size, std::string name) {
    auto t = std::make_shared<eng::Texture>(size, size, std::move(name));
    const float c = float(size - 1) / 2.f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) - c, dy = float(y) - c;
            // putWhite clamps, so the plain distance to the rim can be passed. For size 64 the
            // value is 31 - r: opaque up to r = 30, half at 30.5, clear from 31 on.
            putWhite(*t, x, y, float(size) / 2.f - 1 - std::sqrt(dx * dx + dy * dy));
        }
    }
    return t;
}

}  // namespace template_parts
