#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/FontLibrary.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

// A glyph picture ready to draw.
struct CachedGlyph {
    SDL_Texture* texture = nullptr;  // null for a glyph with no picture
    int width = 0, height = 0;
    int originX = 0;   // the pen position in the picture
    int baseline = 0;  // from the picture's top
    uint64_t lastUsed = 0;
};

// Glyph pictures by character, pixel size and style, drawn once and kept while
// they are on screen, so a steady screen never draws a glyph twice.
class GlyphCache {
public:
    GlyphCache(SDL_Renderer* renderer, std::shared_ptr<const FontLibrary> fonts)
        : m_renderer(renderer), m_fonts(std::move(fonts)) {}
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    const CachedGlyph& get(char32_t cp, int pixelSize, bool bold, bool italic, uint64_t frame);
    // Drops glyphs not drawn since keepSince.
    void sweep(uint64_t keepSince);

    uint64_t rasterisations() const { return m_rasterisations; }
    size_t size() const { return m_glyphs.size(); }

private:
    SDL_Renderer* m_renderer;
    std::shared_ptr<const FontLibrary> m_fonts;
    std::unordered_map<uint64_t, CachedGlyph> m_glyphs;
    uint64_t m_rasterisations = 0;
};

}  // namespace eng
