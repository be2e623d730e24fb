/*
 * Drives the home page's carousel and ticker with made-up server pages and checks what ends up in
 * the scene. BannerStage builds the canvas with both widgets and fills the caches they draw on; a
 * test then calls serve() to put a page into ServerResCache, and init() or setting() to make the
 * widget take it up, in that order. Easing and waiting are played out by stepping frames, mostly
 * of 1/60 s. Taps that lead to a shop tab or to pictures end in Destinations, which records the
 * calls for the test to compare.
 */
#include "boot/banner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/DownloadImgManager.h"
#include "boot/notice_bar.h"
#include "boot/roles/BannerPictures.h"
#include "boot/roles/ShopTabs.h"
#include "boot/templates/BannerTemplates.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "engine/core/Templates.h"
#include "engine/image/ImageCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "server/ServerResCache.h"
#include "shell/FileManager.h"
#include "tests/shell/DialogFixture.h"
#include "tests/shell/FileManagerFixture.h"
#include "tests/support/Screenshot.h"

using Banner = ResEnterMyPageData::MyPageBannerData;

namespace {

// Fills both roles with one object and only records the calls, in the order they come. An empty
// list therefore proves that a command reached neither role.
struct Destinations final : ShopTabs, BannerPictures {
    std::vector<int> tabs;
    std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> pictures;
    void popShopTab(int tab) override { tabs.push_back(tab); }
    void showBannerPictures(const std::vector<std::string>& urls, const std::vector<std::string>& links) override {
        pictures.emplace_back(urls, links);
    }
};

// The name serves as a label for the texture; the cache key is chosen where the picture is stored.
eng::TexturePtr solid(eng::Color c, const std::string& name) {
    auto t = std::make_shared<eng::Texture>(640, 240, name);
    t->fill(c);
    return t;
}

// The home page's canvas with the carousel above the ticker, the banner atlas
// and the pictures already in the image cache.
struct BannerStage : dialog_test::DialogStage {
    std::shared_ptr<shell_test::FakeLookup> store = std::make_shared<shell_test::FakeLookup>();
    // Shared with the engine's roles, so a test can read here what a tap handed over.
    std::shared_ptr<Destinations> destinations = std::make_shared<Destinations>();
    // Plain pointers into the scene; the stage itself has no code that deletes them.
    eng::Object* canvas = nullptr;
    banner* carousel = nullptr;
    notice_bar* ticker = nullptr;

    BannerStage() {
        registerBannerTemplates(engine().service<eng::Templates>());
        // The same object is installed twice, once per role, so both kinds of call land in one
        // record.
        eng::installRole<ShopTabs>(engine(), destinations);
        eng::installRole<BannerPictures>(engine(), destinations);
        // White on the left half of the atlas, grey on the right.
        eng::Texture atlas(32, 16);
        // The whole atlas is made white first and columns 16 to 31 are then overwritten. This
        // gives two 16 by 16 halves that match the two sprite rectangles registered below.
        atlas.fill(eng::Color::white());
        for (int y = 0; y < 16; ++y)
            for (int x = 16; x < 32; ++x) atlas.setPixel(x, y, eng::Color{0.45f, 0.45f, 0.45f, 1});
        shell_test::PackageBuilder spriteatlas("spriteatlas");
        // EXPECT rather than ASSERT, here and below: a fatal gtest assertion returns from the
        // function, which a constructor does not permit.
        EXPECT_TRUE(spriteatlas.writer().addSpriteAtlas(
            banner::kAtlas, eng::encodePng(atlas), {{banner::kWhitePoint, 0, 0, 16, 16}, {banner::kGrayPoint, 16, 0, 16, 16}}));
        store->add(spriteatlas);
        FileManager::SetAssetLookup(store);
        DownloadImgManager* images = DownloadImgManager::GetInstance();
        // The keys must equal the urls that serve() builds, such as "Web/banner_3.png" for id 3.
        // Ids other than 3, 5 and 7 have no picture prepared here.
        images->banner["Web/banner_3.png"] = solid(eng::Color::rgb8(230, 26, 139), "3");
        images->banner["Web/banner_5.png"] = solid(eng::Color::rgb8(42, 122, 230), "5");
        images->banner["Web/banner_7.png"] = solid(eng::Color::rgb8(230, 180, 42), "7");

        canvas = eng::Object::create("MyPage");
        canvas->addComponent<eng::RectTransform>();
        canvas->addComponent<eng::Canvas>();
        carousel = placeBanner(*canvas, {0, 300});
        ticker = placeNoticeBar(*canvas, {0, 120});
        EXPECT_TRUE(carousel && ticker);
        step();
    }

    // Replaces the cached page as a whole and keeps the ids in the order given, so sorting is left
    // to the carousel. The widgets are not told: init() or setting() has to follow. Every banner
    // gets the same command, because tests that use this care about paging and not about taps.
    void serve(std::vector<int> ids, std::vector<std::string> marquee = {}) {
        auto page = std::make_shared<ResEnterMyPageData>();
        for (int id : ids) {
            const std::string url = "Web/banner_" + std::to_string(id) + ".png";
            page->bannerList.push_back({id, "GoShop", "coin", "", url});
        }
        page->marqueeList = std::move(marquee);
        ServerResCache::MyPageData() = page;
    }
    // Reads the ids from the scene's children rather than from the carousel's own list, so it
    // shows the order on the canvas. Each child must carry a banner_item, as the component is used
    // without a check.
    std::vector<int> order() const {
        std::vector<int> ids;
        for (size_t i = 0; i < carousel->Content_root->childCount(); ++i)
            ids.push_back(carousel->Content_root->child(i)->getComponent<banner_item>()->bannerID);
        return ids;
    }
    float contentX() const { return carousel->Content_root->localPosition().x; }
    // A finger dragged across the carousel by dx.
    void swipe(float dx) {
        // One event object is passed through the whole gesture. The first two calls see the
        // starting point, and the drag and its end see the point moved by dx. With dx 0 the four
        // calls are still made.
        eng::PointerEvent e;
        e.position = {360, 900};
        auto* sensor = carousel->object().findChild("scroll")->getComponent<banner_touchSensor>();
        sensor->onInitializePotentialDrag(e);
        sensor->onBeginDrag(e);
        e.position.x += dx;
        sensor->onDrag(e);
        sensor->onEndDrag(e);
        // Two seconds of frames, so that the easing to the chosen page is over before the caller
        // looks at the position.
        h.step(120, 1.0 / 60);
    }
    // Lists the ticker's texts in child order, so front() is the line now in turn. A roll shows up
    // as a change of the front text.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < ticker->root->childCount(); ++i)
            out.push_back(ticker->root->child(i)->getComponent<eng::Text>()->text);
        return out;
    }
};

}  // namespace

// The ids are served unsorted to show that the carousel orders them itself. Item addresses are
// then compared across rebuilds, which tells a kept item from a new one with the same id.
TEST(Banner, ShowsThePagesInIdOrderAndKeepsTheItemsOfARebuild) {
    BannerStage s;
    s.serve({7, 3, 5});
    s.carousel->init();
    EXPECT_EQ(s.order(), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(s.carousel->nowPoints.size(), 3u);
    EXPECT_EQ(s.carousel->pageWidth(), 640);
    EXPECT_EQ(s.carousel->end_pos.x, -320);
    // Addresses in page order: items[0] is id 3, items[1] is id 5 and items[2] is id 7.
    std::vector<eng::Object*> items;
    for (auto& h : s.carousel->contents) items.push_back(h.get());

    // Leaves the first page on purpose; otherwise the rebuild's return to index 0 and x 0 would
    // prove nothing.
    s.swipe(-200);
    ASSERT_EQ(s.carousel->index, 1);
    s.carousel->init();
    EXPECT_EQ(s.carousel->index, 0) << "a rebuild starts at the first page";
    EXPECT_EQ(s.contentX(), 0);
    std::vector<eng::Object*> again;
    for (auto& h : s.carousel->contents) again.push_back(h.get());
    EXPECT_EQ(again, items) << "the same ids keep their items";

    s.serve({3, 7});
    s.carousel->init();
    s.step();
    EXPECT_EQ(s.order(), (std::vector<int>{3, 7}));
    EXPECT_EQ(s.carousel->point_root->childCount(), 2u) << "one dot went with the item";
    EXPECT_EQ(s.carousel->contents[0].get(), items[0]);
    // Id 7 was third and is now second, so its old item must have moved up while the item of id 5
    // went away.
    EXPECT_EQ(s.carousel->contents[1].get(), items[2]);
}

// Each case starts from a new stage with three pages, so the last index is 2. Four swipes to the
// left would give 4 without the stop at the end.
TEST(Banner, ASwipeMovesOnePageAndStopsAtBothEnds) {
    struct Case {
        const char* name;
        std::vector<float> swipes;
        int page;
    };
    const std::vector<Case> cases = {
        {"left to the next page", {-200}, 1},
        {"a drag with no sideways movement goes on too", {0}, 1},
        {"right on the first page stays", {200}, 0},
        {"left past the last page stays on it", {-200, -200, -200, -200}, 2},
        {"back from the last page", {-200, -200, 200}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BannerStage s;
        s.serve({3, 5, 7});
        s.carousel->init();
        s.h.step(120, 1.0 / 60);
        for (float dx : c.swipes) s.swipe(dx);
        EXPECT_EQ(s.carousel->auto_index, c.page);
        EXPECT_EQ(s.carousel->index, c.page);
        // Page 0 rests at -320, half a page to the left, and each further page adds 640. Page 2
        // therefore rests at -1600.
        EXPECT_NEAR(s.contentX(), -640 * c.page - 320, 1) << "eased to the page";
        const auto* white = s.carousel->white_point.get();
        // Without this check a missing white sprite would compare equal to a dot that has no
        // sprite either.
        ASSERT_TRUE(white);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(s.carousel->nowPoints[i]->getComponent<eng::Image>()->sprite.get() == white, int(i) == c.page);
    }
}

// Covers the two inputs for which no page step can be worked out: no items at all, and items whose
// width is 0. A swipe over the empty carousel must leave the index at 0 as well.
TEST(Banner, AnEmptyListOrPagesOfNoWidthStayStill) {
    BannerStage s;
    s.serve({});
    s.carousel->init();
    s.h.step(30);
    EXPECT_TRUE(s.carousel->contents.empty());
    EXPECT_EQ(s.carousel->point_root->childCount(), 0u);
    s.swipe(-200);
    EXPECT_EQ(s.carousel->auto_index, 0);

    s.serve({3, 5});
    s.carousel->init();
    // Set after init() and before any frame, so the very first step already meets a width of 0.
    s.carousel->contents[0]->getComponent<eng::RectTransform>()->sizeDelta.x = 0;
    s.h.step(30);
    EXPECT_EQ(s.contentX(), 0) << "no page width: nothing moves and nothing divides by it";
    EXPECT_EQ(s.carousel->index, 0);
}

// Command names are matched by case: "goshop" does nothing. For "GoShop" the word "coin" gives tab
// 2, the number "3" gives tab 3, and "Coin", which is neither, falls to tab 0. Picture lists and
// their links are split at commas and arrive as two lists in one call.
TEST(Banner, ATapRunsTheBannersCommand) {
    struct Case {
        std::string command, param, param2;
        std::vector<int> tabs;
        size_t pictures;
    };
    const std::vector<Case> cases = {
        {"GoShop", "coin", "", {2}, 0},
        {"GoShop", "Coin", "", {0}, 0},
        {"GoShop", "3", "", {3}, 0},
        {"ShowPOPUPImg", "a.png,b.png", "https://x/1,https://x/2", {}, 1},
        {"goshop", "coin", "", {}, 0},
        {"", "", "", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + " " + c.param);
        BannerStage s;
        auto page = std::make_shared<ResEnterMyPageData>();
        page->bannerList.push_back({1, c.command, c.param, c.param2, "Web/banner_3.png"});
        ServerResCache::MyPageData() = page;
        s.carousel->init();
        s.carousel->contents[0]->getComponent<banner_item>()->btn_press();
        EXPECT_EQ(s.destinations->tabs, c.tabs);
        ASSERT_EQ(s.destinations->pictures.size(), c.pictures);
        if (c.pictures) {
            EXPECT_EQ(s.destinations->pictures[0].first, (std::vector<std::string>{"a.png", "b.png"}));
            EXPECT_EQ(s.destinations->pictures[0].second, (std::vector<std::string>{"https://x/1", "https://x/2"}));
        }
    }
    // Stands apart from the table because this command opens a dialog and leaves no trace in
    // Destinations.
    BannerStage s;
    auto page = std::make_shared<ResEnterMyPageData>();
    page->bannerList.push_back({1, "OpenURL", "https://example.org/news", "", "Web/banner_3.png"});
    ServerResCache::MyPageData() = page;
    s.carousel->init();
    s.carousel->contents[0]->getComponent<banner_item>()->btn_press();
    EXPECT_TRUE(s.shown(dialog_test::Kind::webView)) << "the web-page dialog";
}

TEST(NoticeBar, EachTextShowsForFiveSecondsThenRollsUpAndComesBackInTurn) {
    BannerStage s;
    s.serve({}, {"first", "second"});
    s.ticker->setting();
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ServerResCache::MyPageData()->marqueeList.size(), 2u) << "the cached texts stay whole";
    // 295 frames are about 4.92 s, just short of the five seconds. The 120 frames allowed after
    // that leave two seconds for the rest of the wait and the roll.
    s.h.step(295, 1.0 / 60);
    EXPECT_EQ(s.ticker->root->localPosition().y, 0) << "still showing the first";
    ASSERT_TRUE(s.h.stepUntil([&] { return s.lines().front() == "second"; }, 120, 1.0 / 60));
    EXPECT_EQ(s.ticker->root->localPosition().y, 0) << "wrapped back";
    s.h.step(295, 1.0 / 60);
    EXPECT_EQ(s.lines().front(), "second") << "the second waits its 5 s";
    ASSERT_TRUE(s.h.stepUntil([&] { return s.lines().front() == "first"; }, 120, 1.0 / 60));

    BannerStage one;
    one.serve({}, {"only"});
    one.ticker->setting();
    // Fifteen seconds, three times the waiting period, so a lone line had ample time to move.
    one.h.step(900, 1.0 / 60);
    EXPECT_EQ(one.lines(), std::vector<std::string>{"only"});
    EXPECT_EQ(one.ticker->root->localPosition().y, 0) << "one line never moves";
}

// Calling setting() twice in a row must give the same lines as calling it once. After clear() a
// single empty line remains, and a new setting() fills it from the untouched cached list.
TEST(NoticeBar, ASecondSetUpNeitherLosesNorRepeatsATextAndClearEmptiesIt) {
    BannerStage s;
    s.serve({}, {"a", "b", "c"});
    s.ticker->setting();
    s.ticker->setting();
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"a", "b", "c"}));
    s.ticker->clear();
    s.step();
    EXPECT_EQ(s.lines(), std::vector<std::string>{""});
    EXPECT_FALSE(s.ticker->isActive);
    s.ticker->setting();
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"a", "b", "c"})) << "the first text is still there after a clear";

    s.serve({}, {});
    s.ticker->clear();
    s.step();
    s.ticker->setting();
    EXPECT_EQ(s.lines(), std::vector<std::string>{""}) << "no texts leave the first line as it was";
}

TEST(Banner, APictureOfTheCarouselAboveTheTicker) {
    BannerStage s;
    eng::Renderer& renderer = testing_support::openHeadless(s.engine());
    s.serve({7, 3, 5}, {"歡迎來到 Murkle！每日登入可領取獎勵。", "新手禮包限時販售中，別錯過了！"});
    s.carousel->init();
    s.ticker->setting();
    // Two seconds are enough for the carousel to settle on its first page and too few for the
    // ticker to leave its first text.
    s.h.step(120, 1.0 / 60);
    const eng::Texture frame = testing_support::readScreenshot(renderer, "home_banner_ticker");
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 1280);
    // The first page (id 3) fills the carousel's window whose middle is 320 above the centre.
    EXPECT_TRUE(testing_support::near(testing_support::pixelAt(frame, {360, 950}), {230, 26, 139}, 6));
    // The 640 wide window spans x 40 to 680 in the 720 wide frame, so x 60 lies just inside its
    // left edge. A page that had not finished easing could leave another colour here.
    EXPECT_TRUE(testing_support::near(testing_support::pixelAt(frame, {60, 950}), {230, 26, 139}, 6));
    EXPECT_GT(testing_support::brightestIn(frame, {40, 740, 640, 40}).sum(), 300) << "the ticker's text";
}
