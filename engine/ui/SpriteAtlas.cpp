/*
 * Keeps sprites in a vector in the order added, with a map from name to vector position for
 * lookup.
 */
#include "engine/ui/SpriteAtlas.h"

namespace eng {

void SpriteAtlas::add(SpritePtr sprite) {
    if (!sprite) return;
    auto it = m_index.find(sprite->name);
    if (it != m_index.end()) {
        // Reusing the slot keeps the stored positions valid.
        m_sprites[it->second] = std::move(sprite);
        return;
    }
    m_index.emplace(sprite->name, m_sprites.size());
    m_sprites.push_back(std::move(sprite));
}

SpritePtr SpriteAtlas::getSprite(std::string_view name) const {
    auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : m_sprites[it->second];
}

}  // namespace eng
