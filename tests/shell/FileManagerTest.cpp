/*
 * Checks which packages FileManager asks for, under which name it looks inside them, what it
 * caches and what it logs when nothing is found. Most tests fill a FakeLookup, call a loader and
 * compare the recorded package names with the expected ones. The order of requests matters,
 * because series loaders fall back from one package to another. Caches, package store and
 * resources root are static state behind FileManager, so the tests run within a Harness engine and
 * clear caches or logs between cases where earlier ones would interfere.
 */
#include "shell/FileManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "tests/shell/FileManagerFixture.h"
#include "tests/support/Harness.h"

using namespace shell_test;
using eng::log::Level;
using testing_support::Harness;

namespace {

// The test and FileManager share the store, so packages can be added and requests read after it is
// handed over. The handover happens in the constructor body, when the engine of h already exists;
// a new engine starts without a store.
struct FileManagerTest : ::testing::Test {
    Harness h;
    std::shared_ptr<FakeLookup> store = std::make_shared<FakeLookup>();
    LogCapture log;

    FileManagerTest() { FileManager::SetAssetLookup(store); }
};

using Strings = std::vector<std::string>;

}  // namespace

// A loader with fallback asks for the package of the given series and, on a miss, for that of its
// hundred: 101 leads to advsprite101, then advsprite100. The error is logged once the last attempt
// fails and names the last series tried, so a miss for 205 reports 200. A stand has a third place
// to look, the scenario pictures of the hundred, while a voice has no fallback at all.
TEST_F(FileManagerTest, SeriesLoadersTryTheSeriesThenItsHundred) {
    store->add(PackageBuilder("advsprite100").texture("a01").texture("s01"));
    store->add(PackageBuilder("bg300").texture("room"));
    store->add(PackageBuilder("lovepart100").texture("l01"));
    store->add(PackageBuilder("lwffiles100").text("x.bytes", "lwf").texture("t01.png"));
    store->add(PackageBuilder("voice100").audio("v01"));

    struct Case {
        const char* name;
        std::function<bool()> load;
        Strings asked;
        bool found;
        std::string missLog;  // the error line of a miss, empty when none is expected
    };
    // Two effects are easy to misread. Series 300 is its own hundred, so a miss asks for bg300
    // twice. Series 0 becomes 100 before the first request, so advsprite0 is never asked for.
    const std::vector<Case> cases = {
        {"scenario picture of 101 found in 100", [] { return bool(FileManager::LoadADVSprite("chara/a01.png", "101")); },
         {"advsprite101", "advsprite100"}, true, ""},
        {"scenario picture missing in 205 and 200", [] { return bool(FileManager::LoadADVSprite("a99", "205")); },
         {"advsprite205", "advsprite200"}, false, "找不到檔案：filename:a99, seriesID: 200"},
        {"series 0 is read as 100", [] { return bool(FileManager::LoadADVSprite("a01", "0")); }, {"advsprite100"}, true, ""},
        {"a series that is no number gets no second try", [] { return bool(FileManager::LoadADVSprite("a01", "1x1")); },
         {"advsprite1x1"}, false, "找不到檔案：filename:a01, seriesID: 1x1"},
        {"no series tries the prefix alone", [] { return bool(FileManager::LoadADVSprite("a01", "")); }, {"advsprite"},
         false, "找不到檔案：filename:a01, seriesID: "},
        {"background of a hundred found at once", [] { return bool(FileManager::LoadBGImage("bg/room.jpg", "300")); },
         {"bg300"}, true, ""},
        {"background of a hundred tried twice on a miss", [] { return bool(FileManager::LoadBGImage("bg/hall.jpg", "300")); },
         {"bg300", "bg300"}, false, "找不到檔案：filename:hall, seriesID: 300"},
        {"love-story picture", [] { return bool(FileManager::LoadLovepartSprite("l01.png", "150")); },
         {"lovepart150", "lovepart100"}, true, ""},
        {"stand found among the scenario pictures of the hundred last",
         [] { return bool(FileManager::LoadStand("s01.png", "102")); }, {"lwffiles102", "lwffiles100", "advsprite100"}, true,
         ""},
        {"stand missing everywhere", [] { return bool(FileManager::LoadStand("s99.png", "102")); },
         {"lwffiles102", "lwffiles100", "advsprite100"}, false, "找不到檔案：filename:s99, seriesID: 100"},
        {"scenario texture", [] { return bool(FileManager::LoadADVSpriteTexture("a01.png", "101")); },
         {"advsprite101", "advsprite100"}, true, ""},
        {"vector-animation data keeps its extension", [] { return bool(FileManager::LoadLWFData("lwf/x.bytes", "101")); },
         {"lwffiles101", "lwffiles100"}, true, ""},
        {"vector-animation texture keeps its extension",
         [] { return bool(FileManager::LoadLWFTexture("lwf/t01.png", "0")); }, {"lwffiles100"}, true, ""},
        {"vector-animation data missing", [] { return bool(FileManager::LoadLWFData("lwf/y.bytes", "120")); },
         {"lwffiles120", "lwffiles100"}, false, "找不到檔案：filename: lwf/y.bytes, seriesID: 100"},
        {"voice of 101 is not taken from 100", [] { return bool(FileManager::LoadVoice("voice/v01", "101")); },
         {"voice101"}, false, ""},
        {"voice of series 0 comes from 100", [] { return bool(FileManager::LoadVoice("voice/v01", "0")); }, {"voice100"},
         true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->asked.clear();
        log.clear();
        // Cached sprites are served without a lookup, so a sprite left from an earlier case would
        // empty the list of requests.
        FileManager::spritesCache().clear();
        EXPECT_EQ(c.load(), c.found);
        EXPECT_EQ(store->asked, c.asked);
        if (!c.missLog.empty()) {
            EXPECT_TRUE(log.has(c.missLog, Level::Error));
        }
        // A fallback that succeeds must not report its failed first attempt, and a missing voice
        // is expected to stay without this message.
        if (c.found || c.missLog.empty()) {
            EXPECT_FALSE(log.contains("找不到檔案")) << "no miss is reported";
        }
    }
}

// The key is built from the series asked for, not from the one that supplied the picture. Asking
// for 101 finds a01 in advsprite100 but stores it as ADVsprite101_a01.
TEST_F(FileManagerTest, CachesSpritesUnderTheSeriesAskedFor) {
    store->add(PackageBuilder("advsprite100").texture("a01", 6, 4));

    auto first = FileManager::LoadADVSprite("chara/a01.png", "101");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rect, (eng::Rect{0, 0, 6, 4}));
    EXPECT_EQ(first->pivot.x, 0.5f);
    EXPECT_EQ(first->pivot.y, 0.5f);
    EXPECT_EQ(FileManager::spritesCache().count("ADVsprite101_a01"), 1u);

    store->asked.clear();
    // Comparing the pointers shows that the same sprite comes back, although the name now has no
    // folder.
    EXPECT_EQ(FileManager::LoadADVSprite("a01.png", "101"), first);
    EXPECT_TRUE(store->asked.empty()) << "a cached sprite needs no lookup";

    // The same picture asked for as series 100 has a key of its own, so it becomes a second sprite
    // object.
    auto of100 = FileManager::LoadADVSprite("a01", "100");
    ASSERT_TRUE(of100);
    EXPECT_NE(of100, first);
    EXPECT_EQ(FileManager::spritesCache().count("ADVsprite100_a01"), 1u);

    // A stand of the same name and series is the same sprite.
    store->asked.clear();
    EXPECT_EQ(FileManager::LoadStand("a01.png", "101"), first);
    EXPECT_TRUE(store->asked.empty());
    EXPECT_TRUE(log.has("偵測到png立繪", Level::Info));

    // Series 0 is corrected to 100 before the key is made, so this finds the entry stored above
    // and no key with series 0 appears.
    EXPECT_TRUE(FileManager::LoadADVSprite("a01", "0"));
    EXPECT_TRUE(log.has("錯誤：series為0，強制修正為100", Level::Error));
    EXPECT_EQ(FileManager::spritesCache().count("ADVsprite0_a01"), 0u);
}

// The package arrives between two equal calls. Had the first miss been remembered, the second call
// would return null without asking the store.
TEST_F(FileManagerTest, AMissIsNotCachedSoTheNextCallLooksAgain) {
    EXPECT_FALSE(FileManager::LoadADVSprite("a01", "205"));
    EXPECT_TRUE(FileManager::spritesCache().empty());
    store->add(PackageBuilder("advsprite200").texture("a01"));
    store->asked.clear();
    EXPECT_TRUE(FileManager::LoadADVSprite("a01", "205"));
    EXPECT_EQ(store->asked, (Strings{"advsprite205", "advsprite200"}));
}

// ShortName drops everything up to the last slash and then one trailing .png or .jpg, matching
// case: c.png.png becomes c.png, and c.PNG stays as it is. FolderCut drops just the folder.
// Hundreds rounds down, so 250 gives 200 and 99 gives 0. Text that is empty, signed or not purely
// digits gives no value, nor does 12345678901, which is too large for 32 bits.
TEST_F(FileManagerTest, NameRules) {
    struct Case {
        const char* in;
        const char* shortName;
        const char* folderCut;
    };
    const Case cases[] = {
        {"chara/a01.png", "a01", "a01.png"}, {"a/b/c.jpg", "c", "c.jpg"},       {"c.png.png", "c.png", "c.png.png"},
        {"c.PNG", "c.PNG", "c.PNG"},         {"c.jpeg", "c.jpeg", "c.jpeg"},    {"dir/", "", ""},
        {"x.png/y", "y", "y"},               {"plain", "plain", "plain"},       {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(FileManager::ShortName(c.in), c.shortName);
        EXPECT_EQ(FileManager::FolderCut(c.in), c.folderCut);
    }
    struct Hundred {
        const char* series;
        std::optional<std::string> hundreds;
    };
    const Hundred hundreds[] = {{"101", "100"}, {"250", "200"}, {"100", "100"}, {"99", "0"},
                                {"", std::nullopt}, {"-100", std::nullopt}, {"1e2", std::nullopt},
                                {"12345678901", std::nullopt}};
    for (const auto& c : hundreds) {
        SCOPED_TRACE(c.series);
        EXPECT_EQ(FileManager::Hundreds(c.series), c.hundreds);
    }
}

// The digits after the last underscore are rounded up to a multiple of 50: 1 and 50 give 50, 51
// gives 100 and 101 gives 150, while 0 still belongs to 50. Two fixed names without a number also
// map to 50. The result is empty if the last part is missing, is not purely digits or is too
// large, so card_1_x fails because its last part is x.
TEST_F(FileManagerTest, CardGroups) {
    struct Case {
        const char* name;
        const char* group;
    };
    const Case cases[] = {
        {"card_otoko_1", "50"},   {"card_otoko_50", "50"},  {"card_otoko_51", "100"},
        {"card_otoko_100", "100"}, {"card_otoko_101", "150"}, {"card_0", "50"},
        {"_7", "50"},              {"bg_event_otokofile", "50"}, {"object_judge_icon_otokofile_question", "50"},
        {"card", ""},              {"card_", ""},             {"card_12b", ""},
        {"card_1_x", ""},          {"card_12345678901", ""},  {"card_-3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileManager::GetCardGroup(c.name), c.group);
    }
}

// The group picks the package and the short name makes the key: card/otoko_51.png is looked up as
// otoko_51 in card100 and cached as card_otoko_51.
TEST_F(FileManagerTest, CardAndMiniGamePicturesAreCachedByName) {
    store->add(PackageBuilder("card100").texture("otoko_51"));
    store->add(PackageBuilder("appealtime").texture("q01"));

    auto card = FileManager::LoadCardSprite("card/otoko_51.png");
    ASSERT_TRUE(card);
    EXPECT_EQ(store->asked, (Strings{"card100"}));
    EXPECT_EQ(FileManager::spritesCache().at("card_otoko_51"), card);

    store->asked.clear();
    EXPECT_FALSE(FileManager::LoadCardSprite("card/portrait.png"));
    EXPECT_TRUE(store->asked.empty()) << "a name without a group number has no package to look in";
    EXPECT_TRUE(log.has("找不到檔案：portrait", Level::Error));

    // Number 7 belongs to group 50, and card50 is not in the store. No other group is tried after
    // that.
    EXPECT_FALSE(FileManager::LoadCardSprite("otoko_7"));
    EXPECT_EQ(store->asked, (Strings{"card50"}));
    EXPECT_TRUE(log.has("找不到檔案：otoko_7", Level::Error));

    auto quiz = FileManager::LoadAppealTime("quiz/q01.jpg");
    ASSERT_TRUE(quiz);
    EXPECT_EQ(FileManager::spritesCache().at("appealtime_q01"), quiz);
    EXPECT_FALSE(FileManager::LoadAppealTime("q02"));
    EXPECT_TRUE(log.has("找不到檔案：q02", Level::Error));
}

TEST_F(FileManagerTest, LoadersWithoutSeriesUseTheirPackageAndNameRule) {
    // Both x and x.json exist on purpose. If x.json.json lost both endings, the loader would find
    // x and return plain, and the test tells that apart from the expected double.
    store->add(PackageBuilder("eventlist")
                   .text("10000101", "chapter")
                   .text("x", "plain")
                   .text("b.bytes", "binary")
                   .text("x.json", "double"));
    // The cover picture sits in the music package to show that finding the name is not enough; the
    // entry must also be audio.
    store->add(PackageBuilder("bgm").audio("bgm01").texture("cover"));
    store->add(PackageBuilder("se").audio("se_10"));
    store->add(PackageBuilder("video").video("op"));
    store->add(PackageBuilder("acc2").texture("ring"));
    store->add(PackageBuilder("lwffiles").texture("p01"));
    store->add(PackageBuilder("texture_ui").texture("Icon_01"));
    store->add(PackageBuilder("spriteatlas").atlas("common", {{"btn", 0, 0, 8, 8}}));

    struct Case {
        const char* name;
        std::function<bool()> load;
        Strings asked;
        bool found;
    };
    const std::vector<Case> cases = {
        {"chapter file without folder and .json", [] { return bool(FileManager::LoadTextAsset("story/10000101.json")); },
         {"eventlist"}, true},
        {"text without .txt", [] { return bool(FileManager::LoadTextAsset("x.txt")); }, {"eventlist"}, true},
        {".bytes stays part of the name", [] { return bool(FileManager::LoadTextAsset("a/b.bytes")); }, {"eventlist"}, true},
        {"only one .json is removed",
         [] {
             auto t = FileManager::LoadTextAsset("x.json.json");
             return t && t->text() == "double";
         },
         {"eventlist"}, true},
        {"music", [] { return bool(FileManager::LoadBGM("bgm/bgm01")); }, {"bgm"}, true},
        {"a picture asked for as music", [] { return bool(FileManager::LoadBGM("cover")); }, {"bgm"}, false},
        {"sound effect", [] { return bool(FileManager::LoadSE("se_10")); }, {"se"}, true},
        {"film", [] { return bool(FileManager::LoadBundleVideo("movie/op")); }, {"video"}, true},
        {"accessory picture", [] { return bool(FileManager::LoadAcc2Image("acc/ring.png")); }, {"acc2"}, true},
        {"picture among the animation files", [] { return bool(FileManager::LoadADVSpriteInLWFFile("p01.png")); },
         {"lwffiles"}, true},
        {"texture by folder in lower case", [] { return bool(FileManager::LoadTexture("UI/Icon_01")); }, {"texture_ui"},
         true},
        {"texture id without a folder", [] { return bool(FileManager::LoadTexture("Icon_01")); }, {}, false},
        {"sprite atlas", [] { return bool(FileManager::LoadSpriteAtlas("common")); }, {"spriteatlas"}, true},
        {"empty name asks nothing", [] { return bool(FileManager::LoadSE("")); }, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->asked.clear();
        EXPECT_EQ(c.load(), c.found);
        EXPECT_EQ(store->asked, c.asked);
    }
    // The loop does not clear the cache, so this one check covers the picture loaders among the
    // cases above.
    EXPECT_TRUE(FileManager::spritesCache().empty()) << "these loaders keep no sprites";

    // A missing accessory picture is logged under its short name as Info, not as Error like the
    // series loaders.
    log.clear();
    EXPECT_FALSE(FileManager::LoadAcc2Image("acc/none.png"));
    EXPECT_TRUE(log.has("none", Level::Info));
}

// A key is removed if it starts with the prefix and is longer than it, so card_12 and cardx go,
// card stays, and ADVsprite100_card_1 stays because the match is made at the start. A collection
// is counted when one is requested and something was removed. The counts are absolute, so the test
// relies on the counter being zero when it begins.
TEST_F(FileManagerTest, DisposeSpriteRemovesKeysThatContinueThePrefix) {
    auto sprite = std::make_shared<eng::Sprite>();
    for (const char* key : {"card_12", "cardx", "card", "ADVsprite100_card_1", "bg100_room"})
        FileManager::spritesCache()[key] = sprite;

    FileManager::DisposeSprite("card", true);
    EXPECT_EQ(FileManager::spritesCache().count("card_12"), 0u);
    EXPECT_EQ(FileManager::spritesCache().count("cardx"), 0u);
    EXPECT_EQ(FileManager::spritesCache().count("card"), 1u) << "the prefix alone is no match";
    EXPECT_EQ(FileManager::spritesCache().count("ADVsprite100_card_1"), 1u);
    // The message puts a comma after each removed key, the last one included.
    EXPECT_TRUE(log.has("已移除快取：card_12,cardx,", Level::Info));
    EXPECT_EQ(FileManager::FullCollections(), 1);

    log.clear();
    FileManager::DisposeSprite("card", true);
    EXPECT_TRUE(log.has("已移除快取：", Level::Info));
    EXPECT_EQ(FileManager::FullCollections(), 1) << "nothing removed, no collection";

    // An empty prefix matches the remaining keys as well, so this call empties the cache.
    FileManager::DisposeSprite("", false);
    EXPECT_TRUE(FileManager::spritesCache().empty());
    EXPECT_EQ(FileManager::FullCollections(), 1) << "no collection unless asked";

    // Atlas sprites live in a cache of their own, and DisposeAtlasSprite takes no flag: clearing
    // it raises the collection count from 1 to 2.
    FileManager::atlasSpritesCache()["ui_btn"] = sprite;
    FileManager::DisposeAtlasSprite();
    EXPECT_TRUE(FileManager::atlasSpritesCache().empty());
    EXPECT_EQ(FileManager::FullCollections(), 2);
}

// The key joins the atlas name and the sprite name, as in ui_btn, and does not depend on the atlas
// object. Atlases that share a name therefore share their cached sprites.
TEST_F(FileManagerTest, AtlasSpritesAreCachedByAtlasAndName) {
    store->add(PackageBuilder("spriteatlas").atlas("ui", {{"btn", 0, 0, 8, 8}, {"icon", 8, 8, 8, 8}}));
    auto atlas = FileManager::LoadSpriteAtlas("ui");
    ASSERT_TRUE(atlas);
    auto a = FileManager::LoadAtlasSprite(atlas, "btn");
    ASSERT_TRUE(a);
    EXPECT_EQ(FileManager::LoadAtlasSprite(atlas, "btn"), a);
    // Another copy of the atlas answers from the cache too.
    EXPECT_EQ(FileManager::LoadAtlasSprite(FileManager::LoadSpriteAtlas("ui"), "btn"), a);
    EXPECT_EQ(FileManager::atlasSpritesCache().count("ui_btn"), 1u);

    // A name that is not in the atlas is logged as Info and leaves no entry, and a null atlas
    // gives a null sprite.
    EXPECT_FALSE(FileManager::LoadAtlasSprite(atlas, "nope"));
    EXPECT_TRUE(log.has("ui內找不到圖片nope", Level::Info));
    EXPECT_EQ(FileManager::atlasSpritesCache().count("ui_nope"), 0u);
    EXPECT_FALSE(FileManager::LoadAtlasSprite(nullptr, "btn"));
}

// The folder is cut from the requested path to get the template name, so prefab/small_popUp finds
// small_popUp. The counter separates looking up a template from building it. For an unknown
// template the error shows the full path as it was asked for.
TEST_F(FileManagerTest, LoadPrefabHandsOutRegisteredTemplatesOnly) {
    int built = 0;
    h.engine().service<eng::Templates>().add("small_popUp", [&built](eng::Object& parent) {
        ++built;
        return eng::Object::create("small_popUp", &parent);
    });
    auto handle = FileManager::LoadPrefab("prefab/small_popUp");
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->name, "small_popUp");
    EXPECT_EQ(built, 0) << "a handle builds nothing until instantiated";
    eng::Object* made = handle->instantiate();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "small_popUp");
    EXPECT_EQ(built, 1);

    EXPECT_FALSE(FileManager::LoadPrefab("prefab/large_popUp"));
    EXPECT_TRUE(log.has("找不到prefab：prefab/large_popUp", Level::Error));
    EXPECT_FALSE(FileManager::LoadPrefab(""));
}

// The first half reads the sounds shipped under the default resources root, the second switches to
// a folder written by the test. Names are resolved to a .wav file in the Audio folder below the
// root.
TEST_F(FileManagerTest, BuiltInSoundsComeFromTheResourcesFolder) {
    for (const char* name : {"se_01", "se_02", "se_03", "shine", "bgm14"}) {
        SCOPED_TRACE(name);
        auto clip = FileManager::LoadAudio_FromResources(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->format, eng::AudioFormat::Wav);
        EXPECT_GT(clip->lengthSeconds, 0.05);
        EXPECT_LT(clip->lengthSeconds, 2.0);
    }
    EXPECT_FALSE(FileManager::LoadAudio_FromResources("se_99"));
    EXPECT_TRUE(store->asked.empty()) << "built-in sounds need no package";

    // Another root, as the app sets it for an installed build.
    const auto root = h.dir() / "res";
    std::filesystem::create_directories(root / "Audio");
    {
        auto bytes = wavBytes(0.25);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a loader reads it.
        std::ofstream(root / "Audio" / "tick.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // This is a readable WAV one level above Audio, so the refusal of ../secret below comes
        // from the name and not from a missing or damaged file.
        std::ofstream(root / "secret.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::ofstream(root / "Audio" / "broken.wav", std::ios::binary) << "RIFF, but nothing more";
    }
    FileManager::SetResourcesRoot(root);
    auto tick = FileManager::LoadAudio_FromResources("tick");
    ASSERT_TRUE(tick);
    EXPECT_NEAR(tick->lengthSeconds, 0.25, 1e-9);
    // The new root replaces the old one; sounds of the former folder are no longer found.
    EXPECT_FALSE(FileManager::LoadAudio_FromResources("se_01"));
    EXPECT_FALSE(FileManager::LoadAudio_FromResources("../secret")) << "names never lead out of the folder";
    // Joining an absolute path to a folder with std::filesystem discards the folder, so such a
    // name needs refusing on its own.
    EXPECT_FALSE(FileManager::LoadAudio_FromResources("/etc/passwd"));
    EXPECT_FALSE(FileManager::LoadAudio_FromResources("broken"));
}

// The inner scope destroys the first engine before the second is made. The second load must fail:
// a surviving cache would still hold the sprite, and a surviving store would still have bg100.
TEST(FileManager, ANewEngineStartsWithEmptyCachesAndNoStore) {
    LogCapture log;
    {
        Harness h;
        auto store = std::make_shared<FakeLookup>();
        store->add(PackageBuilder("bg100").texture("room"));
        FileManager::SetAssetLookup(store);
        EXPECT_TRUE(FileManager::LoadBGImage("room", "100"));
        EXPECT_EQ(FileManager::spritesCache().size(), 1u);
    }
    Harness h;
    EXPECT_TRUE(FileManager::spritesCache().empty());
    EXPECT_FALSE(FileManager::LoadBGImage("room", "100"));
    EXPECT_TRUE(log.contains("no package store"));
}

// The loaders search the folder below the root recursively for a file whose name without extension
// matches, ignoring any folder in the requested name. Among several matches the first by path
// wins, not the first written: b/opening.lwf is created before a/opening.bytes, yet the latter is
// expected. Files ending in .meta, files inside a .meta folder and files without an extension must
// not be returned.
TEST(FileManager, TheDevelopmentLoadersReadTheFirstMatchingFileOfTheirFolder) {
    LogCapture log;
    Harness h;
    const std::filesystem::path root = h.dir() / "resources";
    auto write = [&](const std::filesystem::path& relative, const std::vector<uint8_t>& bytes) {
        // An output stream does not create missing folders, so they are made first.
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    auto bytesOf = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    write("PC_VERSON/LWFFiles/b/opening.lwf", bytesOf("second"));
    write("PC_VERSON/LWFFiles/a/opening.bytes", bytesOf("first"));
    write("PC_VERSON/LWFFiles/a.meta/opening.lwf", bytesOf("meta folder"));
    write("PC_VERSON/LWFFiles/opening.lwf.meta", bytesOf("meta file"));
    write("PC_VERSON/LWFFiles/opening", bytesOf("no extension"));
    write("PC_VERSON/ADV/chara/a01.png", pngBytes(6, 4));
    write("PC_VERSON/ADV/broken.jpg", bytesOf("not a picture"));
    FileManager::SetResourcesRoot(root);

    const auto data = FileManager::LoadLWFData_FromStreamingAsset("anim/opening", "101");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "first");
    EXPECT_FALSE(FileManager::LoadLWFData_FromStreamingAsset("missing", "100"));
    EXPECT_FALSE(FileManager::LoadLWFData_FromStreamingAsset("", "100"));

    // The file lies in chara while the request says story, which shows that the folder part is
    // dropped.
    const eng::SpritePtr picture = FileManager::LoadADVImage("story/a01.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->texture->width, 6);
    EXPECT_EQ(picture->rect.w, 6);
    EXPECT_TRUE(FileManager::spritesCache().empty()) << "development pictures are not cached";
    // The first sprite is still held here, so its address cannot be reused and a different pointer
    // proves a fresh load.
    EXPECT_NE(FileManager::LoadADVImage("a01"), picture);
    EXPECT_FALSE(FileManager::LoadADVImage("b02.png"));
    EXPECT_TRUE(log.contains("找不到檔案：filename:b02"));
    // This file is found by name, but its content cannot be decoded, and that must give null too.
    EXPECT_FALSE(FileManager::LoadADVImage("broken"));
}
