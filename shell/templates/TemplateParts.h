#pragma once

#include <string>

#include "engine/image/Texture.h"

// Pictures the code-built templates draw for themselves, white so that the
// image showing one tints it.
namespace template_textures {

// Sets one pixel to white at the given opacity, 0 to 1 (clamped).
void putWhite(eng::Texture& texture, int x, int y, float alpha);

// A size x size disc with a soft rim one pixel wide.
eng::TexturePtr disc(int size, std::string name);

}  // namespace template_textures
