/*
 * Checks the download page against figures written by hand into the downloader's public fields.
 * PageStage builds an engine, instantiates the page from its template and offers counts() to set
 * what the page reads; a test then steps frames and compares the label and the bar. Clearing
 * downLoading ends a run, after which the page shows its final state for a frame and calls the end
 * action. The last test renders the page and samples pixels.
 */
#include "boot/downLoad_Page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/DownLoad_manager.h"
#include "boot/templates/DownloadTemplates.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "tests/support/Harness.h"
#include "tests/support/Screenshot.h"

using testing_support::near;
using testing_support::pixelAt;
using testing_support::Rgb;
using testing_support::rgbOf;

namespace {

struct PageStage {
    testing_support::Harness h;
    // Declared after h, so the engine exists before the manager is asked for.
    DownLoad_manager& d = *DownLoad_manager::GetInstance();
    downLoad_Page* page = nullptr;
    std::vector<eng::Object*> ends;

    PageStage() {
        registerDownloadTemplates(h.engine().service<eng::Templates>());
        eng::Object* o = h.engine().service<eng::Templates>().instantiate(downLoad_Page::kTemplate);
        page = o ? o->getComponent<downLoad_Page>() : nullptr;
        EXPECT_TRUE(page);
    }

    // The action refers to this stage, so the stage has to outlive the page's use of it.
    downLoad_Page::Action recordEnd() {
        return [this](eng::Object* o) { ends.push_back(o); };
    }
    void counts(int need, int now, int needLoad, int nowLoad, float total) {
        d.needDownLoad_count = need;
        d.nowDownLoad_count = now;
        d.needLoadBundle_count = needLoad;
        d.nowLoadBundle_count = nowLoad;
        // The downloader recomputes its share every frame; the page only reads it.
        d.setEnabled(false);
        // The share is independent of the counts, so a test can pass figures that do not agree,
        // such as a share of 3 with nothing to count.
        d.total_percent = total;
    }
    // Gives both labels as one string, for example "3/8 45%".
    std::string shown() const { return page->now_total->text + " " + page->percent->text; }
    float fill() const { return page->bar->fillAmount; }
};

// Files to fetch and packages to load are added together: 3 and 5 make the total 8, and 2 fetched
// with 1 loaded make 3/8.
TEST(DownloadPage, FollowsTheDownloadersCountsAndClampsItsShareAtOne) {
    PageStage s;
    s.counts(3, 0, 5, 0, 0);
    ASSERT_FALSE(s.page->object().activeSelf()) << "hidden until a download starts";
    s.page->startDownload(false, s.recordEnd());
    EXPECT_TRUE(s.page->object().activeSelf());
    EXPECT_EQ(s.shown(), "0/8 0%");

    struct Step {
        int now, nowLoad;
        float total;
        const char* shown;
        float fill;
    };
    // The percentage is cut, not rounded: 0.459 shows 45%, where rounding would give 46%. The bar
    // keeps the exact share.
    const std::vector<Step> steps = {
        {1, 0, 0.125f, "1/8 12%", 0.125f},
        {2, 1, 0.459f, "3/8 45%", 0.459f},
        // A fetched package counts once fetched and once loaded: the sum can pass 1.
        {3, 5, 1.7f, "8/8 100%", 1.f},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.shown);
        s.counts(3, st.now, 5, st.nowLoad, st.total);
        s.h.step();
        EXPECT_EQ(s.shown(), st.shown);
        EXPECT_FLOAT_EQ(s.fill(), st.fill);
    }
    // The total is fixed when the page starts.
    s.counts(10, 3, 10, 5, 0.5f);
    s.h.step();
    // The new needs add up to 20 and the done counts to 13, so 8/8 also shows that the count is
    // capped at the fixed total.
    EXPECT_EQ(s.shown(), "8/8 50%");
}

TEST(DownloadPage, TheEndShowsTotalOverTotalThenRunsTheEndActionOnce) {
    struct Case {
        const char* name;
        bool closes;
    };
    for (const Case& c : std::vector<Case>{{"stays up", false}, {"hides", true}}) {
        SCOPED_TRACE(c.name);
        PageStage s;
        s.counts(2, 0, 4, 1, 0.1f);
        // The overload without the flag hides the page at the end; passing false keeps it up.
        if (c.closes)
            s.page->startDownload(s.recordEnd());
        else
            s.page->startDownload(false, s.recordEnd());
        s.h.step();
        s.page->downLoading = false;
        s.h.step();
        // The last figures set were 1 of 6 and a share of 0.1; the end replaces them.
        EXPECT_EQ(s.shown(), "6/6 100%") << "whatever the last counts were";
        EXPECT_FLOAT_EQ(s.fill(), 1.f);
        EXPECT_TRUE(s.ends.empty()) << "the end stays on screen for one frame first";
        // More frames than the action needs, so a second run of it would be counted.
        s.h.step(3);
        ASSERT_EQ(s.ends.size(), 1u);
        EXPECT_EQ(s.ends[0], &s.page->object());
        EXPECT_EQ(s.page->object().activeSelf(), !c.closes);
    }
}

// A share of 3 would otherwise be clamped to a full bar; a total of zero overrides it with 0% and
// an empty one.
TEST(DownloadPage, NothingToCountShowsNoShare) {
    PageStage s;
    s.counts(0, 0, 0, 0, 3.f);
    s.page->startDownload(false, s.recordEnd());
    s.h.step(2);
    EXPECT_EQ(s.shown(), "0/0 0%");
    EXPECT_FLOAT_EQ(s.fill(), 0.f);
}

TEST(DownloadPage, ASecondStartReplacesTheEndAction) {
    PageStage s;
    s.counts(1, 0, 1, 0, 0);
    std::vector<std::string> ran;
    s.page->startDownload(false, [&](eng::Object*) { ran.push_back("first"); });
    s.h.step();
    s.page->startDownload(false, [&](eng::Object*) { ran.push_back("second"); });
    s.h.step();
    s.page->downLoading = false;
    s.h.step(4);
    // The first action is dropped, not queued behind the second.
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST(DownloadPage, AnEndActionLeftByOneEngineNeverRunsInTheNext) {
    // Declared outside the block because the action writes to it and the check comes after the
    // first engine is gone.
    std::vector<std::string> ran;
    {
        PageStage s;
        s.counts(1, 0, 1, 0, 0);
        s.page->startDownload(false, [&](eng::Object*) { ran.push_back("first engine"); });
        s.h.step();
    }
    PageStage s;
    // Called on a page that was not started, so only an action surviving from the first engine
    // could add an entry.
    s.page->AfterDone();
    EXPECT_TRUE(ran.empty());
}

// Drawn into memory at the reference size; with MURKLE_SCREENSHOT_DIR set the
// picture is also written there, for a person to look at.
TEST(DownloadPage, DrawsItsBarFilledToTheShareOverTheDimmedTitle) {
    PageStage s;
    eng::Renderer& renderer = s.h.engine().service<eng::Renderer>();
    const auto opened = renderer.open({});
    ASSERT_TRUE(opened.ok()) << opened.error();
    // A bright title screen behind, so the shade shows.
    eng::shapes::Page title = eng::shapes::makePage(nullptr, "title", eng::Color(0.8f, 0.7f, 0.6f, 1));
    eng::shapes::makeHeaderBar(*title.root, "Title");
    // Moves the page above the title screen that was created after it.
    s.page->object().setAsLastSibling();

    s.counts(5, 2, 7, 3, 0.4f);
    s.page->startDownload(false, {});
    s.h.step(2);
    const auto frame = renderer.readFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 720);
    EXPECT_EQ(frame->height, 1280);
    testing_support::keepScreenshot(*frame, "download_page");

    EXPECT_EQ(s.shown(), "5/12 40%");
    const eng::Rect bar = s.page->bar->object().getComponent<eng::RectTransform>()->worldBounds();
    // The samples lie at 20% and 80% of the bar's width, on either side of the 40% share, at half
    // its height.
    const float y = bar.y + bar.h / 2;
    EXPECT_TRUE(near(pixelAt(*frame, {bar.x + bar.w * 0.2f, y}), rgbOf(eng::shapes::kButtonColor), 4))
        << "the filled part";
    EXPECT_TRUE(near(pixelAt(*frame, {bar.x + bar.w * 0.8f, y}), rgbOf(eng::shapes::kBarColor), 4)) << "the empty part";
    const Rgb corner = pixelAt(*frame, {20, 640});
    // The title's red is 0.8 * 255 = 204, and the limit is 60% of it, cut to 122, so the shade
    // must take away at least about two fifths.
    EXPECT_LT(corner.r, int(0.8f * 255 * 0.6f)) << "the title screen is dimmed";
}

}  // namespace
