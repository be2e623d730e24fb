#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/TextMeasurer.h"

namespace eng {

// One character placed on its line. Spaces take room but are not listed.
struct LaidGlyph {
    char32_t cp = 0;
    float x = 0;  // the pen position from the line's left end, reference pixels
    float size = 0;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;  // empty: the element's own colour
};

struct LaidLine {
    float top = 0;       // from the top of the text, downwards
    float height = 0;
    float baseline = 0;  // from the line's top, downwards
    float width = 0;     // what the line takes, as measured
    std::vector<LaidGlyph> glyphs;
};

// A text broken into lines and placed in reference pixels, before it is put
// into a rectangle. The renderer draws exactly this and the measurer reports
// its size, so layout and drawing agree.
struct TextLayout {
    std::vector<LaidLine> lines;
    Vec2 size;  // the widest line and the total height
};

// How far a character advances at a size (reference pixels).
using AdvanceFunction = std::function<float(char32_t cp, float size, bool bold)>;

// Breaks lines by the same rules as the engine's estimate, with real advances:
// between words and around every non-ASCII character, spaces at a wrap take no
// room, a word longer than the line breaks between its characters, markup
// takes no room. A line is 1.2 of its largest size high (times the spacing)
// and its baseline sits 0.95 of that size below its top, which keeps both the
// ideographs (up to 0.9 above the baseline) and Latin descenders (down to 0.25
// below it) inside the line.
TextLayout layoutText(std::string_view text, const TextStyle& style, float wrapWidth, const AdvanceFunction& advance);

inline constexpr float kLineHeightFactor = 1.2f;
inline constexpr float kBaselineFactor = 0.95f;

}  // namespace eng
