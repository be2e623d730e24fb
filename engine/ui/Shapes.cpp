/*
 * Builds pages, buttons, dialogs and bars as small object trees and returns pointers to the parts.
 * Each shape starts with element(), which creates an object with a RectTransform, and then adds
 * images, labels and buttons to it. Placement goes through stretchToFill, acrossEdge or
 * setEdgeOffsets, which express sizes relative to the parent, so most parts follow when the parent
 * is resized. The dialog panel is the exception: it gets its size from the spec.
 */
#include "engine/ui/Shapes.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng::shapes {
namespace {

constexpr float kPanelPadding = 32;
constexpr float kButtonGap = 24;
constexpr float kTitleHeight = 80;

// Hands the new transform back through rt, so a caller can reuse one variable; it then refers to
// the element made last.
Object* element(Object* parent, std::string name, RectTransform** rt) {
    Object* o = Object::create(std::move(name), parent);
    *rt = o->addComponent<RectTransform>();
    return o;
}

Text* label(Object& parent, std::string name, std::string_view content, float size, Alignment alignment) {
    RectTransform* rt = nullptr;
    Object* o = element(&parent, std::move(name), &rt);
    rt->stretchToFill();
    Text* t = o->addComponent<Text>();
    t->text = std::string(content);
    t->fontSize = size;
    t->alignment = alignment;
    // Labels are read, not tapped: touches go to what they sit on.
    t->raycastTarget = false;
    return t;
}

// An element as wide as its parent, pinned to its top (edge 1) or bottom (edge 0).
RectTransform* acrossEdge(RectTransform* rt, float edge, float height, float inset, float sideInset) {
    rt->anchorMin = {0, edge};
    rt->anchorMax = {1, edge};
    rt->pivot = {0.5f, edge};
    // The anchors span the parent's width, so sizeDelta.x is what to add to that width: in a 600
    // wide panel a side inset of 32 gives 600 - 64 = 536.
    rt->sizeDelta = {-2 * sideInset, height};
    // y grows upwards, so an inset from the top edge is negative and one from the bottom is
    // positive.
    rt->setAnchoredPosition({0, edge > 0.5f ? -inset : inset});
    return rt;
}

// A bar of the given height across the parent's top (edge 1) or bottom (edge 0).
Bar edgeBar(Object& parent, const char* name, float edge, float height) {
    Bar b;
    RectTransform* rt = nullptr;
    b.root = element(&parent, name, &rt);
    acrossEdge(rt, edge, height, 0, 0);
    b.background = b.root->addComponent<Image>();
    b.background->color = kBarColor;
    return b;
}

}  // namespace

void setEdgeOffsets(RectTransform& rt, float left, float bottom, float right, float top) {
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {-(left + right), -(top + bottom)};
    // The anchored position is the pivot's offset from where it would sit with no insets.
    rt.setAnchoredPosition({left - rt.pivot.x * (left + right), bottom - rt.pivot.y * (bottom + top)});
}

Page makePage(Object* parent, std::string name, Color background) {
    Page p;
    RectTransform* rt = nullptr;
    p.root = element(parent, std::move(name), &rt);
    rt->stretchToFill();
    if (!parent) p.canvas = p.root->addComponent<Canvas>();
    p.background = p.root->addComponent<Image>();
    p.background->color = background;
    return p;
}

ButtonShape makeButton(Object& parent, std::string name, std::string_view text, Color color) {
    ButtonShape b;
    RectTransform* rt = nullptr;
    b.root = element(&parent, std::move(name), &rt);
    b.image = b.root->addComponent<Image>();
    b.image->color = color;
    b.button = b.root->addComponent<Button>();
    // The press tint goes to the background image; the label keeps its own colour.
    b.button->targetGraphic = b.image;
    b.label = label(*b.root, "label", text, kButtonTextSize, Alignment::MiddleCenter);
    return b;
}

Dialog makeDialog(Object& parent, const DialogSpec& spec) {
    Dialog d;
    RectTransform* rt = nullptr;
    d.root = element(&parent, "dialog", &rt);
    rt->stretchToFill();
    d.shade = d.root->addComponent<Image>();
    d.shade->color = kShadeColor;

    d.panel = element(d.root, "panel", &rt);
    rt->setSize(spec.size);
    d.panelImage = d.panel->addComponent<Image>();
    d.panelImage->color = kPanelColor;

    Object* titleBox = element(d.panel, "titleBox", &rt);
    acrossEdge(rt, 1, kTitleHeight, kPanelPadding, kPanelPadding);
    d.title = label(*titleBox, "title", spec.title, kTitleSize, Alignment::MiddleCenter);
    d.title->bold = true;

    Object* textBox = element(d.panel, "textBox", &rt);
    // The text box leaves room for the padding on both sides of the title and of the button row.
    // In the default 600 x 560 panel it is 600 - 80 = 520 wide and 560 - 160 - 144 = 256 high.
    setEdgeOffsets(*rt, kPanelPadding + 8, 2 * kPanelPadding + kButtonHeight, kPanelPadding + 8,
                   2 * kPanelPadding + kTitleHeight);
    d.text = label(*textBox, "text", spec.text, kTextSize, Alignment::MiddleCenter);

    d.buttonRow = element(d.panel, "buttons", &rt);
    acrossEdge(rt, 0, kButtonHeight, kPanelPadding, kPanelPadding);
    const size_t n = spec.buttons.size();
    // Without buttons the loop does not run, so the divisions by n never see zero and the row
    // stays empty.
    for (size_t i = 0; i < n; ++i) {
        ButtonShape b = makeButton(*d.buttonRow, "button" + std::to_string(i), spec.buttons[i]);
        // Equal slots across the row, the gap shared between neighbours.
        RectTransform* brt = b.root->getComponent<RectTransform>();
        // The pivot has to be set first, because setEdgeOffsets reads it to work out the position.
        brt->pivot = {0.5f, 0.5f};
        setEdgeOffsets(*brt, i == 0 ? 0 : kButtonGap / 2, 0, i + 1 == n ? 0 : kButtonGap / 2, 0);
        // The slot anchors come after setEdgeOffsets, which resets them to the full parent. Two
        // buttons in a 536 wide row get slots of 268, each loses 12 on its inner side, and two 256
        // wide buttons remain with a gap of 24.
        brt->anchorMin = {float(i) / float(n), 0};
        brt->anchorMax = {float(i + 1) / float(n), 1};
        d.buttons.push_back(b);
    }
    return d;
}

Bar makeHeaderBar(Object& parent, std::string_view title, float height) {
    Bar b = edgeBar(parent, "header", 1, height);
    b.title = label(*b.root, "title", title, kTitleSize, Alignment::MiddleCenter);
    b.title->bold = true;
    return b;
}

// The footer's title pointer stays null.
Bar makeFooterBar(Object& parent, float height) { return edgeBar(parent, "footer", 0, height); }

}  // namespace eng::shapes
