#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/image/Texture.h"

namespace eng {

// Pictures wider or taller than this are refused rather than decoded.
inline constexpr int kMaxImageSide = 8192;

// Decodes a PNG or JPEG file into RGBA pixels. nullopt, with a log line naming
// the picture, when the bytes are neither, are cut short or damaged (for a
// PNG: any chunk with a wrong checksum), or describe a picture over
// kMaxImageSide on a side. Nothing past the span is read.
[[nodiscard]] std::optional<Texture> decodeImage(std::span<const uint8_t> bytes, std::string name = {});

// The texture as a PNG file; empty when the texture is not valid.
std::vector<uint8_t> encodePng(const Texture& texture);

// Writes the texture as a PNG file through a temporary file renamed over the
// path, so a reader never sees half a picture. False (and logged) on failure,
// leaving an existing file as it was.
[[nodiscard]] bool writePngFile(const Texture& texture, const std::filesystem::path& path);

// The w x h pixels whose top-left corner is (x, y); nullopt unless the whole
// region lies inside a valid texture and is not empty.
[[nodiscard]] std::optional<Texture> copyRegion(const Texture& source, int x, int y, int w, int h);

}  // namespace eng
