#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DeviceBench.h"
#include "tests/support/LogCapture.h"

using namespace eng;
using namespace eng::device;
using testing_support::DeviceBench;
using testing_support::LogCapture;

namespace {

using Lines = std::vector<std::string>;

}  // namespace

TEST(WebView, RecordsCallsButLogsOnlySchemeAndHost) {
    DeviceBench b;
    LogCapture logs;
    WebView& web = b.devices.webView();
    const std::string url = "https://news.example.com/board/page?v=SESSION-XYZ";
    web.setMargins(10, 20, 30, 40);
    web.setVisible(true);
    web.loadUrl(url);
    web.evaluateJs("post(navigator.userAgent)");
    EXPECT_EQ(b.web().script().calls(), (std::vector<DeviceCall>{
                                            {"setMargins", {"10", "20", "30", "40"}},
                                            {"setVisible", {"true"}},
                                            {"loadUrl", {url}},
                                            {"evaluateJs", {"post(navigator.userAgent)"}},
                                        }));
    EXPECT_TRUE(logs.contains("https://news.example.com"));
    EXPECT_FALSE(logs.contains("SESSION"));
    EXPECT_FALSE(logs.contains("/board"));
}

TEST(WebView, PageEventsReachTheListenerAndANewPageCancelsTheOldLoad) {
    DeviceBench b;
    Lines events;
    WebView& web = b.devices.webView();
    web.setListener([&](const WebViewEvent& e) {
        const char* kind = e.type == WebViewEvent::Type::Loaded ? "loaded" : e.type == WebViewEvent::Type::Message ? "message" : "error";
        events.push_back(std::string(kind) + ":" + e.text);
    });
    b.web().script().queue("loadUrl", Reply::answer(3));
    b.web().script().queue("loadUrl", Reply::answer(2));
    b.web().script().queue("loadUrl", Reply::fail(1, "net::ERR"));
    web.loadUrl("https://a.example/");
    b.h.step();
    web.loadUrl("https://b.example/");
    b.h.step(4);
    b.web().pageMessage("Mozilla/5.0");
    web.loadUrl("https://c.example/");
    b.h.step();
    EXPECT_EQ(events, (Lines{"loaded:https://b.example/", "message:Mozilla/5.0", "error:net::ERR"}));
}
