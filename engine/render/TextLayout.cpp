/*
 * Turns marked-up text into placed lines. layoutText flattens the runs into characters with their
 * advances, then hands words, spaces and lone characters in text order to a Breaker. That holds
 * one open line and closes it at a wrap or a line break; the height gathered so far gives each new
 * line its top.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/ui/RichText.h"
#include "engine/util/Utf8.h"

namespace eng {
namespace {

struct StyledGlyph {
    char32_t cp;
    float size;
    bool bold;
    bool italic;
    std::optional<Color> color;
    float advance;
};

bool isSpace(char32_t c) { return c == ' ' || c == '\t'; }

struct Breaker {
    float baseSize;
    float lineSpacing;
    float wrapWidth;
    TextLayout out;
    LaidLine line;
    float width = 0;         // the line without trailing spaces
    float pendingSpace = 0;  // spaces after the last word
    float lineSize = 0;      // the largest character on the line
    bool hasContent = false;

    // Spaces at the end of a paragraph take room; those at a wrap do not.
    void endLine(bool keepTrailingSpaces) {
        // An empty line has no size of its own and takes the base size: 20 with spacing 1 gives a
        // height of 24 and a baseline at 19.
        const float size = lineSize > 0 ? lineSize : baseSize;
        line.width = width + (keepTrailingSpaces ? pendingSpace : 0);
        line.height = size * kLineHeightFactor * lineSpacing;
        line.baseline = size * kBaselineFactor;
        line.top = out.size.y;
        out.size.x = std::max(out.size.x, line.width);
        out.size.y += line.height;
        out.lines.push_back(std::move(line));
        line = LaidLine{};
        width = pendingSpace = lineSize = 0;
        hasContent = false;
    }
    // The first token on a line never overflows, so a word that is too long leaves no empty line
    // before it. At wrap width 100, a width of 60 and a space of 5 leave room for a word of 35,
    // but not 36.
    bool overflows(float w) const { return wrapWidth > 0 && hasContent && width + pendingSpace + w > wrapWidth + 1e-3f; }
    void place(const std::vector<StyledGlyph>& token) {
        float w = 0;
        float size = 0;
        for (const StyledGlyph& g : token) {
            w += g.advance;
            size = std::max(size, g.size);
        }
        if (overflows(w)) endLine(false);
        // A single character is placed even when it is too wide, which ends the recursion.
        if (wrapWidth > 0 && w > wrapWidth && token.size() > 1) {
            for (const StyledGlyph& g : token) place({g});
            return;
        }
        float x = width + pendingSpace;
        for (const StyledGlyph& g : token) {
            line.glyphs.push_back({g.cp, x, g.size, g.bold, g.italic, g.color});
            x += g.advance;
        }
        width += pendingSpace + w;
        pendingSpace = 0;
        lineSize = std::max(lineSize, size);
        hasContent = true;
    }
    void space(const StyledGlyph& g) {
        pendingSpace += g.advance;
        // Spaces count towards the line's height although they are not listed as glyphs.
        lineSize = std::max(lineSize, g.size);
    }
};

}  // namespace

TextLayout layoutText(std::string_view text, const TextStyle& style, float wrapWidth, const AdvanceFunction& advance) {
    if (text.empty()) return {};
    std::vector<StyledGlyph> glyphs;
    for (const TextRun& run : parseRichText(text, style.fontSize, style.bold, style.italic, style.richText)) {
        for (char32_t cp : utf8::decode(run.text)) {
            // Dropped so that a carriage return and newline pair breaks the line once.
            if (cp == '\r') continue;
            const float adv = cp == '\n' ? 0.f : advance(cp, run.size, run.bold);
            glyphs.push_back({cp, run.size, run.bold, run.italic, run.color, adv});
        }
    }
    if (glyphs.empty()) return {};
    Breaker b{style.fontSize, style.lineSpacing, wrapWidth, {}, {}};
    std::vector<StyledGlyph> word;
    auto flushWord = [&] {
        if (!word.empty()) b.place(word);
        word.clear();
    };
    for (const StyledGlyph& g : glyphs) {
        if (g.cp == '\n') {
            flushWord();
            b.endLine(true);
        } else if (isSpace(g.cp)) {
            flushWord();
            b.space(g);
        } else if (g.cp >= 0x80) {
            // The waiting word goes first to keep the text order; this character is then a token
            // of its own, so a wrap can fall on either side.
            flushWord();
            b.place({g});
        } else {
            word.push_back(g);
        }
    }
    flushWord();
    // Closes the last line even if it is empty: "a" followed by a newline gives two lines.
    b.endLine(true);
    return std::move(b.out);
}

}  // namespace eng
