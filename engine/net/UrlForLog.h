#pragma once

#include <string>
#include <string_view>

namespace eng {

// The part of an address that is safe for a log line: the scheme and the host
// ("https://example.com", "mailto:", "file://"). Paths, queries, user names and
// ports are left out because addresses may carry session strings or personal
// data. Text without a readable scheme gives "(address)".
std::string urlForLog(std::string_view url);

}  // namespace eng
