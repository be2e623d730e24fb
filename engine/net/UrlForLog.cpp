/*
 * Cuts an address down to its scheme and host, leaving out user info, port, path, query and
 * fragment; text without a well-formed scheme becomes a fixed placeholder.
 */
#include "engine/net/UrlForLog.h"

#include <cctype>

namespace eng {

std::string urlForLog(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return "(address)";
    const std::string_view scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return "(address)";
    for (char ch : scheme) {
        const auto c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "(address)";
    }
    std::string out(scheme);
    out += ':';
    std::string_view rest = url.substr(colon + 1);
    // Without "//" the rest may be anything, so "mailto:name" gives just "mailto:".
    if (rest.substr(0, 2) != "//") return out;
    out += "//";
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The last '@' counts: "u:p@q@host" leaves "host", with no piece of the password.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    // A bracketed IPv6 host keeps its colons; otherwise a colon starts the port.
    if (!authority.empty() && authority.front() == '[') {
        // With no ']', npos + 1 wraps to 0 and the host comes out empty.
        authority = authority.substr(0, authority.find(']') + 1);
    } else {
        authority = authority.substr(0, authority.find(':'));
    }
    for (char ch : authority) {
        const auto c = static_cast<unsigned char>(ch);
        // A control byte, such as a line break, drops the whole host.
        if (c < 0x20 || c == 0x7f) return out;
    }
    out += authority;
    return out;
}

}  // namespace eng
