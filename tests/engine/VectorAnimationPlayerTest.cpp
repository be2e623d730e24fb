#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/vectoranim/VectorAnimationPlayer.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

using namespace eng;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {

using Lines = std::vector<std::string>;

std::vector<uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(VectorAnimationPlayer, DurationComesFromTheData) {
    struct Case {
        const char* data;
        double duration;
    };
    const double d = VectorAnimationPlayer::kDefaultDuration;
    const std::vector<Case> cases = {
        {R"({"duration": 2.5})", 2.5},
        {R"({"op": 90, "fr": 30})", 3.0},
        {R"({"ip": 30, "op": 90, "fr": 30})", 2.0},
        {R"({"duration": 0.5, "op": 90, "fr": 30})", 0.5},
        {R"({"duration": -1, "op": 60, "fr": 60})", 1.0},
        {R"({"op": 90, "fr": 0})", d},
        {R"({"op": 10, "ip": 10, "fr": 30})", d},
        {R"({"duration": "2"})", d},
        {R"([1, 2, 3])", d},
        {"FWS\x01\x02 not json", d},
        {"", d},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        Harness h;
        auto* a = Object::create("stand")->addComponent<VectorAnimationPlayer>();
        a->setLoaders([&](const std::string&) { return std::optional(bytes(c.data)); }, nullptr);
        EXPECT_TRUE(a->load("he1ax"));
        EXPECT_DOUBLE_EQ(a->duration(), c.duration);
    }
}

TEST(VectorAnimationPlayer, CompletesAfterItsDurationOnceOrEveryRoundWhenLooping) {
    struct Case {
        const char* name;
        bool loop;
        double timeScale;
        std::vector<uint64_t> completions;
        bool playingAtEnd;
    };
    // 0.5 s at 60 frames per second, played before frame 1: 30 frames a round.
    const std::vector<Case> cases = {
        {"once", false, 1, {30}, false},
        {"looping", true, 1, {30, 60, 90}, true},
        {"double speed", false, 2, {15}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.engine().setTimeScale(c.timeScale);
        auto* a = Object::create("stand")->addComponent<VectorAnimationPlayer>();
        a->setLoaders([](const std::string&) { return std::optional(bytes(R"({"duration": 0.5})")); }, nullptr);
        ASSERT_TRUE(a->load("mission_opn"));
        std::vector<uint64_t> completions;
        a->setOnComplete([&](const std::string& clip) {
            EXPECT_EQ(clip, "start");
            completions.push_back(h.engine().time().frameCount);
        });
        a->play("start", c.loop);
        h.step(100);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(a->isPlaying(), c.playingAtEnd);
    }
}

TEST(VectorAnimationPlayer, MissingDataIsLoggedAndPlayingItStillCompletes) {
    struct Case {
        const char* name;
        bool installLoaders;
    };
    for (const auto& c : {Case{"loader finds nothing", true}, Case{"no loaders installed", false}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        LogCapture logs;
        auto* a = Object::create("stand")->addComponent<VectorAnimationPlayer>();
        if (c.installLoaders) a->setLoaders([](const std::string&) { return std::optional<std::vector<uint8_t>>(); }, nullptr);
        EXPECT_FALSE(a->load("Effect/missing_one"));
        EXPECT_TRUE(logs.contains("Effect/missing_one"));
        int completions = 0;
        a->setOnComplete([&](const std::string&) { ++completions; });
        a->play("loop", true);
        h.step(10);
        EXPECT_EQ(completions, 1) << "an empty animation ends at once, once, even when asked to loop";
        EXPECT_FALSE(a->isPlaying());
    }
}

TEST(VectorAnimationPlayer, LoadsListedTexturesAndLogsTheMissingOnes) {
    Harness h;
    LogCapture logs;
    auto* a = Object::create("stand")->addComponent<VectorAnimationPlayer>();
    Lines asked;
    a->setLoaders([](const std::string&) { return std::optional(bytes(R"({"duration": 1, "textures": ["body", "face", 7]})")); },
                  [&](const std::string& name) -> TexturePtr {
                      asked.push_back(name);
                      if (name == "face") return nullptr;
                      return std::make_shared<Texture>(2, 2, name);
                  });
    EXPECT_TRUE(a->load("he1ax"));
    EXPECT_EQ(asked, (Lines{"body", "face"}));
    ASSERT_EQ(a->textures().size(), 1u);
    EXPECT_EQ(a->textures()[0]->name, "body");
    EXPECT_TRUE(logs.contains("face"));
}

TEST(VectorAnimationPlayer, CloneKeepsTheAnimationButNotTheCallbacks) {
    Harness h;
    Object* o = Object::create("stand");
    auto* a = o->addComponent<VectorAnimationPlayer>();
    a->setLoaders([](const std::string&) { return std::optional(bytes(R"({"duration": 0.1})")); }, nullptr);
    ASSERT_TRUE(a->load("he1ax"));
    int originalCompletions = 0;
    a->setOnComplete([&](const std::string&) { ++originalCompletions; });
    Object* copy = o->clone();
    auto* b = copy->getComponent<VectorAnimationPlayer>();
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->duration(), 0.1);
    b->play("start", false);
    h.step(20);
    EXPECT_EQ(originalCompletions, 0) << "the copy must not call the original's listener";
    EXPECT_FALSE(b->isPlaying());
}

// Loads that name no loaders use the engine's defaults; texture names get
// the load's prefix; the unloader sees every texture when the player goes.
TEST(VectorAnimationPlayer, LoadSettingsFallBackOnTheDefaultLoadersAndPrefixTextures) {
    Harness h;
    Lines asked, unloaded;
    VectorAnimationPlayer::setDefaultLoaders(
        h.engine(),
        [&](const std::string& n) {
            asked.push_back("data " + n);
            return std::optional(bytes(R"({"duration": 1, "textures": ["a", "b"]})"));
        },
        [&](const std::string& n) {
            asked.push_back("texture " + n);
            return std::make_shared<Texture>(2, 2, n);
        },
        [&](const TexturePtr& t) { unloaded.push_back(t->name); });
    Object* o = Object::create("stage");
    auto* a = o->addComponent<VectorAnimationPlayer>();
    VectorAnimationPlayer::LoadSettings settings;
    settings.texturePrefix = "he1ax.swf/";
    settings.depthStep = 0.5f;
    EXPECT_TRUE(a->load("he1ax.swf/he1ax", settings));
    EXPECT_EQ(asked, (Lines{"data he1ax.swf/he1ax", "texture he1ax.swf/a", "texture he1ax.swf/b"}));
    EXPECT_EQ(a->textures().size(), 2u);
    EXPECT_FLOAT_EQ(a->loadSettings().depthStep, 0.5f);

    // The load's own loaders win over the defaults.
    asked.clear();
    settings.data = [&](const std::string&) {
        asked.push_back("own data");
        return std::optional(bytes("{}"));
    };
    EXPECT_TRUE(a->load("other", settings));
    EXPECT_EQ(asked, Lines{"own data"});
    EXPECT_EQ(unloaded, (Lines{"he1ax.swf/a", "he1ax.swf/b"})) << "a new load lets the old textures go";

    unloaded.clear();
    VectorAnimationPlayer::LoadSettings prefixed;
    prefixed.texturePrefix = "p/";
    a->load("he1ax.swf/he1ax", prefixed);
    o->destroy();
    h.step();
    EXPECT_EQ(unloaded, (Lines{"p/a", "p/b"}));
}

TEST(VectorAnimationPlayer, WithoutAutomaticUpdateTimeStandsStillAndRestartBeginsAgain) {
    Harness h(0.25);
    auto* a = Object::create("stage")->addComponent<VectorAnimationPlayer>();
    int completions = 0;
    a->setOnComplete([&](const std::string&) { ++completions; });
    VectorAnimationPlayer::LoadSettings still;
    still.autoUpdate = false;
    still.data = [](const std::string&) { return std::optional(bytes(R"({"duration": 1})")); };
    a->load("x", still);
    a->play("x", false);
    h.step(8);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(a->isPlaying());

    VectorAnimationPlayer::LoadSettings running = still;
    running.autoUpdate = true;
    a->load("x", running);
    a->play("x", false);
    h.step(3);
    a->restart();
    h.step(3);
    EXPECT_EQ(completions, 0) << "the restart began the second again";
    h.step(1);
    EXPECT_EQ(completions, 1);
}
