#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace eng {

// A named set of sprites, usually cut from one texture.
class SpriteAtlas {
public:
    explicit SpriteAtlas(std::string name = {}) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    // A sprite of the same name is replaced.
    void add(SpritePtr sprite);
    // nullptr when the atlas has no sprite of that name.
    SpritePtr getSprite(std::string_view name) const;
    size_t spriteCount() const { return m_sprites.size(); }
    // In the order added.
    const std::vector<SpritePtr>& sprites() const { return m_sprites; }

private:
    std::string m_name;
    std::vector<SpritePtr> m_sprites;
    std::map<std::string, size_t, std::less<>> m_index;
};

using SpriteAtlasPtr = std::shared_ptr<SpriteAtlas>;

}  // namespace eng
