/*
 * Estimates the size of a text without a font and holds the engine's current measurer. measure()
 * flattens the parsed runs into sized characters, groups them into words and feeds words and
 * spaces to a LineBuilder, which decides the breaks and adds up width and height. Closing the last
 * line completes the totals.
 */
#include "engine/ui/TextMeasurer.h"

#include <algorithm>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/util/Utf8.h"

namespace eng {
namespace {

struct Glyph {
    char32_t cp;
    float size;
};

float advance(const Glyph& g) { return g.cp < 0x80 ? g.size * 0.5f : g.size; }
bool isSpace(char32_t c) { return c == ' ' || c == '\t'; }

struct LineBuilder {
    // measure() fills these first three fields by position, so their order matters.
    float baseSize;
    float lineSpacing;
    float wrapWidth;
    float maxWidth = 0;
    float height = 0;
    float width = 0;         // the line without trailing spaces
    float pendingSpace = 0;  // spaces after the last word
    float lineSize = 0;      // the largest character on the line
    bool hasContent = false;

    // Spaces at the end of a paragraph take room; those at a wrap do not.
    void endLine(bool keepTrailingSpaces) {
        maxWidth = std::max(maxWidth, width + (keepTrailingSpaces ? pendingSpace : 0));
        // A line of size 28 at spacing 1 adds 28 * 1.2 = 33.6; an empty line falls back to the
        // base size.
        height += (lineSize > 0 ? lineSize : baseSize) * 1.2f * lineSpacing;
        width = pendingSpace = lineSize = 0;
        hasContent = false;
    }
    // A line without content never overflows, which avoids an empty line before a word that is too
    // wide. The small slack absorbs rounding when a word fits exactly.
    bool overflows(float w) const { return wrapWidth > 0 && hasContent && width + pendingSpace + w > wrapWidth + 1e-3f; }
    void place(const std::vector<Glyph>& token) {
        float w = 0;
        float size = 0;
        for (const Glyph& g : token) {
            w += advance(g);
            size = std::max(size, g.size);
        }
        if (overflows(w)) endLine(false);
        // The size check ends the recursion: a single character is placed even if it is too wide.
        // Six ASCII letters of size 20 advance 10 each, so at a wrap width of 35 they split into
        // two lines of 30.
        if (wrapWidth > 0 && w > wrapWidth && token.size() > 1) {
            // A word longer than the line breaks between its characters.
            for (const Glyph& g : token) place({g});
            return;
        }
        width += pendingSpace + w;
        pendingSpace = 0;
        lineSize = std::max(lineSize, size);
        hasContent = true;
    }
    void space(const Glyph& g) {
        // Spaces carried over a break vanish; at the start of a paragraph they count.
        pendingSpace += advance(g);
        lineSize = std::max(lineSize, g.size);
    }
};

}  // namespace

Vec2 EstimatedTextMeasurer::measure(std::string_view text, const TextStyle& style, float wrapWidth) const {
    if (text.empty()) return {};
    std::vector<Glyph> glyphs;
    for (const TextRun& run : parseRichText(text, style.fontSize, style.bold, style.italic, style.richText)) {
        for (char32_t cp : utf8::decode(run.text)) glyphs.push_back({cp, run.size});
    }
    // Runs that hold no characters measure as zero, not as one empty line.
    if (glyphs.empty()) return {};
    LineBuilder lb{style.fontSize, style.lineSpacing, wrapWidth};
    std::vector<Glyph> word;
    auto flushWord = [&] {
        if (!word.empty()) lb.place(word);
        word.clear();
    };
    for (const Glyph& g : glyphs) {
        if (g.cp == '\n') {
            flushWord();
            lb.endLine(true);
        } else if (g.cp == '\r') {
            // Skipped without ending the word, so a carriage return before a line feed adds no
            // extra line.
            continue;
        } else if (isSpace(g.cp)) {
            flushWord();
            lb.space(g);
        } else if (g.cp >= 0x80) {
            flushWord();
            lb.place({g});
        } else {
            word.push_back(g);
        }
    }
    flushWord();
    // Closes the last line; a text ending in a line feed therefore counts one more, empty line.
    lb.endLine(true);
    return {lb.maxWidth, lb.height};
}

TextMeasureService::TextMeasureService(Engine&) : m_measurer(std::make_shared<EstimatedTextMeasurer>()) {}

void TextMeasureService::setMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
    // Falling back here keeps m_measurer non-null, which measurer() relies on when it dereferences
    // it.
    m_measurer = measurer ? std::move(measurer) : std::make_shared<EstimatedTextMeasurer>();
}

}  // namespace eng
