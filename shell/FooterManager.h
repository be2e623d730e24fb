#pragma once

#include "engine/core/Component.h"
#include "engine/ui/SpriteAtlas.h"

// A holder of the "button" atlas on a scene object of its own, made on first
// use and gone with its scene. Nothing in the client uses it.
class FooterManager final : public eng::Component {
public:
    ENG_COMPONENT(FooterManager)

    static constexpr const char* kObjectName = "FooterManager";
    static constexpr const char* kAtlas = "button";

    FooterManager() = default;
    FooterManager(const FooterManager& o) : eng::Component(o), spriteAtlas(o.spriteAtlas) {}

    // The holder of the running scene, made with the atlas on first use.
    static FooterManager* instance();

    // Nothing when the atlas is not in the downloaded content.
    eng::SpriteAtlasPtr spriteAtlas;

    // Does nothing.
    void LoadSprite() {}
};
