/*
 * Splits marked-up text into styled runs. parseRichText scans once from left to right and asks
 * readTag at each '<' whether a tag starts there; a tag that takes effect ends the current run and
 * opens one in the new style, and a '<' that starts no such tag is copied as text. stripRichText
 * goes through the same parser, so both agree on what counts as markup, and escapeRichText relies
 * on the parser's noparse rule.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace eng {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    Color color;
};

// Names must be lower case here, because parseColor lowers its input before comparing.
constexpr NamedColor kNames[] = {
    {"aqua", Color::rgb8(0, 255, 255)},      {"black", Color::rgb8(0, 0, 0)},
    {"blue", Color::rgb8(0, 0, 255)},        {"brown", Color::rgb8(165, 42, 42)},
    {"cyan", Color::rgb8(0, 255, 255)},      {"darkblue", Color::rgb8(0, 0, 160)},
    {"fuchsia", Color::rgb8(255, 0, 255)},   {"green", Color::rgb8(0, 128, 0)},
    {"grey", Color::rgb8(128, 128, 128)},    {"gray", Color::rgb8(128, 128, 128)},
    {"lightblue", Color::rgb8(173, 216, 230)}, {"lime", Color::rgb8(0, 255, 0)},
    {"magenta", Color::rgb8(255, 0, 255)},   {"maroon", Color::rgb8(128, 0, 0)},
    {"navy", Color::rgb8(0, 0, 128)},        {"olive", Color::rgb8(128, 128, 0)},
    {"orange", Color::rgb8(255, 165, 0)},    {"purple", Color::rgb8(128, 0, 128)},
    {"red", Color::rgb8(255, 0, 0)},         {"silver", Color::rgb8(192, 192, 192)},
    {"teal", Color::rgb8(0, 128, 128)},      {"white", Color::rgb8(255, 255, 255)},
    {"yellow", Color::rgb8(255, 255, 0)},
};

enum class TagKind { Color, Size, Bold, Italic };

constexpr std::string_view kNoParseOpen = "<noparse>";
constexpr std::string_view kNoParseClose = "</noparse>";

struct Tag {
    TagKind kind;
    bool closing = false;
    std::optional<Color> color;
    float size = 0;
    size_t length = 0;  // bytes of the whole tag
};

// Strips one pair of matching quotes, single or double. A value with a quote on one side only, or
// with two different ones, comes back unchanged and then fails to parse as a colour or size.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Reads a tag starting at text[pos] == '<'; empty when it is not markup.
std::optional<Tag> readTag(std::string_view text, size_t pos) {
    // The tag ends at the first '>', even if another '<' comes before it. In "<x <b>" the body is
    // "x <b", which is no known tag, so the first '<' becomes text and the scan later finds <b> on
    // its own.
    const size_t end = text.find('>', pos);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    Tag t;
    t.length = end - pos + 1;
    if (!body.empty() && body.front() == '/') {
        t.closing = true;
        body.remove_prefix(1);
    }
    const size_t eq = body.find('=');
    // Without '=', eq is npos and substr takes the whole body as the name. The comparisons below
    // are exact, so "<B>" or "<b >" is not markup.
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : unquote(body.substr(eq + 1));
    if (name == "b" && eq == std::string_view::npos) {
        t.kind = TagKind::Bold;
    } else if (name == "i" && eq == std::string_view::npos) {
        t.kind = TagKind::Italic;
    } else if (name == "color") {
        t.kind = TagKind::Color;
        if (!t.closing) {
            t.color = parseColor(value);
            // An unreadable colour makes the whole tag plain text, so no colour is pushed and a
            // later </color> cannot match this tag.
            if (!t.color) return std::nullopt;
        } else if (eq != std::string_view::npos) {
            return std::nullopt;
        }
    } else if (name == "size") {
        t.kind = TagKind::Size;
        if (!t.closing) {
            int n = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The number must fill the whole value: "24" passes, while "24px", "1.5" and "-3"
            // leave the tag as text.
            if (ec != std::errc() || p != value.data() + value.size() || n < 0) return std::nullopt;
            t.size = float(n);
        } else if (eq != std::string_view::npos) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    return t;
}

}  // namespace

// With '#', six digits give an opaque colour and eight set alpha as well: "#FF8000" yields 255,
// 128, 0 and alpha 255. Any other length or a non-hex character gives an empty result. Names match
// in any letter case.
std::optional<Color> parseColor(std::string_view v) {
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        int bytes[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < v.size(); i += 2) {
            const int hi = hexDigit(v[i]), lo = hexDigit(v[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes[i / 2] = hi * 16 + lo;
        }
        return Color::rgb8(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    std::string lower(v);
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& n : kNames) {
        if (lower == n.name) return n.color;
    }
    return std::nullopt;
}

std::vector<TextRun> parseRichText(std::string_view text, float baseSize, bool baseBold, bool baseItalic, bool richText) {
    std::vector<TextRun> runs;
    if (!richText) {
        if (!text.empty()) runs.push_back({std::string(text), std::nullopt, baseSize, baseBold, baseItalic});
        return runs;
    }
    // Each kind of tag nests on its own stack; a closing tag ends the newest of its kind.
    std::vector<Color> colors;
    std::vector<float> sizes;
    // Bold and italic need no stack, because a count of the open tags says all there is to know.
    int bold = 0, italic = 0;
    TextRun cur{{}, std::nullopt, baseSize, baseBold, baseItalic};
    // The style comes from the tags open at this moment. Base bold and italic are combined by OR,
    // so markup can add them but not switch them off.
    auto style = [&] {
        TextRun r;
        if (!colors.empty()) r.color = colors.back();
        r.size = sizes.empty() ? baseSize : sizes.back();
        r.bold = baseBold || bold > 0;
        r.italic = baseItalic || italic > 0;
        return r;
    };
    // Stores the run under the style it was started with. It must come before cur is replaced by
    // style(), or the text gathered so far would be lost. Empty runs are dropped, so "<b><i>x"
    // yields a single run.
    auto flush = [&] {
        if (!cur.text.empty()) runs.push_back(std::move(cur));
        cur = TextRun{};
    };
    size_t i = 0;
    while (i < text.size()) {
        // Checked before readTag, so tags inside the block are never examined. The content joins
        // the current run without a break in style. A <noparse> with no closing tag falls through
        // and shows as written.
        if (text[i] == '<' && text.substr(i, kNoParseOpen.size()) == kNoParseOpen) {
            const size_t close = text.find(kNoParseClose, i + kNoParseOpen.size());
            if (close != std::string_view::npos) {
                cur.text.append(text.substr(i + kNoParseOpen.size(), close - i - kNoParseOpen.size()));
                i = close + kNoParseClose.size();
                continue;
            }
        }
        if (text[i] == '<') {
            if (auto tag = readTag(text, i)) {
                bool applied = true;
                switch (tag->kind) {
                    case TagKind::Color:
                        if (!tag->closing) {
                            flush();
                            colors.push_back(*tag->color);
                        } else if (!colors.empty()) {
                            flush();
                            colors.pop_back();
                        } else {
                            // A closing tag with nothing open is left unapplied, so its '<' is
                            // copied below and the rest follows as ordinary characters.
                            applied = false;
                        }
                        break;
                    case TagKind::Size:
                        if (!tag->closing) {
                            flush();
                            sizes.push_back(tag->size);
                        } else if (!sizes.empty()) {
                            flush();
                            sizes.pop_back();
                        } else {
                            applied = false;
                        }
                        break;
                    case TagKind::Bold:
                        if (!tag->closing || bold > 0) {
                            flush();
                            bold += tag->closing ? -1 : 1;
                        } else {
                            applied = false;
                        }
                        break;
                    case TagKind::Italic:
                        if (!tag->closing || italic > 0) {
                            flush();
                            italic += tag->closing ? -1 : 1;
                        } else {
                            applied = false;
                        }
                        break;
                }
                if (applied) {
                    cur = style();
                    i += tag->length;
                    continue;
                }
            }
        }
        // Copying byte by byte keeps UTF-8 intact, since no byte of a multi-byte character equals
        // '<'.
        cur.text.push_back(text[i]);
        ++i;
    }
    if (!cur.text.empty()) runs.push_back(cur);
    return runs;
}

// Wraps every '<' in a noparse block of its own rather than the whole text in one, which a typed
// "</noparse>" would end early. That input becomes "<noparse><</noparse>/noparse>" and reads back
// as typed. A '>' needs no escape, because a tag has to begin with '<'.
std::string escapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<') {
            out += kNoParseOpen;
            out += '<';
            out += kNoParseClose;
        } else {
            out += c;
        }
    }
    return out;
}

std::string stripRichText(std::string_view text) {
    std::string out;
    // Size and style are thrown away, so the base values passed here do not matter.
    for (const auto& r : parseRichText(text, 0, false, false, true)) out += r.text;
    return out;
}

}  // namespace eng
