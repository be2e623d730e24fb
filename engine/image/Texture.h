#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// An RGBA8 picture in memory, rows from the top. Renderers upload it on demand
// and compare `revision` to notice changes to the pixels.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, RGBA, top row first
    uint64_t revision = 0;

    Texture() = default;
    Texture(int w, int h, std::string n = {}) : name(std::move(n)), width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 0) {}

    bool valid() const { return width > 0 && height > 0 && pixels.size() == size_t(width) * size_t(height) * 4; }
    // x from the left, y from the top. Out of range reads clear.
    Color pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
        const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return Color::rgb8(p[0], p[1], p[2], p[3]);
    }
    void setPixel(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        auto to8 = [](float v) { return uint8_t(clamp01(v) * 255.f + 0.5f); };
        p[0] = to8(c.r);
        p[1] = to8(c.g);
        p[2] = to8(c.b);
        p[3] = to8(c.a);
    }
    void fill(Color c) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) setPixel(x, y, c);
        ++revision;
    }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eng
