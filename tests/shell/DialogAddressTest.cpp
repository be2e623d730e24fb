/*
 * Checks how a page address gets an access value and which hosts qualify for it. withAccessValue
 * adds the value as the query parameter `v` when the address is https and its host is in the given
 * list, and otherwise returns the address unchanged. trustedHosts builds such a list from the
 * client information, and httpsHost reads the host out of a single address. The cases are mostly
 * tables walked in a loop, with the case name or address as the trace.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "server/records/ClientInfoRecords.h"
#include "shell/WebPageAddress.h"

namespace {

// The entries are in lower case; the row with Game.Example.Test shows that the comparison ignores
// case while the address keeps its spelling.
const std::vector<std::string> kHosts{"game.example.test", "news.example.test"};

TEST(DialogAddress, AddsTheValueAsOneQueryParameterOnTheGamesOwnHostsOnly) {
    struct Case {
        const char* name;
        const char* url;
        const char* expected;
    };
    const Case cases[] = {
        {"no query", "https://game.example.test/notice", "https://game.example.test/notice?v=abc"},
        {"a query of its own", "https://game.example.test/notice?id=3", "https://game.example.test/notice?id=3&v=abc"},
        {"a question mark at the end", "https://game.example.test/notice?", "https://game.example.test/notice?v=abc"},
        {"a query ending in &", "https://game.example.test/n?id=3&", "https://game.example.test/n?id=3&v=abc"},
        {"a fragment stays last", "https://game.example.test/n?id=3#top", "https://game.example.test/n?id=3&v=abc#top"},
        {"a fragment without query", "https://game.example.test/n#top", "https://game.example.test/n?v=abc#top"},
        {"the host alone", "https://news.example.test", "https://news.example.test?v=abc"},
        {"upper-case scheme and host", "HTTPS://Game.Example.Test/a", "HTTPS://Game.Example.Test/a?v=abc"},
        {"a port", "https://game.example.test:8443/a", "https://game.example.test:8443/a?v=abc"},
        {"plain http", "http://game.example.test/a", "http://game.example.test/a"},
        {"another host", "https://evil.example.test/a?x=1", "https://evil.example.test/a?x=1"},
        {"a host that only ends like ours", "https://xgame.example.test/a", "https://xgame.example.test/a"},
        {"our host as a sub-domain of another", "https://game.example.test.evil.test/a",
         "https://game.example.test.evil.test/a"},
        {"our host as the user part", "https://game.example.test@evil.example.test/a",
         "https://game.example.test@evil.example.test/a"},
        {"a backslash before our host", "https://evil.example.test\\@game.example.test/",
         "https://evil.example.test\\@game.example.test/"},
        {"our host only in the query", "https://evil.example.test/?to=https://game.example.test",
         "https://evil.example.test/?to=https://game.example.test"},
        {"a file address", "file:///sdcard/page.html", "file:///sdcard/page.html"},
        {"an empty address", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(web_page::withAccessValue(c.url, "abc", kHosts), c.expected);
    }
}

TEST(DialogAddress, EscapesTheValueForAQuery) {
    // Left as they are, `&` would start another parameter and `+` could be read as a space, so
    // `a+b` becomes `a%2Bb`. The marks `~_.-` have no special role in a query and stay.
    EXPECT_EQ(web_page::withAccessValue("https://game.example.test/a", "a+b/c=d&e f~_.-", kHosts),
              "https://game.example.test/a?v=a%2Bb%2Fc%3Dd%26e%20f~_.-");
    // Escaping works on UTF-8 bytes, so this one character gives three escapes.
    EXPECT_EQ(web_page::escape("中"), "%E4%B8%AD");
}

TEST(DialogAddress, TrustsTheHostsOfTheGamesOwnAddressesInTheClientInformation) {
    EXPECT_TRUE(web_page::trustedHosts(nullptr).empty());
    ResGetClientInfo info;
    info.terms_of_service_url = "https://Terms.example.test/tos";
    info.news_url = "https://news.example.test/list?x=1";
    info.how_to_play_in_game_url = "https://help.example.test/in";
    info.how_to_play_main_menu_url = "https://help.example.test/menu";
    info.cdn_url = "https://cdn.example.test";
    // The two store addresses are filled in to show that they add no host to the list.
    info.google_play_url = "https://play.store.test/app";
    info.app_store_url = "https://apps.store.test/app";
    const auto hosts = web_page::trustedHosts(&info);
    // Seven addresses give four hosts: the store pages are left out, the two help addresses share
    // one entry, and `Terms` is put in lower case. The order is part of the comparison.
    EXPECT_EQ(hosts, (std::vector<std::string>{"terms.example.test", "news.example.test", "help.example.test",
                                               "cdn.example.test"}));
    info.news_url = "http://plain.example.test/list";
    EXPECT_EQ(web_page::trustedHosts(&info).size(), 3u) << "a page over plain http is not trusted";
}

TEST(DialogAddress, ReadsTheHostOfAnHttpsAddress) {
    struct Case {
        const char* url;
        std::optional<std::string> host;
    };
    // The user part, the port and a final dot are dropped. An IPv6 address keeps its brackets,
    // since the colons inside them do not start a port; an unclosed bracket or an empty host gives
    // no result.
    const Case cases[] = {
        {"https://a.test/x", "a.test"},
        {"https://user:pw@a.test:99/x", "a.test"},
        {"https://a.test./x", "a.test"},
        {"https://[::1]:8443/x", "[::1]"},
        {"https://", std::nullopt},
        {"https:///path", std::nullopt},
        {"ftp://a.test/", std::nullopt},
        {"https://[::1/x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(web_page::httpsHost(c.url), c.host);
    }
}

}  // namespace
