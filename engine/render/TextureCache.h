#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/image/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

// The GPU copies of the engine's textures, one per eng::Texture, uploaded again
// when its revision changes and dropped once the picture is gone or unused.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The copy to draw, or nullptr (with one log line) for a broken picture.
    SDL_Texture* get(const TexturePtr& texture, uint64_t frame);
    // Drops copies whose picture is gone or that were not drawn since keepSince.
    void sweep(uint64_t keepSince);

    uint64_t uploads() const { return m_uploads; }
    size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        SDL_Texture* texture = nullptr;
        uint64_t revision = 0;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    void release(Entry& e);

    SDL_Renderer* m_renderer;
    std::unordered_map<const Texture*, Entry> m_entries;
    std::set<std::string> m_reported;
    uint64_t m_uploads = 0;
};

}  // namespace eng
