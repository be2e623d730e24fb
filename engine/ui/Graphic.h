#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

struct DrawItem;
struct ElementFrame;
class RectTransform;

// Something drawn in its element's rectangle: an image, a raw image or a text.
// With raycastTarget on it catches touches (also when fully transparent).
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // A multiplier on top of color that selectables set for their normal,
    // pressed and disabled looks (and toggles to show or hide their mark), so
    // the colour the game chose stays untouched.
    Color transitionTint() const { return m_tint; }
    void setTransitionTint(Color c) { m_tint = c; }

    RectTransform* rectTransform() const;

    // Fills the kind and what the renderer needs beyond placement and colour;
    // item.rect holds the element's rectangle on entry.
    virtual void describe(DrawItem& item) const = 0;

    // Whether a touch at this screen point, inside the element's frame, hits
    // the graphic; a graphic that is hit only where its picture shows says no
    // elsewhere, and the touch goes on to what lies beneath.
    virtual bool raycastLocationValid(Vec2 screenPoint, const ElementFrame& frame) const;

private:
    Color m_tint = Color::white();
};

}  // namespace eng
