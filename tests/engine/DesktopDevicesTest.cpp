/*
 * Checks the desktop web view, the external link rules and the command-line deep links. Web view
 * tests that need a running engine go through PanelBench, which installs a real DesktopWebView in
 * the engine's Devices and records its events as short strings. Such a test calls loadUrl, steps
 * frames until an event is in, and then reads the address, title or button from the view. Title
 * and address parsing are static functions and are called directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/desktop/CommandLineDeepLinks.h"
#include "engine/desktop/DesktopExternalLinks.h"
#include "engine/desktop/DesktopWebView.h"
#include "engine/device/Devices.h"
#include "engine/device/FakeExternalLinks.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "tests/support/Films.h"
#include "tests/support/Harness.h"
#include "tests/support/LocalServer.h"
#include "tests/support/Screenshot.h"

using eng::desktop::CommandLineDeepLinks;
using eng::desktop::DesktopExternalLinks;
using eng::desktop::DesktopWebView;
using eng::device::WebViewEvent;
using Lines = std::vector<std::string>;

namespace {

// view is a borrowed pointer: Devices takes the object over, so view would dangle if a test
// installed another web view. The listener captures this, so a bench has to stay where it was
// built.
struct PanelBench {
    testing_support::Harness h;
    DesktopWebView* view = nullptr;
    Lines events;

    PanelBench() {
        auto made = std::make_unique<DesktopWebView>(h.engine());
        view = made.get();
        devices().setWebView(std::move(made));
        view->setListener([this](const WebViewEvent& e) {
            events.push_back(std::string(e.type == WebViewEvent::Type::Loaded ? "loaded" : "error"));
        });
    }
    eng::device::Devices& devices() { return h.engine().service<eng::device::Devices>(); }
    // A cast to a reference throws std::bad_cast when Devices holds another kind of external
    // links, so the fake must be the one installed.
    eng::device::FakeExternalLinks& external() { return dynamic_cast<eng::device::FakeExternalLinks&>(devices().externalLinks()); }
    // Steps up to 300 frames, waiting for HTTP activity before each, and stops as soon as cond
    // holds; a cond that is true from the start costs no frame. Giving up returns false, so
    // callers wrap it in ASSERT_TRUE.
    bool runUntil(const std::function<bool()>& cond) {
        for (int i = 0; i < 300; ++i) {
            if (cond()) return true;
            h.engine().service<eng::HttpClient>().waitForActivity(20);
            h.step();
        }
        // The last step may have met the condition, and the loop has not looked since.
        return cond();
    }
};

TEST(DesktopWebView, ReadsAPagesTitleAsPlainText) {
    struct Case {
        const char* html;
        const char* title;
    };
    // Tags match in either case and with attributes, and without an end tag the title runs to the
    // end of the text. Entities become plain characters, so escaped brackets stay in the title as
    // text. Surrounding whitespace and bytes that are not valid UTF-8 are dropped, and an overlong
    // title is cut at a whole character with an ellipsis.
    const std::vector<Case> cases = {
        {"<html><head><title>服務條款</title></head></html>", "服務條款"},
        {"<TITLE lang=\"zh\">\n  News &amp; Events \t</TITLE>", "News & Events"},
        {"<title>&lt;b&gt;bold&lt;/b&gt;</title>", "<b>bold</b>"},
        {"<p>no title here</p>", ""},
        {"<title>never closed", "never closed"},
        {"<title>\xff\xfe broken \xe6\x9c</title>", "broken"},
        {"<title>一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十多</title>",
         "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(DesktopWebView::titleOf(c.html), c.title);
    }
}

TEST(DesktopWebView, ShowsTheAddressWithoutTheQueryThatMayCarryASession) {
    EXPECT_EQ(DesktopWebView::addressForScreen("https://a.example/terms?v=SECRET#top"), "https://a.example/terms");
    EXPECT_EQ(DesktopWebView::addressForScreen("https://a.example/terms#part"), "https://a.example/terms");
}

TEST(DesktopWebView, AServedPageShowsItsTitleAndABrowserButtonThatOpensIt) {
    testing_support::LocalServer server(std::make_unique<httplib::Server>());
    server->Get("/terms", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><head><title>服務條款 &amp; 隱私</title></head><body>…</body></html>", "text/html; charset=utf-8");
    });
    ASSERT_TRUE(server.start());
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    for (bool browser : {true, false}) {
        SCOPED_TRACE(browser ? "with a browser" : "without a browser");
        PanelBench b;
        b.external().setCanOpenWebPages(browser);
        b.view->setMargins(40, 200, 40, 200);
        b.view->setVisible(true);
        b.view->loadUrl(base + "/terms?v=SESSION");
        // The address is set by loadUrl itself, before a frame has run, and leaves out the query.
        EXPECT_EQ(b.view->shownAddress(), base + "/terms");
        ASSERT_TRUE(b.runUntil([&] { return !b.events.empty(); }));
        EXPECT_EQ(b.events, Lines{"loaded"});
        EXPECT_EQ(b.view->shownTitle(), "服務條款 & 隱私");
        EXPECT_EQ(b.view->browserButtonShown(), browser);
        if (!browser) continue;
        // The button is found as the last child of the panel, so a child added after it would
        // break this lookup.
        auto* button = b.view->panel()->child(b.view->panel()->childCount() - 1)->getComponent<eng::Button>();
        ASSERT_TRUE(button);
        button->click();
        // The click passes on the full URL with its query, although the screen shows only the part
        // before it.
        EXPECT_EQ(b.external().script().callsTo("openUrl").size(), 1u);
        EXPECT_EQ(b.external().script().callsTo("openUrl")[0].args[0], base + "/terms?v=SESSION") << "the page as the dialog asked";
    }
    server.stop();
}

TEST(DesktopWebView, APageThatCannotBeFetchedIsAnErrorAndOtherSchemesAreRefused) {
    testing_support::TempDir dir;
    testing_support::writeBytes(dir.path() / "page.html", {'<', 't', 'i', 't', 'l', 'e', '>', 'L', '<', '/', 't', 'i', 't', 'l', 'e', '>'});
    struct Case {
        std::string url;
        Lines events;
        std::string title;
    };
    const std::vector<Case> cases = {
        {"file://" + (dir.path() / "page.html").string(), {"loaded"}, "L"},
        {"file://" + (dir.path() / "missing.html").string(), {"error"}, ""},
        {"javascript:alert(1)", {"error"}, ""},
        {"ftp://example.com/x", {"error"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        PanelBench b;
        b.view->loadUrl(c.url);
        ASSERT_TRUE(b.runUntil([&] { return !b.events.empty(); }));
        EXPECT_EQ(b.events, c.events);
        EXPECT_EQ(b.view->shownTitle(), c.title);
        EXPECT_FALSE(b.view->browserButtonShown()) << "only web pages go to the browser";
    }
}

TEST(DesktopWebView, APictureOfThePanelOverItsRectangle) {
    testing_support::TempDir dir;
    const std::string html = "<title>遊戲說明</title>";
    testing_support::writeBytes(dir.path() / "help.html", std::vector<uint8_t>(html.begin(), html.end()));
    PanelBench b;
    eng::Renderer& renderer = testing_support::openHeadless(b.h.engine());
    b.view->setMargins(60, 240, 60, 240);
    b.view->setVisible(true);
    b.view->loadUrl("file://" + (dir.path() / "help.html").string());
    ASSERT_TRUE(b.runUntil([&] { return !b.events.empty(); }));
    // The loaded event can come partway through a step, so one more whole frame is run before the
    // picture is read.
    b.h.step();
    const eng::Texture frame = testing_support::readScreenshot(renderer, "desktop_web_view");
    // Inside the rectangle the light panel, outside it the black screen.
    EXPECT_GT(testing_support::pixelAt(frame, {360, 500}).sum(), 600);
    // x = 30 is less than the margin of 60 set above, so this point lies beside the panel.
    EXPECT_LT(testing_support::pixelAt(frame, {30, 640}).sum(), 30);
    EXPECT_LT(testing_support::pixelAt(frame, {360, 1260}).sum(), 30);
}

TEST(DesktopExternalLinks, OpensOnlyWebAndMailAddressesWithoutSpaces) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme is compared without regard to case and has to start the string, so a leading dash
    // is refused. A space or line break refuses the whole address, even after a valid https start.
    const std::vector<Case> cases = {
        {"https://example.com/a?b=c", true},
        {"HTTP://example.com/", true},
        {"mailto:help@example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"-https://example.com", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(DesktopExternalLinks::isOpenable(c.url), c.openable);
    }
    EXPECT_FALSE(DesktopExternalLinks(std::nullopt).canOpenWebPages());
}

TEST(CommandLineDeepLinks, TheLaunchLinkArrivesOnceWhenSomeoneListens) {
    testing_support::Harness h;
    CommandLineDeepLinks links("murkletw://GoShop?coin");
    EXPECT_EQ(links.launchLink(), "murkletw://GoShop?coin");
    Lines got;
    // A frame start with no listener must not use the link up. The first one after setListener
    // hands it over, and the one after that adds nothing.
    links.beginFrame();
    links.setListener([&](const std::string& l) { got.push_back(l); });
    links.beginFrame();
    links.beginFrame();
    EXPECT_EQ(got, Lines{"murkletw://GoShop?coin"});

    CommandLineDeepLinks refused("murkletw://GoShop?coin\r\nX");
    // The line break makes the whole link unusable; it is not shortened to the part before it. got
    // therefore keeps just its entry from the first object.
    EXPECT_EQ(refused.launchLink(), "");
    refused.setListener([&](const std::string& l) { got.push_back(l); });
    refused.beginFrame();
    EXPECT_EQ(got.size(), 1u);
}

}  // namespace
