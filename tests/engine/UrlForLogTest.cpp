#include <gtest/gtest.h>

#include <vector>

#include "engine/net/UrlForLog.h"

using eng::urlForLog;

TEST(UrlForLog, KeepsOnlySchemeAndHost) {
    struct Case {
        const char* url;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"https://news.example.com/page?v=abc", "https://news.example.com"},
        {"https://user:secret@host.example:8443/p#frag", "https://host.example"},
        {"http://[::1]:8080/x", "http://[::1]"},
        {"mailto:help@example.com?subject=a&body=b", "mailto:"},
        {"file:///data/user/0/app/files/page.html", "file://"},
        {"murkletw://GoShop?coin", "murkletw://GoShop"},
        {"market://details?id=app", "market://details"},
        {"no scheme here", "(address)"},
        {"/relative/path:with-colon", "(address)"},
        {"", "(address)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(urlForLog(c.url), c.logged);
    }
}
