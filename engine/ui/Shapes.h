#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Button;
class Canvas;
class Image;
class Object;
class RectTransform;
class Text;

// Stock shapes that scene-building code starts its templates from. Each helper
// makes the objects with sizes that read well on the 720 x 1280 reference
// screen and hands them back, so the caller fills in the content and wires
// the buttons. The colours are a plain dark look; callers recolour freely.
namespace shapes {

inline constexpr Color kPageColor{0.06f, 0.07f, 0.09f, 1};
inline constexpr Color kPanelColor{0.15f, 0.16f, 0.20f, 1};
inline constexpr Color kBarColor{0.11f, 0.12f, 0.15f, 1};
inline constexpr Color kButtonColor{0.25f, 0.42f, 0.78f, 1};
inline constexpr Color kShadeColor{0, 0, 0, 0.6f};

inline constexpr float kTitleSize = 40;
inline constexpr float kTextSize = 28;
inline constexpr float kButtonTextSize = 30;
inline constexpr float kHeaderHeight = 120;
inline constexpr float kFooterHeight = 140;
inline constexpr float kButtonHeight = 96;

// Sets a stretched element's distances from its parent's edges.
void setEdgeOffsets(RectTransform& rt, float left, float bottom, float right, float top);

// A page filling its parent; without a parent, a root canvas of its own.
struct Page {
    Object* root = nullptr;
    Canvas* canvas = nullptr;  // only for a page made without a parent
    Image* background = nullptr;
};
Page makePage(Object* parent, std::string name, Color background = kPageColor);

// A coloured button with a centred label, sized by the caller's layout.
struct ButtonShape {
    Object* root = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    Text* label = nullptr;
};
ButtonShape makeButton(Object& parent, std::string name, std::string_view label, Color color = kButtonColor);

struct DialogSpec {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;  // labels, left to right
    Vec2 size{600, 560};
};

// A dialog over a shade that fills the parent and catches touches meant for
// what lies behind: a centred panel with a title at the top, a text area in
// the middle and a row of evenly spread buttons at the bottom.
struct Dialog {
    Object* root = nullptr;
    Image* shade = nullptr;
    Object* panel = nullptr;
    Image* panelImage = nullptr;
    Text* title = nullptr;
    Text* text = nullptr;
    Object* buttonRow = nullptr;
    std::vector<ButtonShape> buttons;
};
Dialog makeDialog(Object& parent, const DialogSpec& spec);

// A bar across the top of its parent with a centred title, or across the
// bottom (a footer has no title: it usually holds buttons).
struct Bar {
    Object* root = nullptr;
    Image* background = nullptr;
    Text* title = nullptr;
};
Bar makeHeaderBar(Object& parent, std::string_view title, float height = kHeaderHeight);
Bar makeFooterBar(Object& parent, float height = kFooterHeight);

}  // namespace shapes
}  // namespace eng
