#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// A stretch of text in one style, as the markup <color=#RRGGBB[AA]>, <size=N>,
// <b> and <i> leaves it. Unknown or unmatched tags are not markup: they stay in
// the text as written, so the reader sees what the writer typed. Whatever
// stands between <noparse> and the next </noparse> is text, tags included.
struct TextRun {
    std::string text;
    std::optional<Color> color;  // empty: the element's own colour
    float size = 0;              // in reference pixels
    bool bold = false;
    bool italic = false;
};

// The runs of text in order; adjacent characters of one style form one run.
// Without rich text the whole text is one run in the base style.
std::vector<TextRun> parseRichText(std::string_view text, float baseSize, bool baseBold, bool baseItalic,
                                   bool richText = true);
// Text from outside (a typed name) that shows as written inside markup: no
// part of it can open or close a tag.
std::string escapeRichText(std::string_view text);
// The text without its markup.
std::string stripRichText(std::string_view text);
// "#RRGGBB", "#RRGGBBAA" or a colour name such as "red"; empty when unreadable.
[[nodiscard]] std::optional<Color> parseColor(std::string_view value);

}  // namespace eng
