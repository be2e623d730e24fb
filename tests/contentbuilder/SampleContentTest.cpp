/*
 * Builds the sample season once and checks that the parts of the result agree: story tables
 * against chapters, and chapters and cards against the packages, films and data files they name.
 * Suite setup runs the build into a temporary folder, opens the packages the manifest lists,
 * deciphers the tables and chapter files, and leaves them in static maps that the tests share. The
 * tests walk the JSON and look its names up in those maps, so a name with nothing behind it is a
 * failed check. Setup has to finish before a lookup touches the maps, and teardown frees them.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/AssetManifest.h"
#include "engine/assets/AssetPackage.h"
#include "server/DeEncode.h"
#include "tests/contentbuilder/BuildFixture.h"
#include "tests/support/Harness.h"

using namespace contentbuilder_test;

namespace {

// The environment variable wins over the path compiled in, so the same binary can be pointed at
// another source tree when it runs.
fs::path sampleSource() {
    if (const char* root = std::getenv("MURKLE_SOURCE_DIR")) return fs::path(root) / "content/sample";
    return fs::path(MURKLE_SOURCE_ROOT) / "content/sample";
}

// A failed decryption is recorded with EXPECT because ASSERT needs a function returning void. The
// value is still returned, so the caller goes on to parse whatever came out.
std::string decipher(const Bytes& sealed) {
    auto plain = DeEncode::Decrypt(std::string(sealed.begin(), sealed.end()), DeEncode::cryptKey(), DeEncode::cryptIV());
    EXPECT_TRUE(plain) << plain.message;
    return plain.value;
}

// The sample season built once for the suite, with its packages opened and
// its data files deciphered, and lookups that follow the client's rules for
// where each kind of asset is found.
class SampleContent : public ::testing::Test {
protected:
    // The steps depend on each other: the build fills the folder, the manifest gives the package
    // names, and the chapter files come out of a package opened in between. A failed ASSERT leaves
    // this function at once, and the maps not yet made stay null.
    static void SetUpTestSuite() {
        s_dir = new testing_support::TempDir();
        const fs::path out = s_dir->path() / "sample";
        const auto result = buildQuietly(sampleSource(), out);
        ASSERT_TRUE(result.ok()) << result.error();
        auto manifest = eng::AssetPackage::openFile(out / "Bundle/Android/android").value()->load<eng::AssetManifest>(
            "AssetBundleManifest");
        ASSERT_TRUE(manifest);
        s_packages = new std::map<std::string, eng::AssetPackagePtr>();
        // The manifest decides what is opened, so a package it lists without a usable file stops
        // the setup here.
        for (const auto& name : manifest->allPackages()) {
            auto pkg = eng::AssetPackage::openFile(out / "Bundle/Android" / name);
            ASSERT_TRUE(pkg) << pkg.error();
            (*s_packages)[name] = pkg.value();
        }
        s_clientData = new std::map<std::string, Json>();
        for (const auto& [name, bytes] : zipFiles(readFile(out / "Table/clientData.zip")))
            (*s_clientData)[name] = Json::parse(decipher(bytes));
        s_films = new std::map<std::string, Bytes>(zipFiles(readFile(out / "Data/video_1.zip")));
        s_adFilms = new std::map<std::string, Bytes>(zipFiles(readFile(out / "Data/video_ads.zip")));
        s_chapters = new std::map<int, Json>();
        s_dataFiles = new std::map<std::string, Json>();
        // Both chapters and mode data files live in this one package as enciphered text assets;
        // the name alone decides which map each goes to. A name such as 10001001 is all digits and
        // becomes an int key, while one with any other character keeps its string key.
        for (const auto& info : s_packages->at("eventlist")->assets()) {
            auto text = s_packages->at("eventlist")->load<eng::TextAsset>(info.name);
            ASSERT_TRUE(text);
            Json data = Json::parse(decipher(Bytes(text->bytes.begin(), text->bytes.end())));
            // Chapters are named by their id; the mode data files by their own names.
            if (info.name.find_first_not_of("0123456789") == std::string::npos)
                (*s_chapters)[std::stoi(info.name)] = std::move(data);
            else
                (*s_dataFiles)[info.name] = std::move(data);
        }
    }
    // Deleting a null pointer does nothing, so this also works after a setup that stopped early.
    // The folder goes last, after the packages opened from it.
    static void TearDownTestSuite() {
        delete s_dataFiles;
        delete s_chapters;
        delete s_adFilms;
        delete s_films;
        delete s_clientData;
        delete s_packages;
        delete s_dir;
    }

    // The type has to match as well as the name: a picture stored under the name of a sound does
    // not count as found. An unknown package is a plain false, which lets inSeries try packages
    // that may not exist.
    static bool has(const std::string& package, const std::string& asset, eng::AssetType type) {
        auto it = s_packages->find(package);
        if (it == s_packages->end()) return false;
        const eng::AssetInfo* info = it->second->find(asset);
        return info && info->type == type;
    }
    // Removes at most one extension, the first in the list that fits, and then the folders:
    // "x/y/a01.png" gives "a01". A name that is nothing but the extension is not shortened.
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    static std::string shortName(std::string name, std::initializer_list<const char*> extensions) {
        for (const char* ext : extensions) {
            const std::string e = ext;
            if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) {
                name.erase(name.size() - e.size());
                break;
            }
        }
        return name.substr(name.rfind('/') + 1);
    }
    // The packages a loader tries for a series, in order: the series, then its hundred.
    static bool inSeries(const std::vector<std::string>& prefixes, int series, const std::string& name) {
        // Integer division drops the last two digits: series 101 gives 100, and series 100 gives
        // 100 again, so its packages are merely asked twice.
        const int hundreds = series / 100 * 100;
        for (const auto& p : prefixes)
            for (int s : {series, hundreds})
                if (has(p + std::to_string(s), name, eng::AssetType::Texture)) return true;
        return false;
    }

    // Raw pointers, because the objects are made in suite setup and have to be destroyed in suite
    // teardown rather than at program exit. They are null outside that span.
    static testing_support::TempDir* s_dir;
    static std::map<std::string, eng::AssetPackagePtr>* s_packages;
    static std::map<std::string, Json>* s_clientData;
    static std::map<std::string, Bytes>* s_films;
    static std::map<std::string, Bytes>* s_adFilms;
    static std::map<int, Json>* s_chapters;
    static std::map<std::string, Json>* s_dataFiles;
};

testing_support::TempDir* SampleContent::s_dir = nullptr;
std::map<std::string, eng::AssetPackagePtr>* SampleContent::s_packages = nullptr;
std::map<std::string, Json>* SampleContent::s_clientData = nullptr;
std::map<std::string, Bytes>* SampleContent::s_films = nullptr;
std::map<std::string, Bytes>* SampleContent::s_adFilms = nullptr;
std::map<int, Json>* SampleContent::s_chapters = nullptr;
std::map<std::string, Json>* SampleContent::s_dataFiles = nullptr;

// Names fixed ids and tables, so that content lost from the sample is noticed. The tests that loop
// over the maps would pass over a missing chapter or table in silence.
TEST_F(SampleContent, HoldsThePrologueAndTheFirstEpisodeOfSeasonOne) {
    for (int id : {10000902, 10001001, 10001002, 10001003, 10001004}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(s_chapters->count(id));
    }
    ASSERT_TRUE(s_clientData->count("Story/100.json"));
    EXPECT_EQ(s_clientData->at("Story/100.json")["type"], "Base");
    ASSERT_TRUE(s_clientData->count("Story/101.json"));
    EXPECT_EQ(s_clientData->at("Story/101.json")["type"], "Love");
    EXPECT_TRUE(s_adFilms->count("pevo_ads.mp4"));
}

TEST_F(SampleContent, EveryChapterTheStoryTablesNameIsInTheChapterPackage) {
    for (const auto& [file, table] : *s_clientData) {
        // The map also holds tables that are not stories, such as card.json, which have no
        // episodes to walk.
        if (file.rfind("Story/", 0) != 0) continue;
        SCOPED_TRACE(file);
        for (const auto& episode : table["episodes"]) {
            for (const auto& part : episode["parts"])
                for (const auto& chapter : part["chapters"]) {
                    const int id = chapter["chapter_id"].get<int>();
                    EXPECT_TRUE(s_chapters->count(id)) << id;
                }
            for (const char* key : {"investigate_chapter", "murkle_chapter", "true_end_chapter", "secret_end_chapter",
                                    "love_end_chapter", "dameo_end_chapter", "bad_end_chapter"}) {
                // An episode need not have these chapters: a missing key reads as 0, and 0 means
                // there is nothing to look up.
                const int id = episode.value(key, 0);
                if (id) { EXPECT_TRUE(s_chapters->count(id)) << key << " " << id; }
            }
        }
    }
}

TEST_F(SampleContent, EveryAssetAChapterNamesIsWhereTheClientLooksForIt) {
    for (const auto& [id, chapter] : *s_chapters) {
        SCOPED_TRACE(id);
        // The series is the id without its last five digits: 10001001 / 100000 = 100, which leads
        // to packages such as bg100 and voice100.
        const int series = id / 100000;
        for (const auto& block : chapter["scenario"]) {
            // A missing key reads as an empty string, so the checks below treat a field that is
            // absent and one that is blank alike, as naming no asset.
            auto text = [&](const char* key) { return block.contains(key) ? block[key].get<std::string>() : std::string(); };
            if (!text("BG").empty()) { EXPECT_TRUE(inSeries({"bg"}, series, shortName(text("BG"), {".png", ".jpg"}))) << text("BG"); }
            for (const char* key : {"Stand", "Stand2"}) {
                const std::string name = shortName(text(key), {".png", ".jpg"});
                if (name.empty()) continue;
                // Stands: the animation packages of the series and its hundred, then the scenario pictures of the hundred.
                EXPECT_TRUE(inSeries({"lwffiles"}, series, name) ||
                            has("advsprite" + std::to_string(series / 100 * 100), name, eng::AssetType::Texture))
                    << name;
            }
            if (!text("Item").empty()) {
                // Items may still carry a .swf ending in the scenario, yet what has to be found
                // under the bare name is a texture.
                EXPECT_TRUE(inSeries({"advsprite"}, series, shortName(text("Item"), {".png", ".jpg", ".swf"}))) << text("Item");
            }
            if (!text("BGM").empty()) { EXPECT_TRUE(has("bgm", text("BGM"), eng::AssetType::Audio)) << text("BGM"); }
            if (!text("SE").empty()) { EXPECT_TRUE(has("se", text("SE"), eng::AssetType::Audio)) << text("SE"); }
            // Voices have no fallback to the hundred.
            if (!text("Voice").empty()) {
                EXPECT_TRUE(has("voice" + std::to_string(series), text("Voice"), eng::AssetType::Audio)) << text("Voice");
            }
            // Films are matched by the full entry name in the zip, with no folder or extension
            // removed.
            if (!text("Movie").empty()) { EXPECT_TRUE(s_films->count(text("Movie"))) << text("Movie"); }
        }
    }
}

TEST_F(SampleContent, ChaptersShowMessagesSpeakersBackgroundsStandsAndAChoice) {
    // These totals run over all chapters together, so one chapter without a choice is fine. Only
    // the ending is demanded of each chapter.
    int messages = 0, speakers = 0, backgrounds = 0, stands = 0, choices = 0;
    for (const auto& [id, chapter] : *s_chapters) {
        SCOPED_TRACE(id);
        bool ends = false;
        for (const auto& block : chapter["scenario"]) {
            if (block.contains("StartTalk")) {
                ++messages;
                const std::string talk = block["StartTalk"].get<std::string>();
                // Counts a message that opens with a bracketed tag other than [31]: "[5]Hello"
                // counts, "[31]Hello" and "Hello" do not.
                if (talk.size() > 1 && talk[0] == '[' && talk.rfind("[31]", 0) != 0) ++speakers;
            }
            // contains gives a bool, which adds 1 or 0.
            backgrounds += block.contains("BG");
            stands += block.contains("Stand");
            choices += block.contains("ShowChoice");
            // The culprit selection ends its chapter with the picked character's number.
            ends = ends || block.value("EndEvent", 0) > 0 || block.value("GameMode", "") == "CharaSelect";
        }
        EXPECT_TRUE(ends) << "a chapter ends with an ending number";
    }
    EXPECT_GT(messages, 0);
    EXPECT_GT(speakers, 0);
    EXPECT_GT(backgrounds, 0);
    EXPECT_GT(stands, 0);
    EXPECT_GT(choices, 0);
}

TEST_F(SampleContent, EveryModeDataFileAChapterNamesIsInTheChapterPackage) {
    // A mode's file is looked up by its name less the mode's extension; room searches keep theirs.
    const std::pair<const char*, const char*> modes[] = {
        {"selectDataName", ".selection"}, {"selectCharaDataName", ".selection_chara"}, {"ttDataName", ".chat"},
        {"ffDataName", ".sns"},           {"eviDataName", ".evidence"},               {"searchRoomName", ""}};
    int named = 0;
    for (const auto& [id, chapter] : *s_chapters) {
        SCOPED_TRACE(id);
        for (const auto& block : chapter["scenario"]) {
            if (!block.contains("SetModeDataNames")) continue;
            for (const auto& [field, extension] : modes) {
                const std::string name = block["SetModeDataNames"].value(field, "");
                if (name.empty()) continue;
                ++named;
                const std::string ext = extension;
                // This has to be fatal, since the substr below subtracts the extension's length
                // and would wrap round on a shorter name. With the empty extension of
                // searchRoomName the comparison holds for any name, and the whole name is looked
                // up.
                ASSERT_TRUE(name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
                    << name;
                // With ".chat", "talk1.chat" is looked up as "talk1". A name left with digits
                // alone would have been filed under s_chapters by the setup and would not be found
                // here.
                EXPECT_TRUE(s_dataFiles->count(name.substr(0, name.size() - ext.size()))) << name;
            }
        }
    }
    // Without this the test would pass if no chapter named a mode file at all.
    EXPECT_GT(named, 0);
}

TEST_F(SampleContent, EveryCardPictureIsInItsCardPackage) {
    ASSERT_TRUE(s_clientData->count("card.json"));
    ASSERT_TRUE(s_clientData->count("card_benefit.json"));
    for (const auto& card : s_clientData->at("card.json")) {
        for (const char* key : {"thumName", "fileName", "popupName", "stillName", "charaCommentName", "heroineCommentName"}) {
            const std::string name = card[key].get<std::string>();
            SCOPED_TRACE(name);
            // The group is the number after the last "_", rounded up to a multiple of 50.
            const int n = std::stoi(name.substr(name.rfind('_') + 1));
            // Taking 1 off first keeps exact multiples in their own group: 50 gives 49 / 50 * 50 +
            // 50 = 50, while 51 gives 100.
            const int group = (n - 1) / 50 * 50 + 50;
            EXPECT_TRUE(has("card" + std::to_string(group), name, eng::AssetType::Texture));
        }
    }
    for (const auto& level : s_clientData->at("card_benefit.json"))
        for (const char* key : {"point", "level", "card", "item_1", "item_2", "item_3", "coin", "stamina"})
            EXPECT_TRUE(level.contains(key)) << key;
}

TEST_F(SampleContent, TheClientTextTableNamesTheCurrencies) {
    ASSERT_TRUE(s_clientData->count("clientTC.json"));
    std::set<std::string> keys;
    // The entries form a list, so their keys are gathered into a set first; a repeated key is not
    // noticed here.
    for (const auto& entry : s_clientData->at("clientTC.json")) keys.insert(entry["key"].get<std::string>());
    for (const char* key : {"coin", "ticket", "stamina", "motedoPoint"}) EXPECT_TRUE(keys.count(key)) << key;
}

}  // namespace
