/*
 * Polls the touches each frame and turns them into the scale and position of its own object. Two
 * touches lead to zoomStep and one to panStep; both measure against the positions stored by an
 * earlier step and finish with FixPosition. The limits there come from the size read in start, so
 * an element without a RectTransform is held at 0, 0.
 */
#include "scenario/ItemZoom.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace {

float distance(eng::Vec2 a, eng::Vec2 b) { return (a - b).length(); }

}  // namespace

void ItemZoom::start() {
    if (auto* rt = object().getComponent<eng::RectTransform>()) {
        const eng::Vec2 size = rt->size();
        baseW = size.x;
        baseH = size.y;
    }
}

void ItemZoom::update() {
    const int touches = engine().service<eng::Input>().touchCount();
    if (touches == 2)
        zoomStep();
    else if (touches == 1)
        panStep();
}

void ItemZoom::zoomStep() {
    const eng::Input& input = engine().service<eng::Input>();
    const eng::Touch& t1 = *input.touch(0);
    const eng::Touch& t2 = *input.touch(1);
    // The second finger's first frame only stores the positions; measuring against older ones
    // would make the scale jump.
    if (t2.phase == eng::TouchPhase::Began) {
        lastTouch1 = t1.position;
        lastTouch2 = t2.position;
        return;
    }
    if (t1.phase != eng::TouchPhase::Moved && t2.phase != eng::TouchPhase::Moved) return;
    // Fingers moving from 200 to 450 apart add 250 / 500 = 0.5 to the scale.
    const float change = (distance(t1.position, t2.position) - distance(lastTouch1, lastTouch2)) / kPixelsPerScale;
    eng::Vec3 scale = object().localScale() + eng::Vec3(change, change, 0);
    // Returns to exactly basicScale, which panStep compares for equality to tell that nothing is
    // zoomed.
    if (scale.x < kMinScale) scale = basicScale;
    if (scale.x > kMaxScale) scale = {kMaxScale, kMaxScale, 1};
    object().setLocalScale(scale);
    lastTouch1 = t1.position;
    lastTouch2 = t2.position;
    // A smaller scale narrows the allowed range, so the position is limited again after scaling.
    FixPosition();
}

void ItemZoom::panStep() {
    const eng::Touch& t = *engine().service<eng::Input>().touch(0);
    if (t.phase == eng::TouchPhase::Began) {
        lastTouch1 = t.position;
        return;
    }
    if (t.phase != eng::TouchPhase::Moved || object().localScale() == basicScale) return;
    const eng::Vec2 move = t.position - lastTouch1;
    const eng::Vec3 p = object().localPosition();
    object().setLocalPosition({p.x + move.x, p.y + move.y, p.z});
    lastTouch1 = t.position;
    FixPosition();
}

void ItemZoom::FixPosition() {
    const eng::Vec3 s = object().localScale();
    const eng::Vec3 p = object().localPosition();
    // A base width of 400 at scale 1.5 allows x from -200 to 200; at scale 1 only 0 is left. Below
    // 1 the two limits swap sides, hence the min and max around them for std::clamp.
    const float xMin = baseW - s.x * baseW, xMax = s.x * baseW - baseW;
    const float yMin = baseH - s.y * baseH, yMax = s.y * baseH - baseH;
    object().setLocalPosition({std::clamp(p.x, std::min(xMin, xMax), std::max(xMin, xMax)),
                               std::clamp(p.y, std::min(yMin, yMax), std::max(yMin, yMax)), 0});
}
