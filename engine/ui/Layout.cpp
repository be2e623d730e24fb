#include "engine/ui/Layout.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace eng {
namespace {

void collect(Object& o, std::vector<Object*>& out) {
    if (!o.activeInHierarchy()) return;
    out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}

}  // namespace

float preferredSizeOf(const Object& o, Axis axis, const LayoutSizes& childPrefs) {
    float v = 0;
    for (const LayoutGroup* g : o.getComponents<LayoutGroup>()) {
        if (g->enabled()) v = std::max(v, g->preferredSize(axis, childPrefs));
    }
    for (const Text* t : o.getComponents<Text>()) {
        if (t->enabled()) v = std::max(v, axis == Axis::Horizontal ? t->preferredWidth() : t->preferredHeight());
    }
    for (const Image* i : o.getComponents<Image>()) {
        if (i->enabled() && i->sprite) v = std::max(v, axisOf(i->sprite->size(), axis));
    }
    return v;
}

void rebuildLayout(Object& root) {
    std::vector<Object*> nodes;
    collect(root, nodes);
    if (nodes.empty()) return;
    for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        LayoutSizes prefs;
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            Object* o = *it;
            const float pref = preferredSizeOf(*o, axis, prefs);
            prefs[o] = pref;
            // A fitted element's size does not depend on its parent's, so it is
            // set on the way up and its group sees the new size.
            const auto* fitter = o->getComponent<ContentSizeFitter>();
            auto* rt = o->getComponent<RectTransform>();
            if (fitter && fitter->enabled() && rt) {
                const auto mode = axis == Axis::Horizontal ? fitter->horizontalFit : fitter->verticalFit;
                if (mode == ContentSizeFitter::FitMode::PreferredSize) rt->setSizeWithCurrentAnchors(axis, pref);
            }
        }
        for (Object* o : nodes) {
            for (LayoutGroup* g : o->getComponents<LayoutGroup>()) {
                if (g->enabled()) g->layout(axis, prefs);
            }
        }
    }
}

void rebuildAllLayouts(Engine& engine) {
    for (Object* c : rootCanvases(engine)) rebuildLayout(*c);
}

}  // namespace eng
