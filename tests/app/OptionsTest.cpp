/*
 * Checks how command line arguments become launch options, and how the seed among them reaches the
 * engine's random source. The parser answers with no options at all when an argument is wrong, so
 * a refusal is tested as an empty result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "server/ServerUtil.h"

namespace {

// The last argument is the XDG data folder, passed as null here, so the default data folder is
// built from the home folder "/home/p".
std::optional<app::Options> parse(std::vector<std::string> args) { return app::parseOptions(args, "/home/p", nullptr); }

TEST(Options, ASeedIsAWholeNumberOfSixtyFourBits) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        uint64_t seed;
    };
    // The largest accepted seed is 2^64 - 1 and the next number up is refused rather than wrapped
    // round to 0. "-1" is refused too, where a plain unsigned conversion would turn it into that
    // same largest value.
    const Case cases[] = {
        {{"--seed", "42"}, true, 42},
        {{"--seed", "0"}, true, 0},
        {{"--seed", "18446744073709551615"}, true, UINT64_MAX},
        {{"--seed", "18446744073709551616"}, false, 0},
        {{"--seed", "-1"}, false, 0},
        {{"--seed", "12x"}, false, 0},
        {{"--seed", ""}, false, 0},
        {{"--seed"}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const auto o = parse(c.args);
        ASSERT_EQ(bool(o), c.ok);
        if (c.ok) {
            EXPECT_EQ(o->seed, c.seed);
        }
    }
    EXPECT_FALSE(parse({"--headless"})->seed) << "no seed unless asked for";
}

TEST(Options, TheOtherArgumentsAndTheDataFolderDefault) {
    const auto o = parse({"--headless", "--frames", "30", "--screenshot", "a.png", "--data", "d", "--deep-link",
                          "murkletw://GoShop?coin"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 30);
    EXPECT_EQ(o->screenshot, "a.png");
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_EQ(o->deepLink, "murkletw://GoShop?coin");
    EXPECT_EQ(parse({})->dataDir, "/home/p/.local/share/murkle");
    EXPECT_EQ(app::parseOptions({}, "/home/p", "/xdg")->dataDir, "/xdg/murkle");
    EXPECT_FALSE(parse({"--screenshot", "a.png"})) << "a picture needs a frame count";
    EXPECT_FALSE(parse({"--frames", "-2"}));
    EXPECT_FALSE(parse({"--frames", ""}));
    EXPECT_FALSE(parse({"--colour"}));
    // The address comes back with a slash at its end, although none was given.
    EXPECT_EQ(parse({"--gateway", "http://127.0.0.1:5000"})->gateway, "http://127.0.0.1:5000/");
    EXPECT_FALSE(parse({"--gateway", "127.0.0.1:5000"})) << "an address names its scheme";
    EXPECT_FALSE(parse({"--gateway"}));
}

// The first request token of a run is the first draw of its random source.
int32_t firstToken(eng::EngineConfig cfg) {
    // The engine has to stay alive until the token is drawn, and a new one for each call starts
    // the random source afresh.
    eng::Engine engine(std::move(cfg));
    return ServerUtil::GenToken();
}

TEST(Options, EachLaunchDrawsItsOwnFirstTokenUnlessASeedFixesIt) {
    app::Options o = *parse({});
    const int32_t a = firstToken(app::engineConfig(o));
    const int32_t b = firstToken(app::engineConfig(o));
    EXPECT_NE(a, b) << "two launches without --seed drew the same first token";

    o.seed = 7;
    // Two engines are built from equal settings, so equal tokens show that seed 7 alone decides
    // the draw.
    EXPECT_EQ(firstToken(app::engineConfig(o)), firstToken(app::engineConfig(o))) << "--seed replays a run";
    app::Options other = o;
    other.seed = 8;
    EXPECT_NE(firstToken(app::engineConfig(o)), firstToken(app::engineConfig(other)));
}

}  // namespace
