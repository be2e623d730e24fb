#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/ui/RawImage.h"
#include "scenario/ItemZoom.h"
#include "tests/scenario/PictureViewerFixture.h"
#include "tests/support/Screenshot.h"

using testing_support::pixelAt;
using testing_support::Rgb;
using viewer_test::ViewerWorld;

namespace {

// A sheet of four coloured quarters with a white cross between them, so
// that a zoom shows as bigger quarters and a thicker cross.
eng::TexturePtr quarters() {
    auto t = std::make_shared<eng::Texture>(121, 190, "WhoisMurkle101");
    const eng::Color colours[4] = {{0.9f, 0.3f, 0.4f, 1}, {0.3f, 0.7f, 0.9f, 1}, {0.95f, 0.8f, 0.3f, 1}, {0.4f, 0.8f, 0.4f, 1}};
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            const bool cross = std::abs(x - 60) < 3 || std::abs(y - 95) < 3;
            t->setPixel(x, y, cross ? eng::Color::white() : colours[(x > 60 ? 1 : 0) + (y > 95 ? 2 : 0)]);
        }
    ++t->revision;
    return t;
}

}  // namespace

// One picture zoomed to twice its size by a pinch: the middle half of it
// fills the page, with the cross, five picture pixels wide, now 40 on screen.
TEST(PictureViewerScreenshot, ASinglePictureZoomedIn) {
    ViewerWorld w;
    eng::Renderer& renderer = testing_support::openHeadless(w.engine());
    ASSERT_TRUE(renderer.isOpen());
    ImagePopManager& v = w.viewer();
    v.Show(std::vector<eng::TexturePtr>{quarters()});
    w.step(10);
    eng::Object& picture = v.contentImage->object().child(0)->getComponentInChildren<ItemZoom>()->object();

    // Two fingers spread by 500 pixels: twice the size.
    eng::Input& input = w.input();
    input.pointerDown({260, 640}, 0);
    w.step();
    input.pointerDown({460, 640}, 1);
    w.step();
    input.pointerMove({10, 640}, 0);
    input.pointerMove({710, 640}, 1);
    w.step();
    input.pointerUp({10, 640}, 0);
    input.pointerUp({710, 640}, 1);
    w.step(2);
    ASSERT_FLOAT_EQ(picture.localScale().x, 2);

    const eng::Texture frame = testing_support::readScreenshot(renderer, "picture_viewer_zoomed");
    EXPECT_EQ(frame.width, 720);
    // The page spans x 118..602, y 290..1050 on the screen; its middle is (360, 670).
    struct Spot {
        eng::Vec2 at;
        eng::Color colour;
    };
    const Spot spots[] = {
        {{200, 950}, {0.9f, 0.3f, 0.4f, 1}},  {{520, 950}, {0.3f, 0.7f, 0.9f, 1}},
        {{200, 400}, {0.95f, 0.8f, 0.3f, 1}}, {{520, 400}, {0.4f, 0.8f, 0.4f, 1}},
        {{360, 670}, eng::Color::white()},    {{350, 950}, eng::Color::white()} /* 10 from the middle: inside the cross */,
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(testing::Message() << s.at.x << ", " << s.at.y);
        EXPECT_TRUE(testing_support::near(pixelAt(frame, s.at), testing_support::rgbOf(s.colour), 6));
    }
    EXPECT_LT(pixelAt(frame, {60, 640}).sum(), 150) << "the shade beside the box";
}
