/*
 * Answers size queries through the engine's current text measurer and copies the text and its
 * settings into a draw item.
 */
#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace eng {

float Text::preferredWidth() const {
    return engine().service<TextMeasureService>().measurer().measure(text, style(), 0).x;
}

float Text::preferredHeight() const {
    float wrap = 0;
    if (horizontalOverflow == HorizontalOverflow::Wrap) {
        wrap = frameOf(object()).rect.w;
        // The measurer takes a width of 0 as no wrapping, so an empty rectangle needs a tiny
        // positive one.
        if (wrap <= 0) wrap = 0.001f;  // no room: every word on its own line
    }
    return engine().service<TextMeasureService>().measurer().measure(text, style(), wrap).y;
}

TextSettings Text::settings() const {
    // The order must match the fields of TextSettings; swapped bools would still compile.
    return {fontSize, alignment, lineSpacing, horizontalOverflow, verticalOverflow, richText, bold, italic};
}

void Text::describe(DrawItem& item) const {
    item.kind = DrawKind::Text;
    item.text = text;
    item.textSettings = settings();
}

}  // namespace eng
