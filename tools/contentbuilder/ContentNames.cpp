/*
 * Checks names and relative paths by returning the reason for a refusal as text, with an empty
 * text meaning accepted, so a caller can put the reason straight into its own message. The path
 * check cuts at each "/" and hands the segments to the file name check. The hash text depends on
 * nothing but the bytes given.
 */
#include "tools/contentbuilder/ContentNames.h"

#include "engine/assets/AssetTypes.h"
#include "server/DeEncode.h"

namespace contentbuilder {
namespace {

constexpr size_t kMaxNameBytes = 255;

bool isNameCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

bool allNameCharacters(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!isNameCharacter(c)) return false;
    return true;
}

}  // namespace

std::string whyBadPackageName(std::string_view name) {
    if (name.empty()) return "a package name cannot be empty";
    if (name.size() > kMaxNameBytes) return "a package name is at most 255 bytes long";
    // The split is at the first ".", so a second one stays in the variant and is refused there:
    // "ui.hd" gives "ui" and "hd", "ui.hd.x" fails on "hd.x", and "ui." fails on an empty variant.
    const size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    if (!allNameCharacters(base))
        return "a package name is made of lower-case letters, digits and underscores, with at most one \".variant\"";
    if (dot == std::string_view::npos) return {};
    const std::string_view variant = name.substr(dot + 1);
    if (!allNameCharacters(variant))
        return "a package variant is made of lower-case letters, digits and underscores, after exactly one \".\"";
    return {};
}

std::string whyBadFileName(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > kMaxNameBytes) return "the name is longer than 255 bytes";
    if (name == ".") return "the name is a folder reference";
    if (name.find("..") != std::string_view::npos) return "the name holds \"..\"";
    if (name.find('\\') != std::string_view::npos) return "the name holds a backslash";
    if (name.find('/') != std::string_view::npos) return "the name holds a \"/\"";
    // The unsigned type matters: as a signed char, the bytes of non-ASCII UTF-8 letters would be
    // negative and count as below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return "the name holds a control character";
    if (!eng::asset_names::isValidUtf8(name)) return "the name is not UTF-8 text";
    return {};
}

std::string whyBadRelativePath(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.front() == '/') return "the path is absolute";
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Catches "a//b" and also "a/", where the last round starts at the end of the path and
        // finds nothing.
        if (segment.empty()) return "the path has an empty segment";
        if (std::string why = whyBadFileName(segment); !why.empty()) return why;
        if (slash == std::string_view::npos) return {};
        start = slash + 1;
    }
}

std::string hashFileText(std::span<const uint8_t> bytes) {
    return DeEncode::GetMd5Hash(bytes) + "\n" + std::to_string(bytes.size()) + "\n";
}

}  // namespace contentbuilder
