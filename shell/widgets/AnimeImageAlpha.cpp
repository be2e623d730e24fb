/*
 * Pushes one animated value into the colour alpha of the subtree's images and texts, collected
 * once from the elements then active.
 */
#include "shell/widgets/AnimeImageAlpha.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void AnimeImageAlpha::start() {
    const eng::Image* own = getComponent<eng::Image>();
    // Both values start equal, so the first update writes nothing and children keep their own
    // alpha until an animation changes it.
    alpha = lastAlpha = own ? own->color.a : 1.f;
}

void AnimeImageAlpha::update() {
    if (alpha == lastAlpha) return;
    if (!m_collected) {
        m_collected = true;
        for (eng::Image* image : object().getComponentsInChildren<eng::Image>())
            if (image->object().activeInHierarchy()) imageChilds.emplace_back(image);
        for (eng::Text* text : object().getComponentsInChildren<eng::Text>())
            if (text->object().activeInHierarchy()) textChilds.emplace_back(text);
    }
    for (const auto& handle : imageChilds)
        if (eng::Image* image = handle.get()) image->color.a = alpha;
    for (const auto& handle : textChilds)
        if (eng::Text* text = handle.get()) text->color.a = alpha;
    lastAlpha = alpha;
}
