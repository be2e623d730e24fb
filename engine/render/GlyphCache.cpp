/*
 * Turns glyph pictures into textures on first use and keeps them by code point, size and style.
 * get() stamps each with the frame, and sweep() destroys those whose stamp is too old.
 */
#include "engine/render/GlyphCache.h"

#include <SDL.h>

namespace eng {

GlyphCache::~GlyphCache() {
    for (auto& [key, g] : m_glyphs) {
        if (g.texture) SDL_DestroyTexture(g.texture);
    }
}

const CachedGlyph& GlyphCache::get(char32_t cp, int pixelSize, bool bold, bool italic, uint64_t frame) {
    // Size fills bits 2 to 23, under the code point: size 20 in bold gives low bits of 20 * 4 + 2
    // = 82.
    const uint64_t key = uint64_t(cp) << 24 | uint64_t(uint32_t(pixelSize) & 0x3fffff) << 2 | (bold ? 2u : 0u) |
                         (italic ? 1u : 0u);
    auto it = m_glyphs.find(key);
    if (it == m_glyphs.end()) {
        CachedGlyph g;
        GlyphBitmap bmp = m_fonts->rasterise(cp, pixelSize, bold, italic);
        ++m_rasterisations;
        if (bmp.surface) {
            g.texture = SDL_CreateTextureFromSurface(m_renderer, bmp.surface);
            g.width = bmp.surface->w;
            g.height = bmp.surface->h;
            SDL_FreeSurface(bmp.surface);
            if (g.texture) {
                SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(g.texture, SDL_ScaleModeLinear);
            }
        }
        g.originX = bmp.originX;
        g.baseline = bmp.baseline;
        // Glyphs without a texture are stored too, so a blank one is not rasterised at every use.
        it = m_glyphs.emplace(key, g).first;
    }
    it->second.lastUsed = frame;
    return it->second;
}

void GlyphCache::sweep(uint64_t keepSince) {
    for (auto it = m_glyphs.begin(); it != m_glyphs.end();) {
        // sweep(100) drops a glyph last used in frame 99 and keeps one from 100.
        if (it->second.lastUsed < keepSince) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_glyphs.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
