/*
 * Lays text out with the font's unhinted advances and keeps the results, so measure() and layout()
 * answer from the same object. Lookups go to the newer cache, then the older, and only then is the
 * text laid out.
 */
#include "engine/render/FontTextMeasurer.h"

namespace eng {
namespace {

std::string keyOf(std::string_view text, const TextStyle& s, float wrapWidth) {
    std::string key;
    key.reserve(text.size() + 24);
    auto put = [&](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
    // Values go in as raw bytes, fixed-size fields first and the text last, so no separator is
    // needed.
    put(&s.fontSize, sizeof s.fontSize);
    put(&s.lineSpacing, sizeof s.lineSpacing);
    put(&wrapWidth, sizeof wrapWidth);
    const char flags = char((s.richText ? 1 : 0) | (s.bold ? 2 : 0) | (s.italic ? 4 : 0));
    key.push_back(flags);
    key.append(text);
    return key;
}

}  // namespace

Vec2 FontTextMeasurer::measure(std::string_view text, const TextStyle& style, float wrapWidth) const {
    if (text.empty()) return {};
    return layout(text, style, wrapWidth)->size;
}

std::shared_ptr<const TextLayout> FontTextMeasurer::layout(std::string_view text, const TextStyle& style,
                                                           float wrapWidth) const {
    std::string key = keyOf(text, style, wrapWidth);
    if (auto it = m_recent.find(key); it != m_recent.end()) return it->second;
    std::shared_ptr<const TextLayout> found;
    if (auto it = m_older.find(key); it != m_older.end()) {
        found = it->second;
    } else {
        const FontLibrary* fonts = m_fonts.get();
        found = std::make_shared<const TextLayout>(layoutText(
            text, style, wrapWidth, [fonts](char32_t cp, float size, bool bold) { return fonts->advance(cp, size, bold); }));
    }
    // With 512 entries in the newer cache, the next one missing from it retires the whole cache to
    // older. Layouts dropped here live on while a caller holds them.
    if (m_recent.size() >= kGeneration) {
        m_older = std::move(m_recent);
        m_recent = Cache{};
    }
    m_recent.emplace(std::move(key), found);
    return found;
}

}  // namespace eng
