/*
 * Decides whether a page address may carry the access value and writes it into the query if so.
 * httpsHost reduces an address to a bare lower-case host, and both sides go through it:
 * trustedHosts builds the list with it and withAccessValue looks up the target with it. The
 * comparison is therefore between two strings normalised the same way, and a host matches only as
 * a whole, so a subdomain of a listed host does not match.
 */
#include "shell/WebPageAddress.h"

#include <algorithm>
#include <cctype>

#include "server/records/ClientInfoRecords.h"

namespace web_page {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    // Only `s` is lowered, so `prefix` must be passed in lower case.
    return s.size() >= prefix.size() && lower(s.substr(0, prefix.size())) == prefix;
}

}  // namespace

std::optional<std::string> httpsHost(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (!startsWithNoCase(url, kScheme)) return std::nullopt;
    std::string_view rest = url.substr(kScheme.size());
    // Browsers end the authority at a backslash too, so it must end here as well.
    std::string_view authority = rest.substr(0, rest.find_first_of("/\\?#"));
    // A user part ("trusted.example@other.example") does not name the host.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    std::string_view host = authority;
    // A bracketed IPv6 host has colons of its own, so it is cut at the bracket: "[::1]:8443" gives
    // "[::1]".
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = host.substr(0, close + 1);
    } else if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    // A trailing dot names the same host.
    while (!host.empty() && host.back() == '.') host.remove_suffix(1);
    if (host.empty()) return std::nullopt;
    return lower(host);
}

std::vector<std::string> trustedHosts(const ResGetClientInfo* info) {
    std::vector<std::string> hosts;
    if (!info) return hosts;
    for (const std::string* url : {&info->terms_of_service_url, &info->news_url, &info->how_to_play_in_game_url,
                                   &info->how_to_play_main_menu_url, &info->cdn_url}) {
        auto host = httpsHost(*url);
        if (host && std::find(hosts.begin(), hosts.end(), *host) == hosts.end()) hosts.push_back(*host);
    }
    return hosts;
}

std::string escape(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Unsigned bytes keep the isalnum call defined and the shift below within the 16 digits; a
    // space (0x20) becomes "%20", and a multi-byte UTF-8 character becomes one escape per byte.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string withAccessValue(std::string_view url, std::string_view value, const std::vector<std::string>& hosts) {
    const auto host = httpsHost(url);
    if (!host || std::find(hosts.begin(), hosts.end(), *host) == hosts.end()) return std::string(url);

    const size_t hash = url.find('#');
    const std::string_view beforeFragment = url.substr(0, hash);
    const std::string_view fragment = hash == std::string_view::npos ? std::string_view() : url.substr(hash);

    std::string out(beforeFragment);
    // Searched only before the fragment, since a '?' after '#' does not start a query. `out` is
    // not empty here, because a host was found in it.
    const size_t question = beforeFragment.find('?');
    if (question == std::string_view::npos)
        out += '?';
    else if (out.back() != '?' && out.back() != '&')
        out += '&';
    out += kValueParameter;
    out += '=';
    out += escape(value);
    out += fragment;
    return out;
}

}  // namespace web_page
