#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::utf8 {

// Code points of a UTF-8 text; malformed bytes are dropped, so text typed or
// pasted from outside never carries half a character further.
std::vector<char32_t> decode(std::string_view text);
void append(std::string& out, char32_t cp);
std::string encode(const std::vector<char32_t>& cps);
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValid(std::string_view text);
// Number of characters (code points), not bytes.
size_t length(std::string_view text);

}  // namespace eng::utf8
