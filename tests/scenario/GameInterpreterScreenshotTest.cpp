// The story page mid-chapter, drawn headless at 720 x 1280. With
// MURKLE_SCREENSHOT_DIR set the picture is also written there, for a person
// to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/image/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "tests/scenario/StoryPageFixture.h"

using namespace story_test;

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
};

Rgb pixel(const eng::Texture& t, eng::Vec2 p) {
    const int x = int(p.x), y = t.height - 1 - int(p.y);
    const uint8_t* px = &t.pixels[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
    return {px[0], px[1], px[2]};
}

eng::Rect bounds(eng::Object& o) { return o.getComponent<eng::RectTransform>()->worldBounds(); }

Rgb brightest(const eng::Texture& t, eng::Rect r) {
    Rgb best;
    for (int y = int(r.y) + 1; y < int(r.y + r.h) - 1; ++y)
        for (int x = int(r.x) + 1; x < int(r.x + r.w) - 1; ++x)
            if (Rgb p = pixel(t, {float(x), float(y)}); p.sum() > best.sum()) best = p;
    return best;
}

// An evening street: a sky going from dusk blue to orange over dark houses.
eng::Texture streetPicture() {
    eng::Texture t(90, 160, "bg_street");
    for (int y = 0; y < t.height; ++y) {
        const float k = float(y) / float(t.height - 1);
        for (int x = 0; x < t.width; ++x) {
            const bool house = y > 100 && ((x / 15) % 2 == 0 ? y > 95 + (x % 15) : y > 110);
            const eng::Color sky{0.20f + 0.7f * k, 0.22f + 0.25f * k, 0.45f - 0.2f * k, 1};
            t.setPixel(x, y, house ? eng::Color{0.08f, 0.07f, 0.12f, 1} : sky);
        }
    }
    return t;
}

// A stand picture: a figure, head and shoulders, in one colour in the
// middle of a clear full-screen sheet, as the stand pictures are drawn.
eng::Texture figure(const char* name, eng::Color colour) {
    eng::Texture t(180, 320, name);
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            const float dx = float(x) - 90, dyHead = float(y) - 95;
            const bool head = dx * dx + dyHead * dyHead < 26 * 26;
            const bool body = y > 128 && std::abs(dx) < 22 + (float(y) - 128) * 0.3f;
            t.setPixel(x, y, head || body ? colour : eng::Color::clear());
        }
    }
    return t;
}

}  // namespace

TEST(GameInterpreterScreenshot, TheStoryPageShowsStageStandsMessageHeaderAndFooter) {
    StoryStage s({{"10001001",
                   chapter(Json::array({{{"BG", "bg_street"},
                                         {"Stand", "a.png"},
                                         {"Stand2", "b.png"},
                                         {"StartTalk", "[1]你昨天晚上十點在哪裡？\n別再說謊了。"}}}))}});
    shell_test::PackageBuilder background("bg100");
    ASSERT_TRUE(background.writer().addTexture("bg_street", streetPicture()));
    s.lookup->add(background);
    shell_test::PackageBuilder stands("lwffiles100");
    ASSERT_TRUE(stands.writer().addTexture("a", figure("a", {0.93f, 0.62f, 0.70f, 1})));
    ASSERT_TRUE(stands.writer().addTexture("b", figure("b", {0.55f, 0.70f, 0.93f, 1})));
    s.lookup->add(stands);

    eng::Renderer& renderer = s.engine().service<eng::Renderer>();
    eng::Renderer::Options o;
    o.mode = eng::Renderer::Mode::Headless;
    const auto opened = renderer.open(o);
    ASSERT_TRUE(opened.ok()) << opened.error;

    s.start(10001001);
    ASSERT_TRUE(s.typeOut());
    s.step(3);
    auto frame = renderer.readFrame();
    ASSERT_TRUE(frame);
    if (const char* dir = std::getenv("MURKLE_SCREENSHOT_DIR"))
        eng::writePngFile(*frame, std::filesystem::path(dir) / "story_page_mid_chapter.png");
    ASSERT_EQ(frame->width, 720);
    ASSERT_EQ(frame->height, 1280);

    // The sky shows between the two stands.
    const Rgb sky = pixel(*frame, {360, 900});
    EXPECT_GT(sky.sum(), 200) << "the background picture, not black";
    // The two stands left and right of the centre.
    const Rgb left = pixel(*frame, {360 - 180, 640 + 200});
    const Rgb right = pixel(*frame, {360 + 180, 640 + 200});
    EXPECT_GT(left.r, left.b) << "the pink figure on the left";
    EXPECT_GT(right.b, right.r) << "the blue figure on the right";
    // The speaker's name and the message are drawn in the window.
    GameMessage& message = s.message();
    EXPECT_EQ(message.windowName->text, "水野");
    EXPECT_GT(brightest(*frame, bounds(message.windowMsg->object())).sum(), 600);
    EXPECT_GT(brightest(*frame, bounds(message.windowName->object())).sum(), 450);
    // The story footer along the bottom, with its labels.
    eng::Rect footer = bounds(s.in->footerController->object());
    EXPECT_FLOAT_EQ(footer.y, 0.f);
    EXPECT_GT(brightest(*frame, bounds(*s.find("footer_option"))).sum(), 500);
}
