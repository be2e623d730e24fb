/*
 * Keeps an SDL texture for each engine picture, found by the picture's address. get makes or
 * refreshes it when the picture, its size or its revision has changed, and stamps it with the
 * frame. sweep frees entries by that stamp, or because their picture is gone.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace eng {

TextureCache::~TextureCache() {
    for (auto& [key, e] : m_entries) release(e);
}

void TextureCache::release(Entry& e) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
}

SDL_Texture* TextureCache::get(const TexturePtr& texture, uint64_t frame) {
    if (!texture) return nullptr;
    if (!texture->valid()) {
        // The set of names limits the warning to one for each picture name.
        if (m_reported.insert(texture->name).second)
            log::warn("render: the picture '", texture->name, "' has no usable pixels (", texture->width, "x",
                      texture->height, "); not drawn");
        return nullptr;
    }
    Entry& e = m_entries[texture.get()];
    // The same address may belong to a new picture once the old one is gone.
    const bool samePicture = !e.source.owner_before(texture) && !texture.owner_before(e.source) && !e.source.expired();
    // A new entry has an expired source, so it takes this path too.
    if (!samePicture || e.width != texture->width || e.height != texture->height) {
        release(e);
        e.source = texture;
        e.width = texture->width;
        e.height = texture->height;
        e.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, e.width, e.height);
        if (!e.texture) {
            if (m_reported.insert(texture->name).second)
                log::warn("render: cannot upload the picture '", texture->name, "': ", SDL_GetError());
            // Removing the entry lets the next get try again; e must not be used after this.
            m_entries.erase(texture.get());
            return nullptr;
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        e.revision = texture->revision + 1;  // forces the first upload
    }
    // Changed pixels reach the screen only if the picture's revision changes with them.
    if (e.revision != texture->revision) {
        SDL_UpdateTexture(e.texture, nullptr, texture->pixels.data(), texture->width * 4);
        e.revision = texture->revision;
        ++m_uploads;
    }
    e.lastUsed = frame;
    return e.texture;
}

void TextureCache::sweep(uint64_t keepSince) {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // The source does not keep its picture alive. An entry stamped exactly keepSince stays.
        if (it->second.source.expired() || it->second.lastUsed < keepSince) {
            release(it->second);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
