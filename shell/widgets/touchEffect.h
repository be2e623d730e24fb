#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace eng {
class Object;
}

// The touch feedback that follows every finger: a short tap effect where a
// touch begins and a trail under each of the first two fingers, on an effect
// layer above everything. Placed once; kept across scene changes with its
// layer.
class touchEffect final : public eng::Component {
public:
    ENG_COMPONENT(touchEffect)

    // Built-in templates of the application.
    static constexpr const char* kCanvasResource = "prefab/Effect/Effect_Canvas";
    static constexpr const char* kTapResource = "prefab/Effect/TapEffect";
    static constexpr const char* kTrailResource = "prefab/Effect/TrailEffect";
    // How long a tap effect stays.
    static constexpr double kTapSeconds = 1;

    touchEffect() = default;
    // A copy shares the layer it was given, not the trails made for the original.
    touchEffect(const touchEffect& o) : eng::Component(o), canvas_root(o.canvas_root) {}

    // The tap template; empty until the component starts.
    std::string tap_prefab;
    eng::Handle<eng::Object> trail_Effect_1;
    eng::Handle<eng::Object> trail_Effect_2;
    // The effect layer; made from kCanvasResource when not assigned.
    eng::Handle<eng::Object> canvas_root;

    // Keeps the effect layer drawn above every page and dialog. (The layers
    // here are drawn without a camera, so there is none to give it.)
    void init();

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void start() override;
    void onEnable() override;
    void update() override;

private:
    // The touch's point as an anchored position on the effect layer.
    eng::Vec2 pointOf(eng::Vec2 screenPosition) const;
    void follow(int touchIndex, eng::Handle<eng::Object>& trail);
    eng::Routine removeLater(eng::Handle<eng::Object> tap);
};
