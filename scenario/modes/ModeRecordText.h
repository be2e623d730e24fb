#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading the positional text lists of the mode files, whose length the file
// decides: an entry past the end reads as empty, so no index leaves the list.
namespace mode_record {

inline std::string entry(const std::vector<std::vector<std::string>>& lists, size_t list, size_t index) {
    if (list >= lists.size() || index >= lists[list].size()) return {};
    return lists[list][index];
}

inline std::string entry(const std::vector<std::string>& list, size_t index) {
    return index < list.size() ? list[index] : std::string();
}

// A whole decimal number ("-" and digits, nothing else) within the int range;
// nothing for anything else.
inline std::optional<int> parseDecimal(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The same, 0 for anything that is not such a number.
inline int decimal(std::string_view text) { return parseDecimal(text).value_or(0); }

}  // namespace mode_record
