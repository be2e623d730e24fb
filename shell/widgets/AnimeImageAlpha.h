#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

// Drives the alpha of every image and text of the object's subtree from one
// value that an animation sets. The elements are collected the first time
// the value changes; elements added to the subtree later are not faded.
class AnimeImageAlpha final : public eng::Component {
public:
    ENG_COMPONENT(AnimeImageAlpha)

    AnimeImageAlpha() = default;
    // A copy collects its own elements.
    AnimeImageAlpha(const AnimeImageAlpha& o) : eng::Component(o), alpha(o.alpha), lastAlpha(o.lastAlpha) {}

    std::vector<eng::Handle<eng::Image>> imageChilds;
    std::vector<eng::Handle<eng::Text>> textChilds;
    float alpha = 1;
    float lastAlpha = 1;

protected:
    void start() override;
    void update() override;

private:
    bool m_collected = false;
};
