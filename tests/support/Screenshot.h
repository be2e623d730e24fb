#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture.h"
#include "engine/render/Renderer.h"

namespace testing_support {

// A colour in 0-255 channels, as a frame read back holds it.
struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
};

inline Rgb rgbOf(eng::Color c) { return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)}; }

// Channel by channel within the tolerance, which absorbs the rounding of
// blended colours; a miss says what was seen and what was wanted.
inline ::testing::AssertionResult near(Rgb seen, Rgb want, int tolerance = 3) {
    if (std::abs(seen.r - want.r) <= tolerance && std::abs(seen.g - want.g) <= tolerance &&
        std::abs(seen.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "saw (" << seen.r << ", " << seen.g << ", " << seen.b << "), wanted ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

// The pixel at a point counted from the frame's bottom-left corner, as the
// UI counts; black outside the frame, so a missing frame fails a check
// instead of reading past it.
inline Rgb pixelAt(const eng::Texture& t, eng::Vec2 p) {
    const int x = int(p.x), y = t.height - 1 - int(p.y);
    if (!t.valid() || x < 0 || y < 0 || x >= t.width || y >= t.height) return {};
    const uint8_t* px = &t.pixels[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
    return {px[0], px[1], px[2]};
}

// The brightest pixel inside the rectangle, its one-pixel rim left out:
// text and icons show up there.
inline Rgb brightestIn(const eng::Texture& t, eng::Rect r) {
    Rgb best;
    for (int y = int(r.y) + 1; y < int(r.y + r.h) - 1; ++y)
        for (int x = int(r.x) + 1; x < int(r.x + r.w) - 1; ++x)
            if (Rgb p = pixelAt(t, {float(x), float(y)}); p.sum() > best.sum()) best = p;
    return best;
}

// The engine's renderer, opened to draw into memory; a test that steps many
// frames between its pictures draws only the frames it reads.
inline eng::Renderer& openHeadless(eng::Engine& engine,
                                   eng::Renderer::Drawing drawing = eng::Renderer::Drawing::EveryFrame) {
    eng::Renderer& renderer = engine.service<eng::Renderer>();
    eng::Renderer::Options o;
    o.mode = eng::Renderer::Mode::Headless;
    o.drawing = drawing;
    const auto opened = renderer.open(o);
    EXPECT_TRUE(opened.ok()) << opened.error();
    return renderer;
}

// With MURKLE_SCREENSHOT_DIR set, writes the frame there as <name>.png for a
// person to look at.
inline void keepScreenshot(const eng::Texture& frame, const std::string& name) {
    if (const char* dir = std::getenv("MURKLE_SCREENSHOT_DIR")) {
        EXPECT_TRUE(eng::writePngFile(frame, std::filesystem::path(dir) / (name + ".png"))) << "into " << dir;
    }
}

// The frame last drawn, kept as above; a 1 x 1 picture when there is none.
inline eng::Texture readScreenshot(eng::Renderer& renderer, const std::string& name) {
    auto frame = renderer.readFrame();
    EXPECT_TRUE(frame);
    if (!frame) return eng::Texture(1, 1);
    keepScreenshot(*frame, name);
    return *frame;
}

}  // namespace testing_support
