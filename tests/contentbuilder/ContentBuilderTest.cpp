/*
 * Runs the content builder over a small source in a temporary folder and checks what comes out,
 * reading it back through the engine's package reader and the server's decipher routine where
 * those apply. The fixture tests each get a finished build and only read it: output bytes,
 * packages opened by name, and progress lines. The plain tests drive builds themselves on a source
 * changed before or between runs, to check repeatable bytes, refusals and the fate of an earlier
 * output.
 */
#include "tools/contentbuilder/ContentBuilder.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetManifest.h"
#include "engine/assets/AssetPackage.h"
#include "server/DeEncode.h"
#include "tests/contentbuilder/BuildFixture.h"
#include "tests/support/Harness.h"

using namespace contentbuilder_test;
using testing_support::TempDir;

namespace {

// The tiny source, built once per test into a fresh folder.
class BuiltFixture : public ::testing::Test {
protected:
    // The source must be on disk before the build reads it. A fatal failure here makes GoogleTest
    // skip the test body, so the tests can use result.value() without checking again.
    void SetUp() override {
        writeTinySource(src());
        result = buildQuietly(src(), out(), &progress);
        ASSERT_TRUE(result.ok()) << result.error();
    }
    fs::path src() const { return dir.path() / "src"; }
    fs::path out() const { return dir.path() / "out"; }
    Bytes output(const std::string& rel) const { return readFile(out() / rel); }

    // Opens the package from disk on each call and gives null when that fails. EXPECT is used
    // because the ASSERT macros return without a value and do not compile in a function that
    // returns one.
    eng::AssetPackagePtr package(const std::string& name) const {
        auto opened = eng::AssetPackage::openFile(out() / "Bundle/Android" / name);
        EXPECT_TRUE(opened) << name << ": " << opened.error();
        return opened ? opened.value() : nullptr;
    }

    // Uses the key and IV that DeEncode itself supplies, so the text only comes out if the builder
    // used the same pair. A failure is recorded with its message, and plain.value is returned all
    // the same.
    std::string decipher(const std::string& text) const {
        auto plain = DeEncode::Decrypt(text, DeEncode::cryptKey(), DeEncode::cryptIV());
        EXPECT_TRUE(plain) << plain.message;
        return plain.value;
    }

    TempDir dir;
    // Starts as a failure, so nothing passes for a finished build until SetUp has put the real
    // outcome here.
    contentbuilder::BuildResult result = contentbuilder::BuildResult::failure("not built yet");
    std::vector<std::string> progress;
};

// Compared whole, so order counts as well as names. The order is by bytes: capitals before small
// letters, and a name before the same name with an ending. Seven content packages, the android
// manifest package and three archives each have a hash file; with the one picture that makes 2 *
// 11 + 1 = 23 paths.
const std::vector<std::string> kServedFiles = {
    "Banner/banner_01.png",          "Bundle/Android/android",        "Bundle/Android/android.hash",   "Bundle/Android/bg100",
    "Bundle/Android/bg100.hash",     "Bundle/Android/bgm",            "Bundle/Android/bgm.hash",
    "Bundle/Android/eventlist",      "Bundle/Android/eventlist.hash", "Bundle/Android/se",
    "Bundle/Android/se.hash",        "Bundle/Android/texture_common", "Bundle/Android/texture_common.hash",
    "Bundle/Android/ui",             "Bundle/Android/ui.hash",        "Bundle/Android/video",
    "Bundle/Android/video.hash",     "Data/video_1.hash",             "Data/video_1.zip",
    "Data/video_ads.hash",           "Data/video_ads.zip",            "Table/clientData.hash",
    "Table/clientData.zip",
};

TEST_F(BuiltFixture, WritesExactlyTheServedFilesEachBesideAMatchingHashFile) {
    EXPECT_EQ(result.value(), kServedFiles);
    std::vector<std::string> onDisk = filesUnder(out());
    // The marker lies in the output folder but is not in the list the builder returns, so it is
    // taken out before the comparison.
    onDisk.erase(std::remove(onDisk.begin(), onDisk.end(), contentbuilder::kOutputMarker), onDisk.end());
    EXPECT_EQ(onDisk, kServedFiles);

    EXPECT_EQ(output("Banner/banner_01.png"), readFile(src() / "banner/banner_01.png")) << "pictures go out as they are";
    for (const auto& rel : kServedFiles) {
        // The length test comes first because size() is unsigned: for a name under five
        // characters, size() - 5 would wrap to a huge position and compare would throw.
        if (rel.size() > 5 && rel.compare(rel.size() - 5, 5, ".hash") == 0) continue;
        if (rel.rfind("Banner/", 0) == 0) continue;  // pictures by address have no hash files
        SCOPED_TRACE(rel);
        // Packages append ".hash"; archives put it in place of ".zip".
        const std::string hashRel = rel.rfind("Bundle/", 0) == 0 ? rel + ".hash" : rel.substr(0, rel.size() - 4) + ".hash";
        const Bytes file = output(rel);
        const std::string hash = readText(out() / hashRel);
        // A hash file is two lines: the MD5 as 32 lower-case hex digits, then the size in bytes.
        // For a file of 1234 bytes, the part after the first newline has to be exactly "1234\n".
        const size_t nl = hash.find('\n');
        // Without a newline nl would be npos and nl + 1 would wrap to 0, so both halves below
        // would be the whole text.
        ASSERT_NE(nl, std::string::npos);
        const std::string md5 = hash.substr(0, nl);
        EXPECT_EQ(md5.size(), 32u);
        EXPECT_EQ(md5.find_first_not_of("0123456789abcdef"), std::string::npos) << md5;
        EXPECT_EQ(md5, DeEncode::GetMd5Hash(file));
        EXPECT_EQ(hash.substr(nl + 1), std::to_string(file.size()) + "\n");
    }
}

TEST_F(BuiltFixture, ReportsALinePerPackageAndArchive) {
    // Each entry is only the start of a line: rfind with position 0 can match nowhere but at the
    // beginning, so the rest of the line is left open.
    for (const char* expected : {"package bg100:", "package eventlist:", "package ui:", "manifest android: 7 packages",
                                 "archive Table/clientData.zip:", "archive Data/video_1.zip:",
                                 "archive Data/video_ads.zip:"}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(std::any_of(progress.begin(), progress.end(),
                                [&](const std::string& l) { return l.rfind(expected, 0) == 0; }));
    }
}

TEST_F(BuiltFixture, PackagesOpenWithTheirAssetsAndTheManifestListsEveryPackage) {
    // The manifest travels as an asset inside a package of its own, so it is opened by the same
    // route as the content.
    auto manifestPackage = package("android");
    ASSERT_TRUE(manifestPackage);
    auto manifest = manifestPackage->load<eng::AssetManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    // Sorted by name and without android, the package that holds this list.
    EXPECT_EQ(manifest->allPackages(),
              (std::vector<std::string>{"bg100", "bgm", "eventlist", "se", "texture_common", "ui", "video"}));
    EXPECT_EQ(manifest->directDependencies("bg100"), std::vector<std::string>{"texture_common"});
    EXPECT_TRUE(manifest->directDependencies("ui").empty());

    struct Case {
        std::string package, asset;
        eng::AssetType type;
    };
    // Text assets come from two places: ui's own open.bytes, and the eventlist files, which lose
    // their .json ending when they become asset names.
    const std::vector<Case> cases = {
        {"bg100", "bg_room", eng::AssetType::Texture},   {"bg100", "bg_gen", eng::AssetType::Texture},
        {"texture_common", "frame", eng::AssetType::Texture}, {"ui", "buttons", eng::AssetType::SpriteAtlas},
        {"ui", "open.bytes", eng::AssetType::Text},      {"ui", "small_popUp", eng::AssetType::Template},
        {"bgm", "bgm01", eng::AssetType::Audio},         {"se", "se_gen", eng::AssetType::Audio},
        {"video", "intro", eng::AssetType::Video},       {"eventlist", "10000101", eng::AssetType::Text},
        {"eventlist", "ep1_chat", eng::AssetType::Text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package + "/" + c.asset);
        auto pkg = package(c.package);
        ASSERT_TRUE(pkg);
        EXPECT_EQ(pkg->name(), c.package);
        const eng::AssetInfo* info = pkg->find(c.asset);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->type, c.type);
        // A variant still holding monostate means nothing was loaded. This goes further than find,
        // which gives only the entry's description.
        EXPECT_FALSE(std::holds_alternative<std::monostate>(pkg->loadAny(c.asset)));
    }

    // The loop has opened ui, video and bg100 once already and left the test if one failed; the
    // unchecked uses of package() below rely on that.
    auto ui = package("ui");
    auto atlas = ui->load<eng::SpriteAtlas>("buttons");
    ASSERT_TRUE(atlas);
    auto text = ui->load<eng::TextAsset>("open.bytes");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->bytes, std::string("\x01\x02raw\x00bytes", 11));
    auto film = package("video")->load<eng::VideoClip>("intro");
    ASSERT_TRUE(film);
    EXPECT_EQ(film->extension, "mp4");
    auto tex = package("bg100")->load<eng::Texture>("bg_room");
    ASSERT_TRUE(tex);
    // The two sides differ, so a swap of width and height would show.
    EXPECT_EQ(tex->width, 4);
    EXPECT_EQ(tex->height, 6);
}

TEST_F(BuiltFixture, DataFilesDecipherToTheJsonOfTheirSource) {
    auto events = package("eventlist");
    ASSERT_TRUE(events);
    for (const char* name : {"10000101", "ep1_chat"}) {
        SCOPED_TRACE(name);
        auto asset = events->load<eng::TextAsset>(name);
        ASSERT_TRUE(asset);
        // Both sides are parsed before they are compared, so spacing and line breaks may differ
        // between the source and the packed text; the JSON values have to agree.
        EXPECT_EQ(Json::parse(decipher(asset->bytes)),
                  Json::parse(readText(src() / "eventlist" / (std::string(name) + ".json"))));
    }

    const auto entries = zipFiles(output("Table/clientData.zip"));
    // One name lies in a folder and one has the ending .quiz; both must be enciphered just like
    // the plain clientTC.json.
    for (const char* name : {"Story/100.json", "clientTC.json", "appealTime_quiz.quiz"}) {
        SCOPED_TRACE(name);
        // at() throws for a missing name, so the assertion stops the test first, with the name in
        // its trace.
        ASSERT_TRUE(entries.count(name));
        const Bytes& sealed = entries.at(name);
        EXPECT_EQ(Json::parse(decipher(std::string(sealed.begin(), sealed.end()))),
                  Json::parse(readText(src() / "clientData" / name)));
    }
    // Only data files are enciphered; anything else travels as it is.
    ASSERT_TRUE(entries.count("說明/讀我.txt"));
    EXPECT_EQ(entries.at("說明/讀我.txt"), readFile(src() / "clientData/說明/讀我.txt"));
    EXPECT_EQ(zipFiles(output("Data/video_1.zip")).at("op.mp4"), readFile(src() / "video_1/op.mp4"));
}

TEST_F(BuiltFixture, ArchivesListEveryFolderFirstWithUtf8Names) {
    // The central directory shows the entries in the archive's own order, which a lookup by name
    // through zipFiles would not.
    const std::vector<ZipEntry> entries = centralDirectory(output("Table/clientData.zip"));
    // Folders come first and files after them, each group in byte order: S is 0x53, e is 0x65 and
    // the first byte of 說 is 0xE8, hence Story/, empty/, 說明/. The folder empty/ holds no files and
    // shows up only through its own entry.
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    // The archive's top is the folder itself: nothing starts with "clientData/".
    EXPECT_EQ(names, (std::vector<std::string>{"Story/", "empty/", "說明/", "Story/100.json", "appealTime_quiz.quiz",
                                               "clientTC.json", "說明/讀我.txt"}));
    for (const auto& e : entries) {
        SCOPED_TRACE(e.name);
        // The cast matters where char is signed: there a byte such as 0xE8 is negative and would
        // count as below 0x80.
        const bool ascii = std::all_of(e.name.begin(), e.name.end(), [](char c) { return (unsigned char)c < 0x80; });
        // An ASCII name reads the same with or without the flag, so the flag is required only for
        // the others.
        if (!ascii) { EXPECT_TRUE(e.utf8Flag()); }
    }

    // A source without the folder still gives an archive, with nothing in it.
    const Bytes ads = output("Data/video_ads.zip");
    EXPECT_TRUE(centralDirectory(ads).empty());
    EXPECT_TRUE(zipFiles(ads).empty());
}

// Folders a and b hold equal content with different histories on disk, and out_a2 repeats a. Bytes
// that depended on file times, listing order or the output path could differ between the three.
TEST(ContentBuilder, TheSameSourceGivesTheSameBytes) {
    TempDir dir;
    writeTinySource(dir.path() / "a");
    // The same content written in another order, with other file times.
    writeTinySource(dir.path() / "b");
    for (const auto& e : fs::recursive_directory_iterator(dir.path() / "b"))
        if (e.is_regular_file()) fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(50));
    // Done after the times are set back, so this one file is new while the others are 50 hours
    // old, and its place in the folder's listing may change as well.
    fs::remove(dir.path() / "b/packages/ui/template/small_popUp");
    writeFile(dir.path() / "b", "packages/ui/template/small_popUp", "");

    ASSERT_TRUE(buildQuietly(dir.path() / "a", dir.path() / "out_a").ok());
    ASSERT_TRUE(buildQuietly(dir.path() / "b", dir.path() / "out_b").ok());
    ASSERT_TRUE(buildQuietly(dir.path() / "a", dir.path() / "out_a2").ok());
    const std::vector<std::string> files = filesUnder(dir.path() / "out_a");
    // The lists must agree first, since the loop reads each name found in out_a from out_b too.
    ASSERT_EQ(files, filesUnder(dir.path() / "out_b"));
    for (const auto& f : files) {
        SCOPED_TRACE(f);
        const Bytes bytes = readFile(dir.path() / "out_a" / f);
        EXPECT_EQ(bytes, readFile(dir.path() / "out_b" / f));
        EXPECT_EQ(bytes, readFile(dir.path() / "out_a2" / f));
        // Runs a moment apart would agree even with the clock in the stamps; the stamps show it is not.
        if (f.find(".hash") == std::string::npos && f != contentbuilder::kOutputMarker && f.rfind("Banner/", 0) != 0) {
            // Packages and archives are both zip files, so one reader serves for the stamps of
            // either.
            for (const auto& e : centralDirectory(bytes)) {
                // A DOS date keeps the day in bits 0 to 4, the month in bits 5 to 8 and the years
                // since 1980 above them. (1 << 5) | 1 is 33: day 1, month 1, year 0, so 1 January
                // 1980; time 0 is midnight.
                EXPECT_EQ(e.dosDate, (1 << 5) | 1) << e.name;
                EXPECT_EQ(e.dosTime, 0) << e.name;
            }
        }
    }
}

// Each case puts one file into an otherwise valid source, so the refusal is due to that file.
TEST(ContentBuilder, RefusesBadNamesAndLayouts) {
    struct Case {
        const char* name;
        std::string path;     // written into a valid tiny source
        std::string content;  // of the file at path
        const char* message;  // part of the error text
    };
    // The pointer and the length come from two calls. Both temporaries live to the end of the full
    // expression, so the bytes are copied before they go.
    const std::string png(reinterpret_cast<const char*>(smallPng(1, 1, 0).data()), smallPng(1, 1, 0).size());
    // The png bytes are a real picture, so the cases that use them fail for their path and not for
    // their content. For instance, bg_room.jpg beside bg_room.png would give bg100 two assets
    // called bg_room, and the error has to mention that name.
    const std::vector<Case> cases = {
        {"upper-case package", "packages/BG100/texture/a.png", png, "BG100"},
        {"dash in package", "packages/bg-100/texture/a.png", png, "bg-100"},
        {"two variants", "packages/bg100.hd.x/texture/a.png", png, "variant"},
        {"empty variant", "packages/bg100./texture/a.png", png, "variant"},
        {"manifest name taken", "packages/android/texture/a.png", png, "manifest"},
        {"bad dependency", "packages/ui/dependencies.txt", "Common\n", "Common"},
        {"unknown dependency", "packages/ui/dependencies.txt", "nothere\n", "nothere"},
        {"dots in a file name", "packages/bg100/texture/a..png", png, "\"..\""},
        {"dots in a folder name", "clientData/x..y/a.txt", "x", "\"..\""},
        {"backslash", "clientData/a\\b.txt", "x", "backslash"},
        {"control character", "clientData/a\tb.txt", "x", "control character"},
        {"not UTF-8", "clientData/\xff\xfe.txt", "x", "UTF-8"},
        {"unknown top folder", "pakages/bg100/texture/a.png", png, "unknown folder \"pakages\""},
        {"unknown kind", "packages/bg100/textures/a.png", png, "textures"},
        {"folder inside a kind", "packages/bg100/texture/sub/a.png", png, "files only"},
        {"file beside the packages", "packages/a.png", png, "package folders only"},
        {"texture not a picture", "packages/bg100/texture/bad.png", "not a picture", "bad"},
        {"texture of another kind", "packages/bg100/texture/a.gif", png, "a.gif"},
        {"sound not a sound", "packages/bgm/audio/bad.wav", "RIFF", "bad"},
        {"asset named twice", "packages/bg100/texture/bg_room.jpg", png, "bg_room"},
        {"atlas without rectangles", "packages/ui/spriteatlas/lone.png", png, "lone.png"},
        {"folder in eventlist", "eventlist/sub/10000101.json", "{}", "no folders"},
        {"eventlist file not JSON", "eventlist/ep1.json", "{nope", "not JSON"},
        {"eventlist file of another kind", "eventlist/ep1.txt", "{}", ".json"},
        {"chapter with a leading zero", "eventlist/010000101.json", "{}", "leading zeros"},
        {"chapter of the wrong shape", "eventlist/10000102.json", R"({"chara": [], "scenario": []})", "\"res\""},
        {"client data not JSON", "clientData/card.json", "[1,", "not JSON"},
        {"folder in banner", "banner/sub/a.png", png, "no folders"},
        {"banner file of another kind", "banner/notes.txt", "x", "pictures only"},
        {"generated path climbing out", "generate.json",
         R"({"sounds": [{"path": "../out.wav", "hz": 1, "milliseconds": 1}]})", "\"..\""},
        {"generated path absolute", "generate.json",
         R"({"sounds": [{"path": "/tmp/x.wav", "hz": 1, "milliseconds": 1}]})", "absolute"},
        {"generated over a real file", "generate.json",
         R"({"pictures": [{"path": "packages/bg100/texture/bg_room.png", "style": "gradient", "width": 1, "height": 1, "colors": ["#000000", "#ffffff"]}]})",
         "also exists"},
        {"generated with a bad style", "generate.json",
         R"({"pictures": [{"path": "packages/bg100/texture/x.png", "style": "plaid", "width": 1, "height": 1, "colors": ["#000000", "#ffffff"]}]})",
         "style"},
        {"generated with a bad colour", "generate.json",
         R"({"pictures": [{"path": "packages/bg100/texture/x.png", "style": "frame", "width": 1, "height": 1, "colors": ["red", "#ffffff"]}]})",
         "colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path src = dir.path() / "src", out = dir.path() / "out";
        writeTinySource(src);
        writeFile(src, c.path, c.content);
        const auto result = buildQuietly(src, out);
        // This ends the whole test, so cases after a wrongly accepted one do not run; the trace
        // tells which case it was.
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.message), std::string::npos) << result.error();
        // A refusal must leave neither a folder at the output path nor a half-built one beside it.
        EXPECT_FALSE(fs::exists(out));
        EXPECT_FALSE(fs::exists(dir.path() / "out.partial"));
    }
}

TEST(ContentBuilder, RefusesSymbolicLinksInTheSource) {
    TempDir dir;
    const fs::path src = dir.path() / "src";
    writeTinySource(src);
    writeFile(dir.path(), "secret.txt", "outside");
    // The link has an ordinary name and a readable target, so being a link is its only fault. The
    // target lies outside src, and following the link would carry that file into the archive.
    fs::create_symlink(dir.path() / "secret.txt", src / "clientData/secret.txt");
    const auto result = buildQuietly(src, dir.path() / "out");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("symbolic link"), std::string::npos) << result.error();
}

TEST(ContentBuilder, ARefusedSourceLeavesTheEarlierOutputAsItWas) {
    TempDir dir;
    const fs::path src = dir.path() / "src", out = dir.path() / "out";
    writeTinySource(src);
    ASSERT_TRUE(buildQuietly(src, out).ok());
    // Taken from bg100 because the broken picture goes into that same package, the one a refused
    // build would have had to change.
    const Bytes before = readFile(out / "Bundle/Android/bg100");
    writeFile(src, "packages/bg100/texture/broken.png", "not a picture");
    EXPECT_FALSE(buildQuietly(src, out).ok());
    EXPECT_EQ(readFile(out / "Bundle/Android/bg100"), before);
    EXPECT_FALSE(fs::exists(dir.path() / "out.partial"));
}

TEST(ContentBuilder, ARebuildDropsThePackagesTheSourceNoLongerHolds) {
    TempDir dir;
    const fs::path src = dir.path() / "src", out = dir.path() / "out";
    writeTinySource(src);
    ASSERT_TRUE(buildQuietly(src, out).ok());
    // No remaining package may depend on video, or the second build would be refused for an
    // unknown dependency.
    fs::remove_all(src / "packages/video");
    ASSERT_TRUE(buildQuietly(src, out).ok());
    // Package, hash file and manifest entry have to go together: a manifest that still listed
    // video would point at a file that is gone.
    EXPECT_FALSE(fs::exists(out / "Bundle/Android/video"));
    EXPECT_FALSE(fs::exists(out / "Bundle/Android/video.hash"));
    auto manifest = eng::AssetPackage::openFile(out / "Bundle/Android/android").value()->load<eng::AssetManifest>(
        "AssetBundleManifest");
    ASSERT_TRUE(manifest);
    EXPECT_FALSE(manifest->has("video"));
}

TEST(ContentBuilder, LeavesAloneOutputFoldersItDidNotMake) {
    struct Case {
        const char* name;
        std::string output;  // relative to the test folder
        const char* message;
    };
    // A rebuild drops files that an earlier one left, so an output path that is, holds or lies
    // within the source, or that holds other files, has to be refused.
    const std::vector<Case> cases = {
        {"a folder with other files", "mine", "not made by the content builder"},
        {"inside the source", "src/out", "outside the source"},
        {"the source itself", "src", "outside the source"},
        {"above the source", ".", "outside the source"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeTinySource(dir.path() / "src");
        writeFile(dir.path(), "mine/notes.txt", "keep me");
        // In the "." case this is the test folder's path with a dot at its end, so the builder has
        // to compare where paths lead and not how they are spelt.
        const auto result = buildQuietly(dir.path() / "src", dir.path() / c.output);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.message), std::string::npos) << result.error();
        EXPECT_EQ(readText(dir.path() / "mine/notes.txt"), "keep me");
    }
}

}  // namespace
