/*
 * Rewrites story text in whole passes over the string, each building a new one. The conversions
 * give replaceMatches a matcher that recognises one escape or placeholder at a byte offset, and
 * text already inserted is not scanned again within that pass. Where a conversion needs two
 * passes, the second reads the output of the first. Nothing here keeps state between calls.
 */
#include "scenario/StoryMarkup.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "engine/util/Utf8.h"
#include "scenario/ADVDatabase.h"

namespace story_markup {
namespace {

constexpr std::string_view kUserFirstName = "[USER_FIRST_NAME]";
constexpr std::string_view kUserLastName = "[USER_LAST_NAME]";

bool isLowerHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); }

// One left-to-right pass: wherever match(s, i) gives a length and a
// replacement, the matched bytes are replaced and the scan goes on after them.
using Matcher = std::function<std::optional<std::pair<size_t, std::string>>(std::string_view, size_t)>;
// A match must have a length of at least 1, since i moves on by that length alone.
std::string replaceMatches(std::string_view s, const Matcher& match) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        if (auto m = match(s, i)) {
            out += m->second;
            i += m->first;
        } else {
            out += s[i++];
        }
    }
    return out;
}

// "\f[" digits "]": the backlog does not keep sizes.
std::optional<std::pair<size_t, std::string>> sizeEscape(std::string_view s, size_t i) {
    // compare() clips at the end of the text, so a cut-off escape is simply unequal.
    if (s.compare(i, 3, "\\f[") != 0) return std::nullopt;
    size_t end = i + 3;
    while (end < s.size() && isDigit(s[end])) ++end;
    // At least one digit and the closing bracket are required: "\f[24]" at i = 0 stops with end =
    // 5 and gives length 6, while "\f[]" stays as text.
    if (end == i + 3 || end >= s.size() || s[end] != ']') return std::nullopt;
    return std::pair{end + 1 - i, std::string()};
}

// "\c[n]" and "\c[0]" close a colour; "\c[#" lower-case hex "]" opens one.
std::optional<std::pair<size_t, std::string>> colourOffEscape(std::string_view s, size_t i) {
    if (s.compare(i, 5, "\\c[n]") == 0 || s.compare(i, 5, "\\c[0]") == 0) return std::pair{size_t(5), std::string("</color>")};
    return std::nullopt;
}

std::optional<std::pair<size_t, std::string>> colourHexEscape(std::string_view s, size_t i) {
    if (s.compare(i, 4, "\\c[#") != 0) return std::nullopt;
    size_t end = i + 4;
    while (end < s.size() && isLowerHex(s[end])) ++end;
    if (end == i + 4 || end >= s.size() || s[end] != ']') return std::nullopt;
    // The copied part starts at the "#": for "\c[#ff0000]" at i = 0, end is 10, so "#ff0000" is
    // taken and 11 bytes are replaced.
    return std::pair{end + 1 - i, "<color=" + std::string(s.substr(i + 3, end - i - 3)) + ">"};
}

}  // namespace

// i must lie inside s, because its byte is read unchecked.
size_t charLength(std::string_view s, size_t i) {
    const auto b0 = uint8_t(s[i]);
    // A stray continuation byte (0x80 to 0xBF) falls into the first case and counts as 1.
    const size_t n = b0 < 0xC0 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
    return n > 1 && i + n <= s.size() && eng::utf8::isValid(s.substr(i, n)) ? n : 1;
}

std::optional<int> parseDigits(std::string_view s, size_t i, size_t end) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(s.data() + i, s.data() + end, value);
    // Stopping early, as in "12a", or overflowing an int gives nothing.
    if (ec != std::errc() || ptr != s.data() + end) return std::nullopt;
    return value;
}

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
    return replaceMatches(s, [from, to](std::string_view t, size_t i) -> std::optional<std::pair<size_t, std::string>> {
        if (t.compare(i, from.size(), from) == 0) return std::pair{from.size(), std::string(to)};
        return std::nullopt;
    });
}

std::string withPlayerNames(std::string_view s) {
    return replaceAll(replaceAll(s, kUserFirstName, ADVDatabase::UserFirstName()), kUserLastName,
                      ADVDatabase::UserLastName());
}

std::string colourEscapesToTags(std::string_view s) {
    // The inner result is a temporary that lives until the outer pass has built its own string.
    return replaceMatches(replaceMatches(s, colourOffEscape), colourHexEscape);
}

std::string withoutSizeEscapes(std::string_view s) { return replaceMatches(s, sizeEscape); }

}  // namespace story_markup
