/*
 * Checks how the web view manager turns deep links into shop and chapter actions, and how it
 * places, shows and loads web pages. A WebStage installs one recorder behind the three destination
 * roles, so what a link causes lands in a single ordered list, while page calls are read back from
 * the fake web view's script. Links are injected and acted on a few frames later, once the home
 * page is idle, so the link tests enter the home scene and step before they look. The page tests
 * compare the device calls in order, because margins, showing and loading must follow one another.
 */
#include "boot/webView_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/DeepLinkHooks.h"
#include "boot/roles/ShopTabs.h"
#include "boot/roles/StoryStart.h"
#include "boot/templates/VideoTemplates.h"
#include "boot/video_manager.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "engine/core/Templates.h"
#include "engine/device/Devices.h"
#include "engine/device/FakeDeepLinks.h"
#include "engine/device/FakeWebView.h"
#include "engine/ui/RectTransform.h"
#include "server/ServerResCache.h"
#include "shell/FileManager.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"
#include "shell/roles/HomeNavigation.h"
#include "shell/templates/DialogTemplates.h"
#include "shell/templates/LoadingTemplates.h"
#include "tests/support/Films.h"
#include "tests/support/Harness.h"

using eng::device::DeviceCall;
using eng::device::FakeDeepLinks;
using eng::device::FakeWebView;
using eng::device::Reply;
using Lines = std::vector<std::string>;

namespace {

// The home page and the shop as the deep links reach them, recording each call.
struct ScriptedDestinations final : HomeNavigation, StoryStart, ShopTabs {
    // Not owned: it points at the stage's list and must be set before a link is acted on, since
    // the recording methods follow it unchecked.
    Lines* actions = nullptr;
    void goMyPage() override {}
    void goStoryMap() override {}
    void goAppealTime() override {}
    // Recorded as its own line so that the tests also prove the order, with pages closed before
    // the shop or chapter opens.
    void closePageAndPopup() override { actions->push_back("close pages"); }
    void goAdventure(int id) override { actions->push_back("adventure " + std::to_string(id)); }
    void popShopTab(int tab) override { actions->push_back("shop " + std::to_string(tab)); }
};

// The hook and the recorder hold addresses inside the stage, so it must stay where it was built.
struct WebStage {
    testing_support::Harness h;
    webView_manager* web = nullptr;
    Lines actions;
    bool busy = false;

    // The templates come before GetInstance because the dialog layer is expected to be there as
    // soon as the manager is.
    WebStage() {
        registerLoadingTemplates(h.engine().service<eng::Templates>());
        registerVideoTemplates(h.engine().service<eng::Templates>());
        registerDialogTemplates(h.engine().service<eng::Templates>());
        h.engine().registerScene("MyPage", [](eng::Engine&) {});
        h.engine().registerScene("Title", [](eng::Engine&) {});
        web = webView_manager::GetInstance();
        // A non-fatal check, as a constructor cannot use the ASSERT forms, which return from the
        // function.
        EXPECT_TRUE(web->popUp_root.get()) << "the dialog service's normal layer";
        // Reads the flag at each call, so a test can begin and end a chapter just by setting busy.
        DeepLinkHooks::of(h.engine()).storyOrTutorialRunning = [this] { return busy; };
        // One object fills all three roles; separate recorders would lose the order between
        // closing pages and opening the shop.
        auto destinations = std::make_shared<ScriptedDestinations>();
        destinations->actions = &actions;
        eng::installRole<HomeNavigation>(h.engine(), destinations);
        eng::installRole<StoryStart>(h.engine(), destinations);
        eng::installRole<ShopTabs>(h.engine(), destinations);
    }
    // Like links() below, throws std::bad_cast if the device is not the fake one.
    FakeWebView& view() { return dynamic_cast<FakeWebView&>(h.engine().service<eng::device::Devices>().webView()); }
    FakeDeepLinks& links() { return dynamic_cast<FakeDeepLinks&>(h.engine().service<eng::device::Devices>().deepLinks()); }
    // The step lets the scene change take effect before a link or a blocker arrives.
    void enterHome() {
        h.engine().loadScene("MyPage");
        h.step();
    }
    // A rectangle of that size and place (centre offset) under the dialog layer.
    eng::Object* container(eng::Vec2 sizeOf, eng::Vec2 at = {}) {
        eng::Object* o = eng::Object::create("box", web->popUp_root.get());
        auto* rt = o->addComponent<eng::RectTransform>();
        // With the centred position set next, this fixes the margins: the box reaches half its
        // size to each side of its offset.
        rt->sizeDelta = sizeOf;
        rt->setAnchoredPosition(at);
        return o;
    }
    // Returns a copy, so a list already taken is not touched by a later clearCalls.
    std::vector<DeviceCall> calls() { return view().script().calls(); }
    // A replaced container can still hang in the tree while it waits to be destroyed, so those are
    // left out; otherwise a correct replacement would count as two.
    int containersNamedBg() {
        int n = 0;
        eng::Object* root = web->popUp_root.get();
        for (size_t i = 0; root && i < root->childCount(); ++i)
            if (root->child(i)->name() == webView_manager::kContainerName && !root->child(i)->isBeingDestroyed()) ++n;
        return n;
    }
};

// The part before the first question mark must match exactly, so a trailing slash or another
// letter case does nothing at all. The part after it picks the tab, and only up to a second
// question mark: "ticket?more" still gives 1. Digits count only in their plain form, so "3" gives
// tab 3 while "03", "-1" and "4" fall back to 0, as do unknown words and an absent query.
TEST(WebViewManager, DeepLinksPickTheirActionByTheWholeAddressBeforeTheQuestionMark) {
    struct Case {
        const char* link;
        Lines actions;
    };
    const std::vector<Case> cases = {
        {"murkletw://GoShop?coin", {"close pages", "shop 2"}},
        {"murkletw://GoShop?ticket?more", {"close pages", "shop 1"}},
        {"murkletw://GoShop?motedo", {"close pages", "shop 3"}},
        {"murkletw://GoShop?Coin", {"close pages", "shop 0"}},
        {"murkletw://GoShop?", {"close pages", "shop 0"}},
        {"murkletw://GoShop", {"close pages", "shop 0"}},
        {"murkletw://GoShop?3", {"close pages", "shop 3"}},
        {"murkletw://GoShop?4", {"close pages", "shop 0"}},
        {"murkletw://GoShop?03", {"close pages", "shop 0"}},
        {"murkletw://GoShop?-1", {"close pages", "shop 0"}},
        {"murkletw://GoShop/?coin", {}},
        {"MURKLETW://GoShop?coin", {}},
        {"murkletw://goshop?coin", {}},
        {"murkletw://HuntEventFreeStory", {"adventure 10200101"}},
        {"murkletw://HuntEventFreeStory?anything at all", {"adventure 10200101"}},
        {"https://example.com/", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        WebStage s;
        ServerResCache::HuntData() = std::make_shared<ResGetHuntData>();
        // The chapter number comes from the cached event data and not from the link, so the
        // expected action repeats this value.
        ServerResCache::HuntData()->freeStoryID = 10200101;
        s.enterHome();
        s.links().injectLink(c.link);
        s.h.step(3);
        EXPECT_EQ(s.actions, c.actions);
        // Links that match nothing are dropped too; one left behind would be tried again on later
        // frames.
        EXPECT_TRUE(s.web->deeplinkURL.empty());
    }
}

TEST(WebViewManager, TheHuntLinkDoesNothingWithoutAKnownHuntEvent) {
    WebStage s;
    s.enterHome();
    s.links().injectLink("murkletw://HuntEventFreeStory");
    s.h.step(3);
    // Not even "close pages" is recorded: without event data the link must leave the player's
    // current page alone.
    EXPECT_TRUE(s.actions.empty());
}

// A link that arrives during the start, a chapter or a dialog waits for the
// home page with nothing over it; of several, only the newest is acted on.
TEST(WebViewManager, DeepLinksWaitForTheIdleHomePageAndOnlyTheNewestIsKept) {
    // A pair of steps that makes the home page busy and then idle again, with everything between
    // them shared by the cases.
    struct Case {
        const char* name;
        void (*occupy)(WebStage&);
        void (*release)(WebStage&);
    };
    const std::vector<Case> cases = {
        {"another scene", [](WebStage& s) { s.h.engine().loadScene("Title"); }, [](WebStage& s) { s.h.engine().loadScene("MyPage"); }},
        {"the loading overlay", [](WebStage&) { loading_manager::GetInstance()->startLoading(false, 0); },
         [](WebStage&) { loading_manager::GetInstance()->DoneLoading(); }},
        {"a dialog", [](WebStage&) { popUP_manager::GetInstance()->isPOPing = true; },
         [](WebStage&) { popUP_manager::GetInstance()->isPOPing = false; }},
        {"a chapter or the tutorial", [](WebStage& s) { s.busy = true; }, [](WebStage& s) { s.busy = false; }},
        {"a film", [](WebStage&) { video_manager::GetInstance()->playVideoFromURL("/never/there.mp4", {}, false); },
         [](WebStage& s) {
             // Ends the film by hand, stopping the device and hiding the player object, so the
             // case need not wait for the film to finish.
             s.h.engine().service<eng::device::Devices>().videoPlayer().stop();
             if (eng::Object* o = video_manager::instance()->video_Controller.get()) o->setActive(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebStage s;
        s.enterHome();
        c.occupy(s);
        // Lets the blocker take hold first; a link injected earlier could be acted on before it.
        s.h.step();
        s.links().injectLink("murkletw://GoShop?coin");
        // This link replaces the waiting one, so "shop 2" must never be recorded.
        s.links().injectLink("murkletw://GoShop?ticket", 3);
        // Ten frames show that the link waits as long as the page is busy and is neither run nor
        // discarded.
        s.h.step(10);
        EXPECT_TRUE(s.actions.empty());
        EXPECT_EQ(s.web->deeplinkURL, "murkletw://GoShop?ticket");
        c.release(s);
        s.h.step(3);
        EXPECT_EQ(s.actions, (Lines{"close pages", "shop 1"}));
        s.h.step(10);
        // Two entries are one link: "close pages" and "shop 1".
        EXPECT_EQ(s.actions.size(), 2u) << "acted on once";
    }
}

// Margins are distances from the edges of a 720 x 1280 screen, with y growing upwards. A 300 x 400
// box at offset (210, 440) has its centre at (570, 1080), so it spans 420 to 720 across and 880 to
// 1280 up: left 420, bottom 880, top and right 0.
TEST(WebViewManager, AContainerAtTheScreensTopRightHasNoTopOrRightMargin) {
    WebStage s;
    struct Case {
        const char* name;
        eng::Vec2 size, at;
        std::array<int, 4> margins;  // left, top, right, bottom
    };
    // In the last case 720 - 469 leaves 251, which cannot be halved: 126 goes left and 125 right,
    // so margins and width still add up to 720.
    const std::vector<Case> cases = {
        {"top-right corner", {300, 400}, {210, 440}, {420, 0, 0, 880}},
        {"whole screen", {720, 1280}, {0, 0}, {0, 0, 0, 0}},
        {"centred 469 x 770", {469, 770}, {0, 0}, {126, 255, 125, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Object* box = s.container(c.size, c.at);
        EXPECT_EQ(webView_manager::MarginsOf(*box), c.margins);
    }
}

TEST(WebViewManager, APageShowsOneFrameAfterItsMarginsAndLoadsWithSpacesEscaped) {
    WebStage s;
    // The delayed reply keeps the end of the load apart from the call that starts it.
    s.view().script().setStanding("loadUrl", Reply::answer(2));
    eng::Object* box = s.container({300, 400}, {210, 440});
    s.web->openWebView("https://example.com/a page?x=1 2", box);
    // Before the first step only the margins are set. Showing the view in the same frame would put
    // it on screen before its new place is in force.
    EXPECT_EQ(s.calls(), (std::vector<DeviceCall>{{"setMargins", {"420", "0", "0", "880"}}}));
    s.h.step();
    s.h.step(3);
    // Spaces are escaped in the path and in the query alike, and the script runs last, after the
    // load.
    EXPECT_EQ(s.calls(), (std::vector<DeviceCall>{{"setMargins", {"420", "0", "0", "880"}},
                                                  {"setVisible", {"true"}},
                                                  {"loadUrl", {"https://example.com/a%20page?x=1%202"}},
                                                  {"evaluateJs", {webView_manager::kUserAgentScript}}}));
}

TEST(WebViewManager, ASecondOpeningHidesTheFirstAndKeepsOneOwnContainer) {
    WebStage s;
    // Given a size instead of an object, the manager makes its own centred container, which it
    // must later replace itself.
    s.web->openWebView("https://a.example/", eng::Vec2{469, 770});
    s.h.step(2);
    // Forgets the first page's calls, so the front of the list is the first thing the second
    // opening does.
    s.view().script().clearCalls();
    s.web->openWebView("http://b.example/", eng::Vec2{200, 300});
    EXPECT_EQ(s.calls().front(), (DeviceCall{"setVisible", {"false"}}));
    s.h.step(2);
    EXPECT_EQ(s.containersNamedBg(), 1);
    EXPECT_EQ(s.calls().back(), (DeviceCall{"loadUrl", {"http://b.example/"}}));
    // A centred 200 x 300 box leaves (720 - 200) / 2 = 260 at the sides and (1280 - 300) / 2 = 490
    // above and below.
    EXPECT_EQ(s.calls()[1], (DeviceCall{"setMargins", {"260", "490", "260", "490"}}));
}

TEST(WebViewManager, HidingOrFlippingBeforeAnyPageDoesNothing) {
    WebStage s;
    // With no page opened yet, neither call may reach the device, not even to show an empty view.
    s.web->SetVisibility(true);
    s.web->web_OpenClose();
    s.h.step();
    EXPECT_TRUE(s.calls().empty());
    s.web->openWebView("https://a.example/", s.container({100, 100}));
    s.h.step(2);
    s.view().script().clearCalls();
    s.web->web_OpenClose();
    s.web->web_OpenClose();
    // The opened page counts as visible, so the first flip hides it and the second shows it again.
    EXPECT_EQ(s.calls(), (std::vector<DeviceCall>{{"setVisible", {"false"}}, {"setVisible", {"true"}}}));
}

// Only pages of the application's fixed list are served from its folder;
// another address that is not a web address could name any file or scheme.
TEST(WebViewManager, LocalPagesComeOnlyFromTheApplicationsList) {
    struct Case {
        const char* name;
        const char* url;
        std::vector<const char*> files;  // under the resources folder
        bool loads;
    };
    // A listed page loads only when its picture and script are there as well, so one missing file
    // stops the whole page. The rest are refused for their address, even where the files exist.
    const std::vector<Case> cases = {
        {"the listed page with its files", "html/webview_test.html",
         {"html/webview_test.jpg", "html/webview_test.js", "html/webview_test.html"}, true},
        {"the listed page without its script", "html/webview_test.html", {"html/webview_test.jpg", "html/webview_test.html"}, false},
        {"a page not on the list", "html/other.html", {"html/other.jpg", "html/other.js", "html/other.html"}, false},
        {"a way out of the folder", "../html/webview_test.html", {}, false},
        {"a file address", "file:///etc/passwd", {}, false},
        {"a script address", "javascript:alert(1)", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebStage s;
        // The space in the folder name makes the lookup of the files cope with such a path.
        const auto resources = s.h.dir() / "app resources";
        FileManager::SetResourcesRoot(resources);
        // One byte will do, since only the presence of the files is tested.
        for (const char* f : c.files) testing_support::writeBytes(resources / f, {'x'});
        s.web->openWebView(c.url, s.container({100, 100}));
        s.h.step(3);
        const std::vector<DeviceCall> loads = s.view().script().callsTo("loadUrl");
        if (!c.loads) {
            EXPECT_TRUE(loads.empty());
            // The view is still shown once for a refused address; only the load is withheld.
            EXPECT_EQ(s.view().script().callsTo("setVisible").size(), 1u) << "shown, nothing loaded";
            continue;
        }
        ASSERT_EQ(loads.size(), 1u);
        // The page is loaded from the data folder, not from the resources, so its files must have
        // been copied there; the last check looks for each of them.
        const auto stored = s.h.engine().dataDir() / "html/webview_test.html";
        std::string expected = "file://" + stored.string();
        // Replaces one space per round and searches from the start again. It ends because the
        // inserted text holds no space.
        for (size_t p; (p = expected.find(' ')) != std::string::npos;) expected.replace(p, 1, "%20");
        EXPECT_EQ(loads[0].args[0], expected);
        for (const char* f : c.files) EXPECT_TRUE(std::filesystem::exists(s.h.engine().dataDir() / f)) << f;
    }
}

}  // namespace
