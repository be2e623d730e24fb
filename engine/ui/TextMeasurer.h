#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace eng {

struct TextStyle {
    float fontSize = 28;
    float lineSpacing = 1;
    bool richText = true;
    bool bold = false;
    bool italic = false;
};

// Measures laid-out text in reference pixels. Layout asks it for preferred
// sizes; the renderer installs one backed by its real font so that layout and
// drawing agree.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width of the widest line and the total height; wrapWidth > 0 breaks lines
    // to fit it, otherwise lines break only at line feeds.
    virtual Vec2 measure(std::string_view text, const TextStyle& style, float wrapWidth) const = 0;
};

// A font-free estimate that is the same on every machine: an ASCII character
// advances half the font size and any other a full one, a line is 1.2 font
// sizes high (times the line spacing), markup tags take no room. Lines wrap
// between words and around every non-ASCII character.
class EstimatedTextMeasurer final : public TextMeasurer {
public:
    Vec2 measure(std::string_view text, const TextStyle& style, float wrapWidth) const override;
};

// The engine's current text measurer; the estimate until one is installed.
class TextMeasureService final : public EngineService {
public:
    explicit TextMeasureService(Engine&);
    // nullptr goes back to the estimate.
    void setMeasurer(std::shared_ptr<const TextMeasurer> measurer);
    const TextMeasurer& measurer() const { return *m_measurer; }

private:
    std::shared_ptr<const TextMeasurer> m_measurer;
};

}  // namespace eng
