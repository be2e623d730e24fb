#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/TextMeasurer.h"

namespace eng {

// The text measure backed by the real font. The renderer draws the very
// layouts it hands out, so what layout measured is what appears.
class FontTextMeasurer final : public TextMeasurer {
public:
    explicit FontTextMeasurer(std::shared_ptr<const FontLibrary> fonts) : m_fonts(std::move(fonts)) {}

    Vec2 measure(std::string_view text, const TextStyle& style, float wrapWidth) const override;
    // The laid-out text; a steady screen asks for the same ones every frame, so they are kept.
    std::shared_ptr<const TextLayout> layout(std::string_view text, const TextStyle& style, float wrapWidth) const;

    const FontLibrary& fonts() const { return *m_fonts; }

private:
    using Cache = std::unordered_map<std::string, std::shared_ptr<const TextLayout>>;
    // Two generations: when the newer fills up the older is dropped, so what
    // is still in use survives by moving over.
    static constexpr size_t kGeneration = 512;

    std::shared_ptr<const FontLibrary> m_fonts;
    mutable Cache m_recent;
    mutable Cache m_older;
};

}  // namespace eng
