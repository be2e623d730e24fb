#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/image/Texture.h"

namespace eng {
class RawImage;
}

// A text of the loading overlay that is written on: every frame the pixels of
// `text` whose alpha reaches both kMinAlpha and the threshold `a` show as
// opaque white in `text_write`, the rest as clear. Lowering `a` from 255 to 0
// makes the text appear, its most opaque pixels first. One result picture of
// the source's size is reused every frame.
class loading_text final : public eng::Component {
public:
    ENG_COMPONENT(loading_text)

    // Source pixels fainter than this never show.
    static constexpr int kMinAlpha = 21;
    // Animation events set the threshold through this handler (an int argument).
    static constexpr const char* kThresholdHandler = "SetThreshold";

    loading_text() = default;
    // A copy makes its own result picture.
    loading_text(const loading_text& o)
        : eng::Component(o), black(o.black), text(o.text), text_write(o.text_write), type(o.type), a(o.a) {}

    // Shown until the first frame has been written.
    eng::TexturePtr black;
    // The source; its alpha values decide the order in which pixels appear.
    eng::TexturePtr text;
    eng::Handle<eng::RawImage> text_write;
    std::string type;
    // The threshold, 0 to 255; driven from outside.
    int a = 255;

    // The picture written this frame (nullptr before the first).
    const eng::TexturePtr& result() const { return m_result; }

    void remapReferences(const eng::CloneMap& map) override { map.remap(text_write); }

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    eng::TexturePtr m_result;
    bool m_reportedBadSource = false;
};
