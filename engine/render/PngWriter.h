#pragma once

#include <filesystem>

#include "engine/image/Texture.h"
#include "engine/render/Renderer.h"

namespace eng {

// Writes the picture as an RGBA PNG file.
RenderResult writeTexturePng(const Texture& texture, const std::filesystem::path& file);

}  // namespace eng
