/*
 * Draws small scenes with a renderer that works in memory and checks single pixels of the result.
 * A test opens the renderer, builds canvases and elements, steps a frame and reads the picture
 * back. Scenes are laid out in reference pixels on a 720 x 1280 screen with y going up from the
 * bottom left, while pictures store their top row first; the helper that looks up a point converts
 * between the two. Tests about bars and files read output pixels directly. The renderer's counters
 * show how often it drew or uploaded.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "tests/support/Harness.h"
#include "tests/support/UiBuilders.h"

using namespace eng;
using testing_support::Harness;
using testing_support::element;
using testing_support::makeCanvas;

namespace {

// A colour in whole steps of 0 to 255, so results can be compared exactly. Alpha is left out.
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Lets the test library print the colours when a check fails. It must be in the same namespace as
// Rgb to be found.
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// Adds a half before cutting off the fraction, which rounds to the nearest step: 0.5 becomes
// 127.5, then 128.
Rgb rgb(Color c) {
    auto to8 = [](float v) { return int(clamp01(v) * 255.f + 0.5f); };
    return {to8(c.r), to8(c.g), to8(c.b)};
}

// Compares channel by channel, for results where blending or rounding may be a step or two off.
bool near(Rgb a, Rgb b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// What a pixel shows where nothing was drawn.
constexpr Rgb kBlack{0, 0, 0};

// A renderer drawing into memory, on a fresh engine.
struct Headless {
    // Must stay above the reference, which is taken from this harness's engine.
    Harness h;
    Renderer& renderer;

    // Width and height of 0 leave the size to the renderer, which then gives the 720 x 1280 of the
    // reference screen. The tests make this before their first object, as makeCanvas and
    // Object::create are given no engine.
    explicit Headless(int width = 0, int height = 0, Renderer::Drawing drawing = Renderer::Drawing::EveryFrame)
        : renderer(h.engine().service<Renderer>()) {
        Renderer::Options o;
        o.mode = Renderer::Mode::Headless;
        o.drawing = drawing;
        o.width = width;
        o.height = height;
        const auto opened = renderer.open(o);
        EXPECT_TRUE(opened.ok()) << opened.error();
    }
    // Steps a frame (which draws it) and reads the picture back.
    Texture frame() {
        // The step has to come first, as readFrame gives the picture of the last frame. If that
        // fails, the failure is recorded and an empty texture returned, instead of reading an
        // empty optional.
        h.step();
        auto f = renderer.readFrame();
        EXPECT_TRUE(f.has_value());
        return f ? *f : Texture{};
    }
    // The pixel under a point in reference pixels.
    Rgb at(const Texture& f, float x, float y) const {
        // Floor picks the pixel that holds the point. At the default size x 199.5 falls in column
        // 199 and x 200.5 in column 200, so probes half a pixel to each side of an edge test
        // neighbouring pixels.
        const Vec2 o = renderer.letterbox().toOutput({x, y});
        const Color c = f.pixel(int(std::floor(o.x)), int(std::floor(o.y)));
        return rgb(c);
    }
};

// The rectangle is x, y, width and height, measured from the parent's bottom-left corner. The
// image is returned so that a test can set more on it or reach its object.
Image* box(Object* parent, const char* name, Rect r, Color color) {
    Image* img = element(parent, name, r)->addComponent<Image>();
    img->color = color;
    return img;
}

TexturePtr solidTexture(int w, int h, Color c, const char* name = "solid") {
    auto t = std::make_shared<Texture>(w, h, name);
    t->fill(c);
    return t;
}

}  // namespace

// A white sprite multiplied by the tint gives the tint itself, so both cases expect the same
// pixels.
TEST(RenderImage, ATintedImageFillsExactlyItsRectangleWithItsColour) {
    struct Case {
        const char* name;
        bool sprite;
    };
    const Case cases[] = {{"plain colour", false}, {"white sprite tinted", true}};
    // Covers x 101 to 299 and y 203 to 350. The columns 101 and 298 are therefore the outermost
    // coloured ones, and 100 and 299 must stay black.
    const Rect r{101, 203, 198, 147};
    const Color tint{0.2f, 0.6f, 1.0f, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless hl;
        Image* img = box(makeCanvas("canvas"), "img", r, tint);
        if (c.sprite) img->sprite = std::make_shared<Sprite>("white", solidTexture(4, 4, Color::white()));
        const Texture f = hl.frame();
        const float x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;
        struct Probe {
            const char* where;
            float x, y;
            bool inside;
        };
        const Probe probes[] = {
            {"centre", r.x + r.w / 2, r.y + r.h / 2, true},
            {"left edge", x0 + 0.5f, y0 + 40, true},        {"right edge", x1 - 0.5f, y0 + 40, true},
            {"bottom edge", x0 + 40, y0 + 0.5f, true},      {"top edge", x0 + 40, y1 - 0.5f, true},
            {"bottom-left corner", x0 + 0.5f, y0 + 0.5f, true}, {"top-right corner", x1 - 0.5f, y1 - 0.5f, true},
            {"left of it", x0 - 0.5f, y0 + 40, false},      {"right of it", x1 + 0.5f, y0 + 40, false},
            {"below it", x0 + 40, y0 - 0.5f, false},        {"above it", x0 + 40, y1 + 0.5f, false},
        };
        for (const auto& p : probes) {
            SCOPED_TRACE(p.where);
            EXPECT_TRUE(near(hl.at(f, p.x, p.y), p.inside ? rgb(tint) : kBlack)) << hl.at(f, p.x, p.y);
        }
    }
}

// Turned by 45 degrees, the square of side 200 covers the points whose distances from the centre
// in x and y add up to at most 141.4.
TEST(RenderImage, ARotatedImageCoversItsTurnedSquareAndNotTheBoxAroundIt) {
    Headless hl;
    Image* img = box(makeCanvas("canvas"), "diamond", {0, 0, 200, 200}, Color::white());
    auto* rt = img->object().getComponent<RectTransform>();
    // The pivot is the point that is placed and turned about. With it in the middle, the centre
    // stays at 360, 640 whatever the angle.
    rt->pivot = {0.5f, 0.5f};
    rt->setAnchoredPosition({360, 640});
    img->object().setLocalEulerAngles({0, 0, 45});
    const Texture f = hl.frame();
    const float half = 100 * std::sqrt(2.f);  // the turned square's reach from its centre
    EXPECT_EQ(hl.at(f, 360, 640), (Rgb{255, 255, 255}));
    EXPECT_EQ(hl.at(f, 360, 640 + half - 4), (Rgb{255, 255, 255})) << "near the top point";
    EXPECT_EQ(hl.at(f, 360 + half - 4, 640), (Rgb{255, 255, 255})) << "near the right point";
    // 95 + 95 is 190, well outside the turned square, but within the 100 that the upright one
    // would reach each way.
    EXPECT_EQ(hl.at(f, 360 + 95, 640 + 95), kBlack) << "the corner of the upright square is empty";
    EXPECT_EQ(hl.at(f, 360, 640 + half + 3), kBlack);
}

TEST(RenderImage, AHorizontalFillShowsOnlyTheFilledPart) {
    struct Case {
        FillOrigin origin;
        float fill;
        float shownFrom, shownTo;  // x range of the 400-wide image that is drawn
    };
    // A quarter of the 400 wide bar is 100 pixels: from the left that is x 100 to 200, from the
    // right 400 to 500. An empty fill has an empty range, so no probe expects colour.
    const Case cases[] = {{FillOrigin::Left, 0.25f, 100, 200}, {FillOrigin::Right, 0.25f, 400, 500},
                          {FillOrigin::Left, 1.f, 100, 500}, {FillOrigin::Left, 0.f, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.origin)) + " fill " + std::to_string(c.fill));
        Headless hl;
        Image* img = box(makeCanvas("canvas"), "bar", {100, 600, 400, 40}, Color{1, 0, 0, 1});
        img->sprite = std::make_shared<Sprite>("white", solidTexture(8, 2, Color::white()));
        img->type = ImageType::Filled;
        img->fillOrigin = c.origin;
        img->fillAmount = c.fill;
        const Texture f = hl.frame();
        // Starting at 102 in steps of 8, the probes pass 198 and 206, then 398 and 406, so none
        // comes closer than 2 pixels to an edge of the fill.
        for (float x = 102; x < 500; x += 8) {
            const bool shown = x >= c.shownFrom && x < c.shownTo;
            EXPECT_EQ(hl.at(f, x, 620), shown ? (Rgb{255, 0, 0}) : kBlack) << "at x " << x;
        }
    }
}

// The uv rectangle counts from the top of the texture, like its rows: v from 0.5 to 1 is the
// bottom row, blue and white.
TEST(RenderRawImage, ShowsThePartOfTheTextureItsUvSelectsTheRightWayUp) {
    // Rows from the top: red, green / blue, white.
    auto tex = std::make_shared<Texture>(2, 2, "quads");
    tex->setPixel(0, 0, {1, 0, 0, 1});
    tex->setPixel(1, 0, {0, 1, 0, 1});
    tex->setPixel(0, 1, {0, 0, 1, 1});
    tex->setPixel(1, 1, {1, 1, 1, 1});
    struct Case {
        const char* name;
        Rect uv;
        Rgb topLeft, topRight, bottomLeft, bottomRight;
    };
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    const Case cases[] = {
        {"whole texture", {0, 0, 1, 1}, red, green, blue, white},
        {"top-right quarter", {0.5f, 0, 0.5f, 0.5f}, green, green, green, green},
        {"bottom row", {0, 0.5f, 1, 0.5f}, blue, white, blue, white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless hl;
        auto* raw = element(makeCanvas("canvas"), "raw", {200, 400, 200, 200})->addComponent<RawImage>();
        raw->texture = tex;
        raw->uvRect = c.uv;
        const Texture f = hl.frame();
        // The element covers x 200 to 400 and y 400 to 600. The probes are the middles of its
        // quarters, away from the lines where two colours meet; y 550 is the upper half, as y goes
        // up.
        EXPECT_EQ(hl.at(f, 250, 550), c.topLeft);
        EXPECT_EQ(hl.at(f, 350, 550), c.topRight);
        EXPECT_EQ(hl.at(f, 250, 450), c.bottomLeft);
        EXPECT_EQ(hl.at(f, 350, 450), c.bottomRight);
    }
}

// The holder covers x 200 to 400 and y 500 to 600. The child, placed relative to it, would cover x
// 150 to 450 and y 520 to 580, so it sticks out at the sides and leaves a strip of the holder
// showing at y 510.
TEST(RenderMask, AChildUnderAMaskIsClippedToTheMasksRectangle) {
    struct Case {
        const char* name;
        bool rectMask;
        bool showMaskGraphic;
    };
    const Case cases[] = {{"rect mask", true, true}, {"mask with its graphic", false, true},
                          {"mask without its graphic", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless hl;
        Image* holder = box(makeCanvas("canvas"), "holder", {200, 500, 200, 100}, Color{0, 0, 1, 1});
        if (c.rectMask) {
            holder->object().addComponent<RectMask2D>();
        } else {
            holder->object().addComponent<Mask>()->showMaskGraphic = c.showMaskGraphic;
        }
        // A child reaching out of the holder on every side, drawn over the holder's middle only.
        box(&holder->object(), "child", {-50, 20, 300, 60}, Color{1, 0, 0, 1});
        const Texture f = hl.frame();
        // Hiding the mask's own graphic must not switch off its clipping: the child's pixels are
        // the same in all three cases, and only the strip below it turns black.
        const Rgb holderColor = c.showMaskGraphic ? Rgb{0, 0, 255} : kBlack;
        EXPECT_EQ(hl.at(f, 300, 550), (Rgb{255, 0, 0})) << "inside both";
        EXPECT_EQ(hl.at(f, 200.5f, 550), (Rgb{255, 0, 0})) << "the mask's left edge";
        EXPECT_EQ(hl.at(f, 399.5f, 550), (Rgb{255, 0, 0})) << "the mask's right edge";
        EXPECT_EQ(hl.at(f, 199.5f, 550), kBlack) << "the child just outside the mask";
        EXPECT_EQ(hl.at(f, 160, 550), kBlack) << "the child far outside the mask";
        EXPECT_EQ(hl.at(f, 420, 550), kBlack);
        EXPECT_EQ(hl.at(f, 300, 510), holderColor) << "the holder below the child";
    }
}

// On the screen the outer mask covers 100 to 400 both ways and the inner one 300 to 600, as it is
// placed relative to the outer. They share 300 to 400. The paint covers both completely, so the
// masks alone decide what shows.
TEST(RenderMask, NestedMasksClipToWhatTheyShare) {
    Headless hl;
    Image* outer = box(makeCanvas("canvas"), "outer", {100, 100, 300, 300}, Color::clear());
    outer->object().addComponent<RectMask2D>();
    Image* inner = box(&outer->object(), "inner", {200, 200, 300, 300}, Color::clear());
    inner->object().addComponent<RectMask2D>();
    box(&inner->object(), "paint", {-400, -400, 1000, 1000}, Color::white());
    const Texture f = hl.frame();
    EXPECT_EQ(hl.at(f, 350, 350), (Rgb{255, 255, 255})) << "inside both";
    EXPECT_EQ(hl.at(f, 250, 250), kBlack) << "inside the outer only";
    EXPECT_EQ(hl.at(f, 450, 450), kBlack) << "inside the inner only";
}

TEST(RenderOrder, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    Headless hl;
    // The top-most canvas comes first in the tree and has the lowest order, and still wins.
    Object* top = makeCanvas("top", -5, OverlayLayer::TopMost);
    // Made before the low canvas, so that the order in the tree and the sorting order disagree and
    // the pixels tell which one counts.
    Object* high = makeCanvas("high", 10);
    Object* low = makeCanvas("low", 0);
    box(low, "first", {100, 100, 200, 200}, {1, 0, 0, 1});
    box(low, "second", {200, 100, 200, 200}, {0, 1, 0, 1});
    box(high, "overHigh", {350, 100, 100, 200}, {0, 0, 1, 1});
    box(top, "overAll", {420, 100, 100, 200}, {1, 1, 0, 1});
    const Texture f = hl.frame();
    // Each probe after this first one lies where two neighbours overlap: x 250 in both siblings,
    // 380 in the second sibling and the high canvas, 430 in the high and the top-most canvas.
    EXPECT_EQ(hl.at(f, 150, 200), (Rgb{255, 0, 0})) << "only the earlier sibling";
    EXPECT_EQ(hl.at(f, 250, 200), (Rgb{0, 255, 0})) << "the later sibling over the earlier";
    EXPECT_EQ(hl.at(f, 380, 200), (Rgb{0, 0, 255})) << "the higher canvas over a later one in the tree";
    EXPECT_EQ(hl.at(f, 430, 200), (Rgb{255, 255, 0})) << "the top-most canvas over everything";
}

// The alphas along the way down multiply, the image's own included. White at 0.5 x 0.5 over black
// is 63.75, so 64.
TEST(RenderGroupAlpha, CanvasGroupAlphaScalesWhatIsDrawnBelowIt) {
    struct Case {
        const char* name;
        std::vector<float> groups;  // outermost first
        float imageAlpha;
        int expected;
    };
    const Case cases[] = {
        {"one half group", {0.5f}, 1, 128},
        {"two nested halves", {0.5f, 0.5f}, 1, 64},
        {"a half group over a half-transparent image", {0.5f}, 0.5f, 64},
        {"an invisible group", {0.f}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless hl;
        Object* parent = makeCanvas("canvas");
        // Each group becomes the parent of the next, and the white box ends up inside the
        // innermost one.
        for (float a : c.groups) {
            Object* g = element(parent, "group", {0, 0, 720, 1280});
            g->addComponent<CanvasGroup>()->alpha = a;
            parent = g;
        }
        box(parent, "white", {300, 300, 100, 100}, Color::white().withAlpha(c.imageAlpha));
        const Texture f = hl.frame();
        const Rgb got = hl.at(f, 350, 350);
        EXPECT_TRUE(near(got, {c.expected, c.expected, c.expected}, 2)) << got;
    }
}

// Half transparent green over the grey gives 51 / 2 = 25.5, so 26, in red and blue, and 127.5 +
// 25.5 = 153 in green.
TEST(RenderParticles, EachParticleShowsAsItsQuadOverTheStageInItsColour) {
    struct Case {
        const char* name;
        bool textured;  // a red picture tinted white, or a plain quad of the tint
        Color tint;
        Rgb expected;  // over the stage's grey (51, 51, 51)
    };
    const Case cases[] = {
        {"with a picture", true, Color::white(), {255, 0, 0}},
        {"plain and half transparent", false, {0, 1, 0, 0.5f}, {26, 153, 26}},
    };
    const Rgb grey{51, 51, 51};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Headless hl;
        Object* stage = makeCanvas("stage");
        box(stage, "bg", {0, 0, 720, 1280}, {0.2f, 0.2f, 0.2f, 1});
        Object* layer = Object::create("rain", stage);
        layer->addComponent<RectTransform>()->stretchToFill();
        auto* group = layer->addComponent<Canvas>();
        // Gives the layer its own place in the drawing order, above the stage's background.
        group->overrideSorting = true;
        group->sortingOrder = 120;
        auto* e = layer->addComponent<ParticleEmitter>();
        // Stops the emitter's own emission, so that the three particles asked for below are the
        // only ones. The long lifetime keeps them alive through the frame.
        e->stop();
        e->setLifetime(100);
        if (c.textured) e->setTexture(solidTexture(4, 16, {1, 0, 0, 1}, "rain_drop01"));
        // Standing particles, 20 x 40, at places in the layer's own space (origin at the screen's centre).
        const Vec2 places[] = {{-200, 300}, {150, -400}, {355, 0}};
        for (const Vec2& at : places) {
            ParticleLook look;
            // An area without width or height leaves one possible starting point, and equal lower
            // and upper sizes leave one possible size. The probes can then count on exact places.
            look.area = {at.x, at.y, 0, 0};
            look.gravity = {0, 0};
            look.sizeMin = look.sizeMax = {20, 40};
            look.startColor = look.endColor = c.tint;
            e->setLook(look);
            e->emit(1);
        }
        const Texture f = hl.frame();
        for (const Vec2& at : places) {
            SCOPED_TRACE(at.x);
            const float x = 360 + at.x, y = 640 + at.y;
            // A quad reaches 10 pixels to each side and 20 up and down. So 8 left and 18 up is
            // still inside, while 22 up or 12 left shows the stage.
            EXPECT_TRUE(near(hl.at(f, x, y), c.expected)) << hl.at(f, x, y);
            EXPECT_TRUE(near(hl.at(f, x - 8, y + 18), c.expected)) << "near the top-left corner";
            EXPECT_TRUE(near(hl.at(f, x, y + 22), grey)) << "above it";
            EXPECT_TRUE(near(hl.at(f, x - 12, y), grey)) << "left of it";
        }
        // The particle at 355 has its centre at x 715 and would reach 725; the screen ends at 720,
        // and 719.5 is in its last column.
        EXPECT_TRUE(near(hl.at(f, 719.5f, 640), c.expected)) << "one reaching past the edge shows up to it";
    }
}

// Changes the picture in two ways, first its pixels within the same texture and then the texture
// itself. Each must cost one more upload, while frames without a change cost none.
TEST(RenderTextureCache, UploadsAPictureOnceAndAgainOnlyWhenItsRevisionChanges) {
    Headless hl;
    auto tex = solidTexture(4, 4, {1, 0, 0, 1}, "changing");
    auto* raw = element(makeCanvas("canvas"), "raw", {100, 100, 100, 100})->addComponent<RawImage>();
    raw->texture = tex;
    Texture f = hl.frame();
    // Six frames have been drawn by now, all with the same pixels.
    hl.h.step(5);
    EXPECT_EQ(hl.renderer.stats().textureUploads, 1u) << "a steady picture is uploaded once";
    EXPECT_EQ(hl.at(f, 150, 150), (Rgb{255, 0, 0}));

    // The texture object stays the same, so a cache that went by the object alone would go on
    // showing red.
    tex->fill({0, 0, 1, 1});
    f = hl.frame();
    EXPECT_EQ(hl.renderer.stats().textureUploads, 2u);
    EXPECT_EQ(hl.at(f, 150, 150), (Rgb{0, 0, 255})) << "the changed pixels show";

    // A new picture at the same place is a new upload, even when the old one's address comes back.
    raw->texture = solidTexture(4, 4, {0, 1, 0, 1}, "other");
    tex.reset();
    f = hl.frame();
    EXPECT_EQ(hl.renderer.stats().textureUploads, 3u);
    EXPECT_EQ(hl.at(f, 150, 150), (Rgb{0, 255, 0}));
}

// The size promises 4 x 4 pixels that the texture does not hold, so uploading by the size would
// read past its data. The picture must be left out without stopping the elements after it.
TEST(RenderTextureCache, ABrokenPictureIsSkippedAndTheRestStillDraws) {
    Headless hl;
    Object* canvas = makeCanvas("canvas");
    auto broken = std::make_shared<Texture>();
    broken->name = "broken";
    broken->width = 4;
    broken->height = 4;  // but no pixels
    element(canvas, "raw", {100, 100, 100, 100})->addComponent<RawImage>()->texture = broken;
    box(canvas, "after", {300, 100, 100, 100}, {0, 1, 0, 1});
    const Texture f = hl.frame();
    EXPECT_EQ(hl.at(f, 150, 150), kBlack);
    EXPECT_EQ(hl.at(f, 350, 150), (Rgb{0, 255, 0}));
}

// Runs the same scene in both drawing modes and expects the same pictures from each; only the
// count of drawn frames differs.
TEST(RenderScreenshot, DrawingOnlyWhenReadDrawsNoFrameUntilOneIsReadAndThenTheLastOneAsItWas) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    for (const auto drawing : {Renderer::Drawing::EveryFrame, Renderer::Drawing::WhenRead}) {
        const bool whenRead = drawing == Renderer::Drawing::WhenRead;
        SCOPED_TRACE(whenRead ? "when read" : "every frame");
        Headless hl(0, 0, drawing);
        Object* canvas = makeCanvas("canvas");
        Image* img = box(canvas, "img", {100, 100, 100, 100}, red);
        // Ten frames go by unread: drawn in one mode, not drawn at all in the other.
        hl.h.step(10);
        EXPECT_EQ(hl.renderer.stats().frames, whenRead ? 0u : 10u);
        EXPECT_EQ(hl.at(hl.frame(), 150, 150), rgb(red));
        // Destroyed during the last frame: that frame still drew it, and so does its picture.
        img->color = blue;
        // The object is destroyed before the picture is read, so when drawing waits for the read,
        // what the frame showed must have been kept until then.
        img->object().destroy();
        hl.h.step();
        auto f = hl.renderer.readFrame();
        ASSERT_TRUE(f);
        EXPECT_EQ(hl.at(*f, 150, 150), rgb(blue));
        // Twelve steps so far, with two of them read.
        EXPECT_EQ(hl.renderer.stats().frames, whenRead ? 2u : 12u);
        // Read again without a step: the same picture, not drawn again.
        EXPECT_EQ(hl.at(*hl.renderer.readFrame(), 150, 150), rgb(blue));
        EXPECT_EQ(hl.renderer.stats().frames, whenRead ? 2u : 12u);
        EXPECT_EQ(hl.at(hl.frame(), 150, 150), kBlack) << "gone in the next frame";
    }
}

// The height fits at scale 1, so the screen stays 720 wide and the other 720 columns are split
// into two bars of 360. The screen takes columns 360 to 1079. The probes are output pixels, read
// without conversion.
TEST(RenderLetterbox, AWideOutputKeepsTheScreensShapeWithBarsAtTheSides) {
    Headless hl(1440, 1280);
    box(makeCanvas("canvas"), "fill", {0, 0, 720, 1280}, {0, 1, 0, 1});
    const Texture f = hl.frame();
    ASSERT_EQ(f.width, 1440);
    EXPECT_EQ(rgb(f.pixel(359, 640)), kBlack) << "left bar";
    EXPECT_EQ(rgb(f.pixel(360, 640)), (Rgb{0, 255, 0}));
    EXPECT_EQ(rgb(f.pixel(1079, 640)), (Rgb{0, 255, 0}));
    EXPECT_EQ(rgb(f.pixel(1080, 640)), kBlack) << "right bar";
}

// The 320 rows left over make bars of 160 above and below, so the screen is rows 160 to 1439. The
// box reaches 100 pixels past the screen on every side and would colour rows 159 and 1440 if it
// were not clipped.
TEST(RenderLetterbox, NothingDrawsIntoTheBarsEvenWhenItReachesPastTheScreen) {
    Headless hl(720, 1600);
    box(makeCanvas("canvas"), "tooBig", {-100, -100, 920, 1480}, {1, 1, 1, 1});
    const Texture f = hl.frame();
    EXPECT_EQ(rgb(f.pixel(360, 159)), kBlack) << "top bar";
    EXPECT_EQ(rgb(f.pixel(360, 160)), (Rgb{255, 255, 255}));
    EXPECT_EQ(rgb(f.pixel(360, 1439)), (Rgb{255, 255, 255}));
    EXPECT_EQ(rgb(f.pixel(360, 1440)), kBlack) << "bottom bar";
}

// Reads the file back with a separate decoder, so that size, orientation and colours are checked
// on what was really written.
TEST(RenderScreenshot, AFrameIsWrittenAsAPngOfTheReferenceSize) {
    Headless hl;
    Object* canvas = makeCanvas("canvas");
    box(canvas, "bg", {0, 0, 720, 1280}, {0.1f, 0.2f, 0.3f, 1});
    box(canvas, "mark", {0, 0, 10, 10}, {1, 0, 0, 1});
    const Texture f = hl.frame();
    const auto file = hl.h.dir() / "shot.png";
    const bool written = writePngFile(f, file);
    ASSERT_TRUE(written);

    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so the offsets below count
    // four bytes per pixel. The buffer belongs to the test and is freed further down.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    // Stops the test here, as the checks below read through the pointer.
    ASSERT_NE(data, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    auto pixel = [&](int x, int y) {
        // Rows follow each other from the top without gaps. The mark covers y 0 to 10 of the
        // screen, so it is found in the rows 1270 to 1279.
        const unsigned char* p = data + (size_t(y) * size_t(w) + size_t(x)) * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(5, 1275), (Rgb{255, 0, 0})) << "the bottom-left mark is at the bottom of the picture";
    EXPECT_EQ(pixel(360, 640), rgb(f.pixel(360, 640)));
    EXPECT_EQ(data[(size_t(640) * 720 + 360) * 4 + 3], 255) << "opaque";
    stbi_image_free(data);

    // Failure is reported by the result: the missing folder is not created, and a texture without
    // pixels gives no picture.
    EXPECT_FALSE(writePngFile(f, hl.h.dir() / "no-such-folder" / "shot.png"));
    EXPECT_FALSE(writePngFile(Texture{}, hl.h.dir() / "empty.png"));
}

// Checks the stock parts together on one page, partly by pixels and partly by their bounds, in
// reference pixels.
TEST(RenderScreenshot, TheStockShapesDrawWhereTheyAreMeantToBe) {
    Headless hl;
    shapes::Page page = shapes::makePage(nullptr, "page");
    shapes::Bar header = shapes::makeHeaderBar(*page.root, "標題");
    shapes::Bar footer = shapes::makeFooterBar(*page.root);
    shapes::Dialog dialog = shapes::makeDialog(*page.root, {"確認", "要離開這一章嗎？進度會保存。", {"取消", "離開"}});
    const Texture f = hl.frame();
    // If the environment variable gives a path, the picture is written there too, to be looked at.
    // The result is ignored, so a failed write does not fail the test.
    if (const char* out = std::getenv("MURKLE_SHAPES_SHOT")) (void)writePngFile(f, out);

    // The shade darkens the page and the bars behind the dialog.
    const Rgb shadedBar = hl.at(f, 20, 1280 - 20);
    EXPECT_LT(shadedBar.r + shadedBar.g + shadedBar.b, rgb(shapes::kBarColor).r * 3);
    // More than zero, as the shade lets some of the bar through instead of covering it in black.
    EXPECT_GT(shadedBar.r + shadedBar.g + shadedBar.b, 0);
    // The panel sits in the middle; the two buttons share its bottom row evenly.
    ASSERT_EQ(dialog.buttons.size(), 2u);
    const Rect left = dialog.buttons[0].root->getComponent<RectTransform>()->worldBounds();
    const Rect right = dialog.buttons[1].root->getComponent<RectTransform>()->worldBounds();
    EXPECT_FLOAT_EQ(left.w, right.w);
    EXPECT_FLOAT_EQ(left.y, right.y);
    // Two centres that mirror each other about x 360 add up to 720.
    EXPECT_NEAR(left.x + left.w / 2 + right.x + right.w / 2, 720, 0.01f) << "symmetric about the centre";
    EXPECT_GT(right.x, left.x + left.w) << "a gap between them";
    // Just inside the button's lower left corner. The plain button colour shows that the dialog is
    // drawn above the shade, not under it.
    EXPECT_TRUE(near(hl.at(f, left.x + 4, left.y + 4), rgb(shapes::kButtonColor)));
    const Rect panel = dialog.panel->getComponent<RectTransform>()->worldBounds();
    EXPECT_NEAR(panel.center().x, 360, 0.01f);
    EXPECT_NEAR(panel.center().y, 640, 0.01f);
    EXPECT_GT(left.y, panel.y) << "the buttons are inside the panel";
    const Rect top = header.root->getComponent<RectTransform>()->worldBounds();
    const Rect bottom = footer.root->getComponent<RectTransform>()->worldBounds();
    // With y going up, the header starts its own height below 1280 and the footer at 0; both run
    // the full width.
    EXPECT_EQ(top, (Rect{0, 1280 - shapes::kHeaderHeight, 720, shapes::kHeaderHeight}));
    EXPECT_EQ(bottom, (Rect{0, 0, 720, shapes::kFooterHeight}));
}
