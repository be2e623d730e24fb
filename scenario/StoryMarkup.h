#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The conversions of the story markup that the message window, the backlog
// and the small boxes share.
namespace story_markup {

inline constexpr std::string_view kNext = "[NEXT]";

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
// The length of the character at i: a well-formed UTF-8 sequence as a whole,
// any other byte alone. Never runs past the end.
size_t charLength(std::string_view s, size_t i);
// The ASCII digits s[i, end) as an int; nothing when they are not all digits
// or do not fit.
std::optional<int> parseDigits(std::string_view s, size_t i, size_t end);

// Every occurrence of `from` replaced, scanning left to right.
std::string replaceAll(std::string_view s, std::string_view from, std::string_view to);
// "[USER_FIRST_NAME]" and then "[USER_LAST_NAME]" replaced by the player's names.
std::string withPlayerNames(std::string_view s);
// "\c[n]" and "\c[0]" become "</color>", then "\c[#" lower-case hex "]"
// becomes "<color=#...>"; other colour escapes stay.
std::string colourEscapesToTags(std::string_view s);
// "\f[" digits "]" removed.
std::string withoutSizeEscapes(std::string_view s);

}  // namespace story_markup
