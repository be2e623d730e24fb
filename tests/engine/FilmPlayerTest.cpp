/*
 * Checks film writing, decoding and playback with small generated films whose pictures carry their
 * own index in their colour, so one pixel tells which picture is on show. FilmBench couples a
 * headless engine with a player and records the player's events as words. A test prepares a film,
 * steps a frame to receive the answer, calls play, and then steps on while comparing pictures,
 * sound and events. Broken, damaged and oversized films go through the same path.
 */
#include "engine/video/FilmPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/video/FilmDecoder.h"
#include "engine/video/FilmWriter.h"
#include "tests/support/Films.h"
#include "tests/support/Harness.h"

using eng::device::VideoEvent;
using eng::video::FilmDecoder;
using eng::video::FilmPlayer;
using eng::video::FilmSource;
using testing_support::filmFrameColor;
using testing_support::filmFrameOf;
using testing_support::makeTestFilm;
using testing_support::TestFilm;

namespace {

using Bytes = std::vector<uint8_t>;

std::string describe(const VideoEvent& e) {
    // There is no default case, so a type added later comes out as "?" and shows up in a failed
    // event comparison.
    switch (e.type) {
        case VideoEvent::Type::Prepared: return "prepared";
        case VideoEvent::Type::Ended: return "ended";
        case VideoEvent::Type::Error: return "error";
    }
    return "?";
}

eng::VideoClipPtr clipOf(const Bytes& bytes, std::string name = "clip") {
    auto c = std::make_shared<eng::VideoClip>();
    c->name = std::move(name);
    c->extension = "mp4";
    // The clip holds its own copy of the bytes, so the caller's vector can be reused or changed
    // afterwards.
    c->bytes = std::make_shared<const Bytes>(bytes);
    return c;
}

// The harness is declared before the player because the player is constructed from its engine. The
// listener captures this, so a bench has to stay where it was built.
struct FilmBench {
    testing_support::Harness h;
    FilmPlayer player{h.engine()};
    std::vector<std::string> events;

    FilmBench() {
        player.setListener([this](const VideoEvent& e) { events.push_back(describe(e)); });
    }
    // One engine frame; the device's frame start comes first, as Devices runs it.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            h.step();
            player.beginFrame();
        }
    }
    // Reads the centre pixel and turns its colour back into a picture index, or gives -1 when
    // nothing is shown. The limit of 64 is above the picture count of the films played here.
    int shownFrame() {
        eng::TexturePtr p = player.picture();
        return p ? filmFrameOf(p->pixel(p->width / 2, p->height / 2), 64) : -1;
    }
};

TEST(FilmWriter, AWrittenFilmReadsBackWithItsSizeRatePicturesAndSound) {
    // Width, height, pictures per second, picture count and sound rate. Nine pictures at 12 a
    // second last 0.75 s, which the decoded sound has to match within 0.06 s.
    const TestFilm f{80, 144, 12, 9, 22050};
    const Bytes bytes = makeTestFilm(f);
    ASSERT_FALSE(bytes.empty());
    std::string error;
    const FilmSource source = FilmSource::ofBytes(std::make_shared<const Bytes>(bytes), "round trip");
    auto d = FilmDecoder::open(source, error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->info().width, 80);
    EXPECT_EQ(d->info().height, 144);
    EXPECT_NEAR(d->info().framesPerSecond, 12, 0.01);
    EXPECT_TRUE(d->info().hasSound);
    eng::Texture t;
    int count = 0;
    while (d->hasNext()) {
        // Taken before advance, which moves on to the next picture and its time. The third
        // picture, count 2, is due at 2/12 s, about 0.167.
        const double due = d->nextTime();
        ASSERT_TRUE(d->advance()) << d->error();
        EXPECT_NEAR(due, count / 12.0, 1e-6);
        d->drawCurrent(t);
        EXPECT_EQ(filmFrameOf(t.pixel(40, 72), f.frames), count) << "picture " << count;
        ++count;
    }
    EXPECT_EQ(count, f.frames);
    auto sound = FilmDecoder::decodeSound(source, error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->sampleRate, 22050);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_NEAR(sound->seconds(), 9 / 12.0, 0.06);
}

TEST(FilmWriter, RefusesSizesAndRatesItCannotEncode) {
    struct Case {
        const char* name;
        eng::video::FilmWriter::Spec spec;
    };
    // The cases vary a 64 by 112 film at 24 pictures a second without sound. That plain film is
    // opened successfully below, which shows the refusals come from the changed values.
    const std::vector<Case> cases = {
        {"odd width", {63, 112, 24, 0, {}}},
        {"too small", {8, 8, 24, 0, {}}},
        {"too large", {8192, 64, 24, 0, {}}},
        {"no rate", {64, 112, 0, 0, {}}},
        {"sound rate too low", {64, 112, 24, 4000, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(eng::video::FilmWriter::open(c.spec, error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    auto w = eng::video::FilmWriter::open({64, 112, 24, 0, {}}, error);
    ASSERT_TRUE(w) << error;
    EXPECT_FALSE(w->addPicture(eng::Texture(32, 32), error)) << "a picture of another size";
}

// Frames follow the engine's unscaled clock, so a headless run shows the
// same pictures at the same frames as a window would, whatever the time scale.
TEST(FilmPlayer, ShowsEachPictureWhenItsTimeHasComeOnTheUnscaledClock) {
    // Twelve pictures at 24 a second last half a second, or 30 engine frames of 1/60 s. A time
    // scale of 0 would freeze a player that followed scaled time.
    const Bytes bytes = makeTestFilm({64, 112, 24, 12, 0});
    for (double timeScale : {1.0, 0.0}) {
        SCOPED_TRACE(timeScale);
        FilmBench b;
        b.h.engine().setTimeScale(timeScale);
        b.player.prepareClip(clipOf(bytes));
        EXPECT_TRUE(b.player.isPrepared());
        EXPECT_EQ(b.player.frameIndex(), 0);
        EXPECT_FALSE(b.player.picture()) << "no picture before the film plays";
        b.step();
        EXPECT_EQ(b.events, std::vector<std::string>{"prepared"});
        b.player.play();
        // While a film plays, frameIndex is one more than the index of the picture on show; 0
        // means no picture has been shown yet.
        EXPECT_EQ(b.player.frameIndex(), 1);
        EXPECT_EQ(b.shownFrame(), 0);
        for (int k = 1; k <= 29; ++k) {
            b.step();
            // Multiplying first keeps the integer division exact: k = 2 gives 48/60 = 0, k = 3
            // gives 72/60 = 1, and k = 28 gives 672/60 = 11, the last picture.
            const int due = std::min(11, k * 24 / 60);
            ASSERT_EQ(b.shownFrame(), due) << "after " << k << " frames";
            ASSERT_EQ(b.player.frameIndex(), due + 1);
            ASSERT_TRUE(b.player.isPlaying()) << "after " << k << " frames";
        }
        b.step();  // 30/60 s: the twelve pictures of 1/24 s have run
        EXPECT_FALSE(b.player.isPlaying());
        EXPECT_EQ(b.events, (std::vector<std::string>{"prepared", "ended"}));
        b.step(30);
        EXPECT_EQ(b.events.size(), 2u) << "ends once";
    }
}

TEST(FilmPlayer, PlaysItsSoundOnTheMusicChannelAndStopsItWithTheFilm) {
    // Twenty-four pictures at 12 a second make 2 s of sound, so the stop after ten frames comes
    // long before the sound could end by itself.
    const Bytes bytes = makeTestFilm({64, 112, 12, 24, 22050});
    FilmBench b;
    b.player.prepareClip(clipOf(bytes, "opening"));
    b.step();
    b.player.play();
    eng::AudioSystem& audio = b.h.engine().service<eng::AudioSystem>();
    const std::vector<int> voices = audio.playingIds(eng::AudioChannel::Music);
    // Has to be an assertion that stops the test, because voices[0] is read from here on.
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_NEAR(audio.clipOf(voices[0])->lengthSeconds, 2.0, 0.06);
    b.step(10);
    b.player.stop();
    EXPECT_FALSE(audio.isPlaying(voices[0]));
    EXPECT_EQ(b.player.frameIndex(), 0);
    EXPECT_FALSE(b.player.picture());
}

TEST(FilmPlayer, AFilmThatHasEndedPlaysAgainFromItsStart) {
    const Bytes bytes = makeTestFilm({64, 112, 24, 6, 0});
    FilmBench b;
    b.player.prepareClip(clipOf(bytes));
    b.step();
    b.player.play();
    // The predicate starts the player's frame itself, as FilmBench::step is not used here. Six
    // pictures at 24 a second need 15 frames, well inside the limit of 60.
    ASSERT_TRUE(b.h.stepUntil([&] {
        b.player.beginFrame();
        return !b.player.isPlaying();
    }, 60));
    b.player.play();
    EXPECT_TRUE(b.player.isPlaying());
    EXPECT_EQ(b.shownFrame(), 0);
}

TEST(FilmPlayer, AFileAndTheSameBytesInMemoryPlayAlike) {
    testing_support::TempDir dir;
    const Bytes bytes = makeTestFilm({64, 112, 24, 6, 0});
    testing_support::writeBytes(dir.path() / "my films/op.mp4", bytes);
    for (const std::string& address : {(dir.path() / "my films/op.mp4").string(), "file://" + (dir.path() / "my films/op.mp4").string()}) {
        SCOPED_TRACE(address);
        FilmBench b;
        b.player.prepare(address);
        b.step();
        ASSERT_EQ(b.events, std::vector<std::string>{"prepared"});
        b.player.play();
        b.step(10);
        // Ten frames of 1/60 s at 24 pictures a second: 10 * 24 / 60 = 4.
        EXPECT_EQ(b.shownFrame(), 4);
    }
}

// A film is outside input: what cannot be read is an error at once, never a
// film that stays unprepared.
TEST(FilmPlayer, ReportsAnUnreadableFilmAsAnErrorAtTheNextFrame) {
    testing_support::TempDir dir;
    const Bytes good = makeTestFilm({64, 112, 24, 6, 0});
    Bytes truncated(good.begin(), good.begin() + long(good.size() / 2));
    Bytes noise(4000);
    // A fixed formula rather than random numbers, so each run gets the same noise.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t((i * 7919) % 251);
    // The index of the film (its "moov" box) renamed: the pictures cannot be found.
    Bytes noIndex = good;
    // Only the first letter changes, so the film's length and the offsets inside it stay as they
    // were. Writing the bound as i + 4 <= size avoids unsigned wrap-around on short input.
    for (size_t i = 0; i + 4 <= noIndex.size(); ++i)
        if (std::equal(noIndex.begin() + long(i), noIndex.begin() + long(i) + 4, "moov")) noIndex[i] = 'x';
    testing_support::writeBytes(dir.path() / "noise.mp4", noise);
    struct Case {
        const char* name;
        std::string address;
        Bytes clip;
    };
    const std::vector<Case> cases = {
        {"a missing file", (dir.path() / "none.mp4").string(), {}},
        {"a file of noise", (dir.path() / "noise.mp4").string(), {}},
        {"a web address", "https://example.com/op.mp4", {}},
        {"another protocol", "concat:" + (dir.path() / "noise.mp4").string(), {}},
        {"half a film", {}, truncated},
        {"a film without its index", {}, noIndex},
        {"an empty clip", {}, Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilmBench b;
        // An empty address selects the in-memory route, which is how the empty clip gets there
        // with no bytes at all.
        if (!c.address.empty())
            b.player.prepare(c.address);
        else
            b.player.prepareClip(clipOf(c.clip));
        EXPECT_FALSE(b.player.isPrepared());
        EXPECT_TRUE(b.events.empty()) << "answers arrive at a frame start";
        b.step();
        EXPECT_EQ(b.events, std::vector<std::string>{"error"});
        b.player.play();
        EXPECT_FALSE(b.player.isPlaying());
    }
}

// Damage inside the pictures may be played over or may end the film, but the
// film always ends.
TEST(FilmPlayer, AFilmDamagedInsideStillComesToAnEnd) {
    const Bytes good = makeTestFilm({64, 112, 24, 24, 0});
    for (size_t from : {good.size() / 4, good.size() / 2, good.size() * 3 / 4}) {
        SCOPED_TRACE(from);
        Bytes damaged = good;
        // The bound stops the damage at the film's end, and the cast keeps the low eight bits,
        // giving a repeatable pattern.
        for (size_t i = from; i < std::min(damaged.size(), from + 300); ++i) damaged[i] = uint8_t(i * 31);
        FilmBench b;
        b.player.prepareClip(clipOf(damaged));
        b.step();
        // Damage may already make preparation fail; then the error event is the end that the
        // checks below accept.
        if (b.player.isPrepared()) b.player.play();
        // The undamaged film lasts 1 s, or 60 frames, so 120 leaves twice the time needed.
        b.step(120);
        EXPECT_FALSE(b.player.isPlaying());
        ASSERT_FALSE(b.events.empty());
        EXPECT_TRUE(b.events.back() == "ended" || b.events.back() == "error") << b.events.back();
    }
}

TEST(FilmPlayer, ABigFilmIsScaledDownToTheScreenWithItsShapeKept) {
    const Bytes bytes = makeTestFilm({900, 1280, 24, 2, 0});
    FilmBench b;
    b.player.prepareClip(clipOf(bytes));
    b.step();
    b.player.play();
    ASSERT_TRUE(b.player.picture());
    // Both sides shrink by 0.8: 900 becomes 720 and 1280 becomes 1024.
    EXPECT_EQ(b.player.picture()->width, 720);
    EXPECT_EQ(b.player.picture()->height, 1024);
}

}  // namespace
