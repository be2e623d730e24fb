#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ResGetClientInfo;

// The address rule of the two web-page dialogs: the page gets the query
// parameter "v" with a secret value (the publisher SDK's session, or the news
// page's access token), but only when it lies on one of the game's own web
// hosts over https, so that a banner or notice that links elsewhere never
// hands the value to a stranger.
namespace web_page {

// The query parameter that carries the value.
inline constexpr std::string_view kValueParameter = "v";

// The hosts, in lower case, of the game's own web addresses in the client
// information (terms of service, news, the two how-to-play pages and the
// content server); none without client information. The store pages are
// other companies' hosts and are left out.
std::vector<std::string> trustedHosts(const ResGetClientInfo* info);

// The host of an https address in lower case (without user part and port);
// nothing for any other scheme or an address without a host.
[[nodiscard]] std::optional<std::string> httpsHost(std::string_view url);

// Percent-encoding of everything but the unreserved characters.
std::string escape(std::string_view value);

// The address with "v=" and the escaped value added to its query: "?v="
// when it has none, "v=" after a "?" or "&" that ends the query, and "&v="
// after a query of its own. A fragment stays at the end. An address whose
// host is not one of `hosts` comes back unchanged.
std::string withAccessValue(std::string_view url, std::string_view value, const std::vector<std::string>& hosts);

}  // namespace web_page
