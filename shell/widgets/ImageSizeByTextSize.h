#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class RectTransform;
}

// A box that grows with its text: every frame its height becomes the text's
// height plus 45, its width staying as it is.
class ImageSizeByTextSize final : public eng::Component {
public:
    ENG_COMPONENT(ImageSizeByTextSize)

    static constexpr float kPadding = 45;

    ImageSizeByTextSize() = default;
    ImageSizeByTextSize(const ImageSizeByTextSize& o) : eng::Component(o), textTransform(o.textTransform) {}

    eng::Handle<eng::RectTransform> textTransform;

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void update() override;
};
