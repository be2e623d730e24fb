/*
 * Has pictures, sounds and a film made from JSON descriptions and checks them by reading them
 * back. One test hands a single description to generateFiles, gives the resulting bytes to the
 * engine's own image, audio and film decoders, and looks at chosen pixels, lengths and colours.
 * The other passes in faulty descriptions and looks for a telling part of the error text.
 */
#include "tools/contentbuilder/GeneratedMedia.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/image/ImageCodec.h"
#include "engine/video/FilmDecoder.h"

namespace {

// Packs a pixel as 0xRRGGBBAA, so opaque #ff8000 reads 0xff8000ff. In a picture 3 wide, pixel (2,
// 4) starts at byte (4 * 3 + 2) * 4 = 56. The position is not checked, so x and y must lie inside
// the picture.
uint32_t rgba(const eng::Texture& t, int x, int y) {
    const uint8_t* p = &t.pixels[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

TEST(GeneratedMedia, MakesFilesTheEngineReads) {
    const auto generated = contentbuilder::generateFiles(R"({
        "pictures": [{"path": "p/a.png", "style": "gradient", "width": 3, "height": 5, "colors": ["#000000", "#ff8000"]},
                     {"path": "p/b.png", "style": "figure", "width": 20, "height": 40, "colors": ["#ff0000", "#00000080"]},
                     {"path": "p/c.png", "style": "frame", "width": 30, "height": 30, "colors": ["#ffffff", "#0000ff"],
                      "tiles": [{"x": 20, "y": 2, "width": 8, "height": 6, "style": "gradient", "colors": ["#00ff00", "#00ff00"]}]},
                     {"path": "p/d.png", "style": "pointer", "width": 48, "height": 48, "tip": [12, 0], "colors": ["#ff0000", "#ffffff"]}],
        "sounds": [{"path": "s/a.wav", "hz": 440, "milliseconds": 250}, {"path": "s/b.wav", "hz": 0, "milliseconds": 10}],
        "films": [{"path": "v/a.mp4", "label": "opening", "width": 32, "height": 48, "fps": 10, "milliseconds": 500,
                   "colors": ["#000000", "#ffffff"], "hz": 440}]})");
    ASSERT_TRUE(generated) << generated.error();
    const std::vector<contentbuilder::GeneratedFile>& files = generated.value();
    // Results come in the order pictures, sounds, films: 4 + 2 + 1 = 7. The fixed indices below
    // rely on the count and on this order.
    ASSERT_EQ(files.size(), 7u);

    auto gradient = eng::decodeImage(files[0].bytes);
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->width, 3);
    EXPECT_EQ(gradient->height, 5);
    EXPECT_EQ(rgba(*gradient, 0, 0), 0x000000ffu);
    // The far corner of a 3 by 5 picture, where the gradient has to reach the second colour
    // exactly.
    EXPECT_EQ(rgba(*gradient, 2, 4), 0xff8000ffu);
    auto figure = eng::decodeImage(files[1].bytes);
    ASSERT_TRUE(figure);
    // The lowest byte is the alpha. The mask drops the colour, which does not matter in a fully
    // transparent pixel.
    EXPECT_EQ(rgba(*figure, 0, 0) & 0xffu, 0u);  // transparent ground
    EXPECT_EQ(rgba(*figure, 10, 30), 0xff0000ffu);  // inside the body
    auto frame = eng::decodeImage(files[2].bytes);
    ASSERT_TRUE(frame);
    // A frame has the second colour at its edge and the first inside.
    EXPECT_EQ(rgba(*frame, 0, 0), 0x0000ffffu);
    EXPECT_EQ(rgba(*frame, 15, 15), 0xffffffffu);
    // The tile starts at (20, 2) and is 8 by 6, so it covers columns 20 to 27 and rows 2 to 7:
    // (27, 7) is its last pixel and (27, 8) is one row below. Its two gradient colours are equal,
    // so the same green is due all over it.
    EXPECT_EQ(rgba(*frame, 20, 2), 0x00ff00ffu) << "a tile over the frame, from its corner";
    EXPECT_EQ(rgba(*frame, 27, 7), 0x00ff00ffu);
    EXPECT_EQ(rgba(*frame, 27, 8), 0xffffffffu) << "and no further";
    auto pointer = eng::decodeImage(files[3].bytes);
    ASSERT_TRUE(pointer);
    // Only the alpha is tested this close to the tip, so a partly transparent edge pixel passes.
    EXPECT_NE(rgba(*pointer, 12, 1) & 0xffu, 0u) << "drawn up to its tip";
    EXPECT_EQ(rgba(*pointer, 24, 24), 0xff0000ffu) << "its shaft through the centre";
    EXPECT_EQ(rgba(*pointer, 2, 45) & 0xffu, 0u) << "on a transparent ground";
    EXPECT_EQ(rgba(*pointer, 45, 2) & 0xffu, 0u);

    auto tone = eng::loadClip("a", files[4].bytes);
    ASSERT_TRUE(tone);
    EXPECT_NEAR(tone->lengthSeconds, 0.25, 0.001);
    auto silence = eng::loadClip("b", files[5].bytes);
    ASSERT_TRUE(silence);
    // Frequency 0 asks for silence. A plain WAV header takes 44 bytes (12 for RIFF, 24 for the
    // format chunk, 8 for the head of the data chunk), so the samples start there.
    EXPECT_TRUE(std::all_of(files[5].bytes.begin() + 44, files[5].bytes.end(), [](uint8_t b) { return b == 0; }));

    // A real film: its size, rate, five pictures whose colours trade places, and its tone.
    std::string error;
    // The source holds its own copy of the bytes and serves both the picture decoder and
    // decodeSound below.
    const auto source = eng::video::FilmSource::ofBytes(std::make_shared<const std::vector<uint8_t>>(files[6].bytes), "a");
    auto film = eng::video::FilmDecoder::open(source, error);
    ASSERT_TRUE(film) << error;
    EXPECT_EQ(film->info().width, 32);
    EXPECT_EQ(film->info().height, 48);
    EXPECT_NEAR(film->info().framesPerSecond, 10, 0.01);
    std::vector<eng::Color> corners;
    eng::Texture picture;
    // 500 milliseconds at 10 pictures a second make the 5 corners counted afterwards. advance has
    // to come before drawCurrent, which draws the picture just reached.
    while (film->hasNext()) {
        ASSERT_TRUE(film->advance()) << film->error();
        film->drawCurrent(picture);
        corners.push_back(picture.pixel(1, 1));
    }
    ASSERT_EQ(corners.size(), 5u);
    // Film coding keeps colours only roughly, so black and white are tested against 0.1 and 0.9
    // and not 0 and 1.
    EXPECT_LT(corners.front().r, 0.1f) << "the first colour at the top of the first picture";
    EXPECT_GT(corners.back().r, 0.9f) << "the second colour at the top of the last";
    auto sound = eng::video::FilmDecoder::decodeSound(source, error);
    ASSERT_TRUE(sound) << error;
    EXPECT_NEAR(sound->seconds(), 0.5, 0.06);
}

TEST(GeneratedMedia, RefusesDescriptionsItCannotMake) {
    struct Case {
        const char* name;
        std::string description;
        const char* message;
    };
    // Two cases go just past an edge: a tile at x 2 with width 3 ends at 5 in a picture 4 wide,
    // and a tip at x 4 lies outside columns 0 to 3. Unknown lists and misspelt film fields are
    // errors too, so a typing slip is not passed over in silence.
    const std::vector<Case> cases = {
        {"not JSON", "{", "not JSON"},
        {"unknown list", R"({"music": []})", "music"},
        {"picture not a PNG path", R"({"pictures": [{"path": "a.jpg", "style": "frame", "width": 1, "height": 1, "colors": ["#000000", "#000000"]}]})", ".png"},
        {"picture too large", R"({"pictures": [{"path": "a.png", "style": "frame", "width": 4096, "height": 1, "colors": ["#000000", "#000000"]}]})", "width"},
        {"one colour", R"({"pictures": [{"path": "a.png", "style": "frame", "width": 1, "height": 1, "colors": ["#000000"]}]})", "two colours"},
        {"tile past the edge", R"({"pictures": [{"path": "a.png", "style": "frame", "width": 4, "height": 4, "colors": ["#000000", "#000000"], "tiles": [{"x": 2, "y": 0, "width": 3, "height": 1, "style": "frame", "colors": ["#000000", "#000000"]}]}]})", "tiles[0]"},
        {"pointer without a tip", R"({"pictures": [{"path": "a.png", "style": "pointer", "width": 4, "height": 4, "colors": ["#000000", "#000000"]}]})", "tip"},
        {"pointer's tip outside", R"({"pictures": [{"path": "a.png", "style": "pointer", "width": 4, "height": 4, "tip": [4, 0], "colors": ["#000000", "#000000"]}]})", "tip"},
        {"tile without a style", R"({"pictures": [{"path": "a.png", "style": "frame", "width": 4, "height": 4, "colors": ["#000000", "#000000"], "tiles": [{"x": 0, "y": 0, "width": 1, "height": 1, "colors": ["#000000", "#000000"]}]}]})", "style"},
        {"tone too high", R"({"sounds": [{"path": "a.wav", "hz": 9000, "milliseconds": 1}]})", "hz"},
        {"no length", R"({"sounds": [{"path": "a.wav", "hz": 1}]})", "milliseconds"},
        {"label not a text", R"({"films": [{"path": "a.mp4", "label": 3}]})", "label"},
        {"same path twice", R"({"films": [{"path": "a.mp4"}, {"path": "a.mp4"}]})", "twice"},
        {"path with a backslash", R"({"films": [{"path": "a\\b.mp4"}]})", "backslash"},
        {"film not an MP4 path", R"({"films": [{"path": "a.mov"}]})", ".mp4"},
        {"film of odd width", R"({"films": [{"path": "a.mp4", "width": 31}]})", "even"},
        {"film too long", R"({"films": [{"path": "a.mp4", "milliseconds": 90000}]})", "milliseconds"},
        {"film field misspelt", R"({"films": [{"path": "a.mp4", "colours": []}]})", "colours"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto generated = contentbuilder::generateFiles(c.description);
        ASSERT_FALSE(generated);
        EXPECT_NE(generated.error().find(c.message), std::string::npos) << "got: " << generated.error();
    }
}

}  // namespace
