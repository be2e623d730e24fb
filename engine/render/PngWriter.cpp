#include "engine/render/PngWriter.h"

// The implementation is compiled into Debian's libstb, which the engine links.
#include <stb_image_write.h>

namespace eng {

RenderResult writeTexturePng(const Texture& texture, const std::filesystem::path& file) {
    if (!texture.valid()) return {"the picture has no pixels"};
    if (!stbi_write_png(file.c_str(), texture.width, texture.height, 4, texture.pixels.data(), texture.width * 4))
        return {"cannot write " + file.string()};
    return {};
}

}  // namespace eng
