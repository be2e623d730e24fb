/*
 * Maps asset types to their words and back through one table, builds a named template through the
 * running engine, and checks names and entry paths. Both checks return the first reason found,
 * testing emptiness and length before the scans over the text. They share the UTF-8 and control
 * character tests, but only an entry path may hold "/", so it is then checked segment by segment.
 */
#include "engine/assets/AssetTypes.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"

namespace eng {
namespace {

struct TypeWord {
    AssetType type;
    const char* word;
};

// Both directions search this table, so a new type needs a row here. Without one, toString() gives
// "?", a word assetTypeFromString() does not accept.
constexpr TypeWord kTypeWords[] = {
    {AssetType::Texture, "texture"}, {AssetType::SpriteAtlas, "spriteatlas"}, {AssetType::Text, "text"},
    {AssetType::Audio, "audio"},     {AssetType::Video, "video"},             {AssetType::Template, "template"},
    {AssetType::Manifest, "manifest"},
};

// The bytes are read as unsigned because a signed char would make every UTF-8 byte from 0x80 up
// negative, and so less than 0x20.
bool hasControlCharacter(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

}  // namespace

const char* toString(AssetType type) {
    for (const auto& tw : kTypeWords)
        if (tw.type == type) return tw.word;
    return "?";
}

// The match is exact, so "Texture" with a capital gives nullopt.
std::optional<AssetType> assetTypeFromString(std::string_view word) {
    for (const auto& tw : kTypeWords)
        if (word == tw.word) return tw.type;
    return std::nullopt;
}

Object* TemplateAsset::instantiate(Object* parent) const {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    return e->service<Templates>().instantiate(name, parent);
}

namespace asset_names {

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence must fit before its other bytes are read; i < n holds here, so the
        // subtraction cannot wrap.
        if (n - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC. The bytes C0 AF
            // would give 0x2F, a "/" in two bytes, which the range test below refuses.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not text.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

std::string whyBadName(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > kMaxNameBytes) return "the name is longer than 255 bytes";
    if (!isValidUtf8(name)) return "the name is not UTF-8 text";
    if (hasControlCharacter(name)) return "the name holds a control character";
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return "the name holds a path separator";
    // Only the whole name counts here, so "..a" passes.
    if (name == "." || name == "..") return "the name is a folder reference";
    return {};
}

std::string whyBadEntryPath(std::string_view path) {
    if (path.empty()) return "the entry path is empty";
    if (path.size() > kMaxEntryPathBytes) return "the entry path is longer than 1024 bytes";
    if (!isValidUtf8(path)) return "the entry path is not UTF-8 text";
    if (hasControlCharacter(path)) return "the entry path holds a control character";
    if (path.find('\\') != std::string_view::npos) return "the entry path holds a backslash";
    if (path.front() == '/') return "the entry path is absolute";
    size_t start = 0;
    // The last segment is tested before the loop ends, so a trailing slash is caught: for "a/"
    // start becomes 2, no further slash is found, and the segment from 2 is empty.
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view seg = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty()) return "the entry path has an empty segment";
        if (seg == "." || seg == "..") return "the entry path climbs folders";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return {};
}

}  // namespace asset_names

}  // namespace eng
