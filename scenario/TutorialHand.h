#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {
class Image;
class Object;
}  // namespace eng

// The pointing hand of the tutorial overlay: a picture of a hand pointing in
// one of eight directions, numbered like a numeric keypad (5 and 0 unused),
// with an optional highlight behind it.
class TutorialHand final : public eng::Component {
public:
    ENG_COMPONENT(TutorialHand)

    // One hand picture: the point of the picture at `pivot` lies on the place
    // shown, and the animation of that name bobs it.
    struct Direction {
        int type;
        const char* picture;
        eng::Vec2 pivot;
        const char* animation;
    };
    static constexpr const char* kBobUpDown = "TutorialHand";
    static constexpr const char* kBobLeftRight = "TutorialHandLR";
    // The picture of a keypad direction; nullptr for a number that names none.
    static const Direction* DirectionOf(int type);

    // Set on the template: the hand's picture (with its animation) and the
    // object shown behind it for a highlight.
    eng::Handle<eng::Image> imgHand;
    eng::Handle<eng::Object> highlightObj;

    // The hand of that direction at (x, y); a type not in the table does nothing.
    void ShowCommon(int type, float x, float y, bool highlight);
    // Blocks the back key and shows the picture `filename` with its point
    // (handOX, handOY) at the local position (x, y).
    void ShowHand(const std::string& filename, float x, float y, float handOX, float handOY, bool highlight);

    void remapReferences(const eng::CloneMap& map) override;
};
