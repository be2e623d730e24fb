#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/image/Texture.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/UiTypes.h"

namespace eng {
class Image;
class Text;
class Object;
}  // namespace eng

// The pieces the code-built templates are put together from.
namespace template_parts {

// A child of that size centred in its parent, moved by position.
eng::Object* element(eng::Object& parent, std::string name, eng::Vec2 size, eng::Vec2 position = {});
// A child that fills its parent.
eng::Object* filling(eng::Object& parent, std::string name);

enum class Touches { PassThrough, Catch };
// An image of one colour on the object; one that catches touches keeps them
// from what lies below.
eng::Image* image(eng::Object& o, eng::Color color, Touches touches);
// A text on the object that lets touches through.
eng::Text* text(eng::Object& o, std::string content, float size, eng::Alignment alignment,
                eng::Color color = eng::Color::white());

// One animated property of the object at path (empty: the animated object itself).
eng::AnimationTrack track(const char* path, eng::AnimatedProperty property, std::vector<eng::Keyframe> keys);

// The pictures the templates draw for themselves are white, so that the image
// showing one tints it.
// Sets one pixel to white at the given opacity, 0 to 1 (clamped).
void putWhite(eng::Texture& texture, int x, int y, float alpha);
// A size x size disc with a soft rim one pixel wide.
eng::TexturePtr disc(int size, std::string name);

}  // namespace template_parts
