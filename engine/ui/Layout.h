#pragma once

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class Engine;
class Object;

// Layout runs in full — there is nothing to mark dirty — before every hit
// test (at the start of each frame) and before every draw list, so a row
// added, removed, shown or hidden, or a text changed, is placed by then. Code
// that must read the geometry in the same frame runs rebuildLayout itself.
//
// Widths are settled before heights, so a wrapped text's height follows the
// width its group gave it. In each axis preferred sizes are worked out from
// the leaves up (content size fitters apply on the way), then groups place
// their children from the top down.
void rebuildLayout(Object& root);
// Every root canvas.
void rebuildAllLayouts(Engine& engine);

// What an element would like to be along an axis: the largest of its layout
// group's, its text's and its sprite's preference; 0 without any.
float preferredSizeOf(const Object& o, Axis axis, const LayoutSizes& childPrefs);

}  // namespace eng
