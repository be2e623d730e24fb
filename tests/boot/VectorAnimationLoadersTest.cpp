/*
 * Checks how the story and quiz players load vector animations out of series packages, and how
 * large they are shown. A fake lookup holds two small packages, so a test can tell from a
 * texture's size which one was used. Players get their path and series when they are made and load
 * when the engine next steps. The loaders of the last player made also serve a load that names
 * none, so the order in which players are created matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boot/LFWAssetBundleObject.h"
#include "boot/LWFPlayerADV.h"
#include "boot/LwfAnimeTest.h"
#include "engine/core/Object.h"
#include "engine/image/Texture.h"
#include "engine/render/MainCamera.h"
#include "shell/FileManager.h"
#include "tests/shell/FileManagerFixture.h"
#include "tests/support/Harness.h"

namespace {

// Animation packages of series 100 and 102: the selection animation and the
// test sample are only in 100's, a stand of 102 has its data but not its texture.
struct AnimationStage {
    // Declared first, so the engine is there before the players are made and goes away after the
    // other members.
    testing_support::Harness h;
    shell_test::LogCapture log;
    std::shared_ptr<shell_test::FakeLookup> lookup = std::make_shared<shell_test::FakeLookup>();

    AnimationStage() {
        // The lookup has to be in place before the first step, when the players start to ask for
        // their files.
        FileManager::SetAssetLookup(lookup);
        lookup->add(shell_test::PackageBuilder("lwffiles100")
                        .text("murkle_select_0003", R"({"duration": 2, "textures": ["select_tex"]})")
                        .texture("select_tex", 8, 4)
                        .text("he1ax", R"({"duration": 1, "textures": ["he1ax_tex"]})")
                        .texture("he1ax_tex", 6, 6));
        // This data names a texture that neither package holds, so falling back to series 100 does
        // not help it either.
        lookup->add(shell_test::PackageBuilder("lwffiles102").text("chara_102", R"({"textures": ["chara_102_tex"]})"));
    }

    // The load parameters are set right after the component is added and before any step, because
    // loading begins when the component starts.
    template <class Player>
    Player* add(const std::string& path, int series) {
        auto* p = eng::Object::create(path)->addComponent<Player>();
        p->SetLoadParam(path, series);
        return p;
    }
};

}  // namespace

// The scale is chosen from the file name alone, and upper and lower case differ: "murkle_opn"
// gives 122 but "Murkle_opn" gives 108. Of the numbered selection animations shown, 0000, 0003 and
// 0010 give 122 while 0011 gets 108, as do unknown names and the empty one.
TEST(VectorAnimationLoaders, ScaleByName) {
    struct Case {
        const char* path;
        float scale;
    };
    const Case cases[] = {
        {"Effect/murkle_select_0003", 122}, {"Effect/murkle_select_0011", 108}, {"murkle_select_0000", 122},
        {"murkle_select_0010", 122},        {"Murkle_opn", 108},                {"murkle_opn", 122},
        {"Effect/seach_opn", 122},          {"seachroom_opn_b", 122},           {"mission_opn", 122},
        {"select_miss", 122},               {"select_success", 122},            {"murkle_success", 122},
        {"chara_lin_01", 108},              {"", 108},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FLOAT_EQ(LWFPlayerADV::ScaleFor(c.path), c.scale);
    }
}

// The camera size is cut to a whole number before it is doubled. So 6.4 and 6.9 both become 6 and
// give 12, while 0.5 becomes 0 and gives a height of 0.
TEST(VectorAnimationLoaders, TheStageIsFittedToTwiceTheWholeOrthographicSize) {
    struct Case {
        float size;
        float height;
    };
    const Case cases[] = {{6.4f, 12}, {6.9f, 12}, {5.0f, 10}, {7.0f, 14}, {0.5f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        testing_support::Harness h;
        eng::MainCamera::of(h.engine()).orthographicSize = c.size;
        EXPECT_FLOAT_EQ(SeriesAnimationPlayer::StageHeight(h.engine()), c.height);
    }
}

// Series 102 has a package but not this animation, so both the data and the texture must come from
// that of 100. The texture width of 8 identifies select_tex.
TEST(VectorAnimationLoaders, TheStoryPlayerLoadsFromItsSeriesWithTheFallbackBeforeItsFirstFrame) {
    AnimationStage s;
    auto* player = s.add<LWFPlayerADV>("Effect/murkle_select_0003", 102);
    EXPECT_FALSE(player->loaded()) << "nothing before it starts";
    s.h.step();
    EXPECT_TRUE(player->loaded());
    EXPECT_DOUBLE_EQ(player->duration(), 2);
    ASSERT_EQ(player->textures().size(), 1u) << "series 102 falls back to the package of 100";
    EXPECT_EQ(player->textures()[0]->width, 8);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(player->drawsThroughUi());
    // Twice the whole part of the default camera size, by the rule tested above.
    EXPECT_FLOAT_EQ(player->fittedHeight(), 12);
    EXPECT_FLOAT_EQ(player->loadSettings().depthStep, 0.0001f);
    EXPECT_EQ(player->loadSettings().texturePrefix, "");
    EXPECT_EQ(player->loadSettings().shader, eng::VectorAnimationPlayer::kStandardShader);
    EXPECT_EQ(player->object().localScale(), eng::Vec3(122, 122, 1));
}

TEST(VectorAnimationLoaders, TheQuizPlayerLoadsTheSameWayAndKeepsItsScale) {
    AnimationStage s;
    auto* player = s.add<LFWAssetBundleObject>("lwf/murkle_select_0003", 100);
    // A scale other than 122, which the name rule would give this path, so a player that applied
    // the rule would be noticed.
    player->object().setLocalScale({93, 93, 1});
    s.h.step();
    EXPECT_TRUE(player->loaded());
    EXPECT_EQ(player->textures().size(), 1u);
    EXPECT_FALSE(player->drawsThroughUi());
    EXPECT_FLOAT_EQ(player->fittedHeight(), 12);
    EXPECT_EQ(player->object().localScale(), eng::Vec3(93, 93, 1));
}

// Missing data and a missing texture end differently: without data the player stays unloaded,
// without the texture it counts as loaded with an empty texture list. Both leave a log line with
// the name and the requested series.
TEST(VectorAnimationLoaders, MissingDataOrTexturesAreLoggedWithTheSeriesAndShowNothing) {
    AnimationStage s;
    auto* noData = s.add<LWFPlayerADV>("chara_missing", 101);
    auto* noTexture = s.add<LWFPlayerADV>("chara_102", 102);
    s.h.step(2);
    EXPECT_FALSE(noData->loaded());
    EXPECT_TRUE(s.log.contains("vector animation data chara_missing of series 101 is missing"));
    EXPECT_TRUE(noTexture->loaded());
    EXPECT_TRUE(noTexture->textures().empty());
    EXPECT_TRUE(s.log.contains("vector animation texture chara_102_tex of series 102 is missing"));
    // The scale is set from the name even though nothing was loaded.
    EXPECT_EQ(noData->object().localScale(), eng::Vec3(108, 108, 1));
}

TEST(VectorAnimationLoaders, ReplayRestartsTheAnimationOnTheNextFrame) {
    AnimationStage s;
    s.h.step();
    auto* player = s.add<LWFPlayerADV>("murkle_select_0003", 100);
    int completions = 0;
    // Counts the ends of the animation, which is how the test sees where it stands.
    player->setOnComplete([&](const std::string&) { ++completions; });
    s.h.step(60);  // one second of the two
    // The flag works as a request: the player takes it up on the next frame and clears it.
    player->replay = true;
    s.h.step(1);
    EXPECT_FALSE(player->replay);
    // Without a restart 60 + 1 + 90 = 151 frames would have passed the 120 of the animation and
    // completed it. After the restart about 90 have run, and the next 40 take it over the end
    // once.
    s.h.step(90);
    EXPECT_EQ(completions, 0) << "the restart took it back to its start";
    s.h.step(40);
    EXPECT_EQ(completions, 1);
}

// The test scene's sample names no loaders: it is loaded through those of
// the player made last, with its texture prefix.
TEST(VectorAnimationLoaders, TheLastMadePlayersLoadersServeLoadsThatNameNone) {
    AnimationStage s;
    s.add<LWFPlayerADV>("murkle_select_0003", 101);
    // No data of this name exists, but the player's loaders still become the latest. It has to be
    // made after the one of series 101 and before the step in which the sample loads.
    s.add<LFWAssetBundleObject>("missing", 102);
    auto* sample = eng::Object::create("lwf test")->addComponent<LwfAnimeTest>();
    s.h.step();
    auto* player = sample->object().getComponent<eng::VectorAnimationPlayer>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->animationName(), LwfAnimeTest::kPath);
    EXPECT_TRUE(player->loaded()) << "series 102's loaders fall back to the package of 100";
    ASSERT_EQ(player->textures().size(), 1u);
    // Six wide is he1ax_tex, so the sample's own texture was found and not select_tex, which is 8
    // wide.
    EXPECT_EQ(player->textures()[0]->width, 6);
    EXPECT_FLOAT_EQ(player->loadSettings().depthStep, 1);
    EXPECT_EQ(player->loadSettings().texturePrefix, LwfAnimeTest::kTexturePrefix);
}
