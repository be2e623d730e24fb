#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiTypes.h"

namespace eng {

enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };

// What the renderer needs to set a text as the model measured it.
struct TextSettings {
    float fontSize = 28;
    Alignment alignment = Alignment::UpperLeft;
    float lineSpacing = 1;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    bool richText = true;
    bool bold = false;
    bool italic = false;
};

// A text in the element's rectangle. With richText the tags <color=...>,
// <size=N>, <b> and <i> stay in the string and style what they enclose.
class Text final : public Graphic {
public:
    ENG_COMPONENT(Text)

    std::string text;
    float fontSize = 28;
    Alignment alignment = Alignment::UpperLeft;
    float lineSpacing = 1;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    bool richText = true;
    bool bold = false;
    bool italic = false;

    // The width of the longest line, without wrapping.
    float preferredWidth() const;
    // The height of all lines, wrapped to the current width when wrapping.
    float preferredHeight() const;

    TextSettings settings() const;
    TextStyle style() const { return {fontSize, lineSpacing, richText, bold, italic}; }

    void describe(DrawItem& item) const override;
};

}  // namespace eng
