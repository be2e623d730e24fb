/*
 * Tests asset packages from both ends: what the writer stores must come back from the reader, and
 * what either should refuse must be refused with a reason. The helpers make small pictures, sounds
 * and one package with an asset of every kind, which the tests open, write to disk or spoil byte
 * by byte. Archives the writer would not produce are put together with libzip instead. Faults in
 * the archive or its index have to stop the opening, while faults in the content of an asset show
 * only when it is loaded. The manifest and the path rules are also tested alone.
 */
#include "engine/assets/AssetPackage.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetManifest.h"
#include "engine/assets/AssetPackageWriter.h"
#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

using namespace eng;
using testing_support::LogCapture;

namespace {

// One flat colour, so a test can compare any pixel after the round trip through the PNG coder.
std::vector<uint8_t> png(int w, int h, Color c = Color::rgb8(200, 40, 40)) {
    Texture t(w, h);
    t.fill(c);
    return encodePng(t);
}

// A mono 16-bit PCM WAV file of the given number of samples at 8 kHz.
std::vector<uint8_t> wav(uint32_t samples) {
    // WAV numbers are little-endian, so the low byte goes first: 8000 is 0x1F40 and is written as
    // 40 1F 00 00.
    auto le32 = [](std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto le16 = [](std::vector<uint8_t>& b, uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    std::vector<uint8_t> b;
    // Two bytes for each 16-bit sample in one channel, so 4000 samples take 8000 bytes.
    const uint32_t data = samples * 2;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and size field: a 44-byte header less 8 is 36, plus the
    // samples.
    le32(b, 36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The fmt chunk holds 16 bytes: format 1 for PCM, one channel, 8000 samples a second, 16000
    // bytes a second, 2 bytes a frame and 16 bits a sample. The last four have to agree, or the
    // length worked out from them would be wrong.
    le32(b, 16);
    le16(b, 1);
    le16(b, 1);
    le32(b, 8000);
    le32(b, 16000);
    le16(b, 2);
    le16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    le32(b, data);
    // A sawtooth from 0 to 7500 that starts again every 16 samples.
    for (uint32_t i = 0; i < samples; ++i) le16(b, uint16_t((i % 16) * 500));
    return b;
}

std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// A zip made with libzip directly, for files our writer would refuse to make.
std::vector<uint8_t> rawZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    // zip_close gives up the archive's reference to this source. The extra one taken here keeps
    // the written bytes alive to be read afterwards, and the zip_source_free at the end drops it.
    zip_source_keep(out);
    zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    EXPECT_NE(za, nullptr);
    for (const auto& [name, data] : entries) {
        // The 0 tells libzip not to free the data, which still belongs to the entries. libzip
        // reads it only when the archive is closed, so the entries have to live until then.
        zip_source_t* s = zip_source_buffer(za, data.data(), data.size(), 0);
        EXPECT_GE(zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_RAW), 0) << name;
    }
    // The archive is written into the buffer by this call, so reading has to come after it.
    EXPECT_EQ(zip_close(za), 0);
    std::vector<uint8_t> bytes;
    zip_source_open(out);
    // Seeking to the end and asking for the position gives the size; the second seek goes back for
    // the read.
    zip_source_seek(out, 0, SEEK_END);
    bytes.resize(size_t(zip_source_tell(out)));
    zip_source_seek(out, 0, SEEK_SET);
    zip_source_read(out, bytes.data(), bytes.size());
    zip_source_close(out);
    zip_source_free(out);
    zip_error_fini(&err);
    return bytes;
}

// Wraps asset objects in an index that is otherwise valid, so a case built on it can fail only
// through its assets or the archive's entries. Several assets are passed as one string with commas
// between them; an empty string gives an empty list.
std::string index(const std::string& assets) {
    return R"({"format": 1, "name": "p", "assets": [)" + assets + "]}";
}

// One package holding an asset of every kind.
AssetPackageWriter everyKind() {
    AssetPackageWriter w("mixed");
    EXPECT_TRUE(w.addTexture("a01", png(4, 3)));
    EXPECT_TRUE(w.addSpriteAtlas("ui", png(16, 8),
                                 {{"btn_ok", 0, 0, 8, 8, 0.5f, 0.5f}, {"btn_no", 8, 2, 8, 6, 0.f, 1.f}}));
    EXPECT_TRUE(w.addText("10000101.json", "cipher text"));
    EXPECT_TRUE(w.addAudio("se_10", wav(4000)));
    EXPECT_TRUE(w.addVideo("op", bytesOf("not really a film"), "mp4"));
    EXPECT_TRUE(w.addTemplate("small_popUp"));
    AssetManifest m;
    // A package may name a dependency that has not been added yet. The list has to be complete
    // only when addManifest takes it.
    EXPECT_TRUE(m.add("bg100", {"common"}));
    EXPECT_TRUE(m.add("common"));
    EXPECT_TRUE(w.addManifest(m));
    return w;
}

// Gives null after recording the failure, so callers follow it with an ASSERT before using the
// package.
std::shared_ptr<AssetPackage> openOk(std::vector<uint8_t> bytes) {
    auto r = AssetPackage::open(std::move(bytes), "test");
    EXPECT_TRUE(r) << r.error();
    return r ? r.value() : nullptr;
}

// Gives the offset of the first match only, or npos when there is none.
size_t findBytes(const std::vector<uint8_t>& hay, std::string_view needle) {
    auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end());
    return it == hay.end() ? std::string::npos : size_t(it - hay.begin());
}

}  // namespace

TEST(AssetPackage, GivesBackEveryKindOfAssetItWasWrittenWith) {
    auto bytes = everyKind().finish();
    ASSERT_TRUE(bytes) << bytes.error();
    auto pkg = openOk(bytes.take());
    ASSERT_TRUE(pkg);
    EXPECT_EQ(pkg->name(), "mixed");
    // Texture, atlas, text, sound, film, template and the manifest, which counts as an asset too.
    EXPECT_EQ(pkg->assets().size(), 7u);

    auto tex = pkg->load<Texture>("a01");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width, 4);
    EXPECT_EQ(tex->height, 3);
    EXPECT_EQ(tex->pixel(2, 1), Color::rgb8(200, 40, 40));

    auto atlas = pkg->load<SpriteAtlas>("ui");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->spriteCount(), 2u);
    auto no = atlas->getSprite("btn_no");
    ASSERT_TRUE(no);
    // btn_no is the sprite compared because none of its four numbers could be swapped for a zero
    // or a default: it starts at 8, 2 and its width and height differ.
    EXPECT_EQ(no->rect, (Rect{8, 2, 8, 6}));
    EXPECT_EQ(no->pivot.x, 0.f);
    EXPECT_EQ(no->pivot.y, 1.f);
    EXPECT_EQ(no->texture, atlas->getSprite("btn_ok")->texture) << "the sprites of an atlas share its picture";
    EXPECT_EQ(no->texture->width, 16);

    auto text = pkg->load<TextAsset>("10000101.json");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "cipher text");

    auto clip = pkg->load<AudioClip>("se_10");
    ASSERT_TRUE(clip);
    // 4000 samples at 8000 a second last half a second.
    EXPECT_NEAR(clip->lengthSeconds, 0.5, 1e-9);
    EXPECT_EQ(clip->format, AudioFormat::Wav);

    auto video = pkg->load<VideoClip>("op");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->extension, "mp4");
    EXPECT_EQ(*video->bytes, bytesOf("not really a film"));

    auto tmpl = pkg->load<TemplateAsset>("small_popUp");
    ASSERT_TRUE(tmpl);
    EXPECT_EQ(tmpl->name, "small_popUp");

    auto manifest = pkg->load<AssetManifest>(AssetPackageWriter::kManifestAssetName);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->allPackages(), (std::vector<std::string>{"bg100", "common"}));
    EXPECT_EQ(manifest->directDependencies("bg100"), (std::vector<std::string>{"common"}));
}

// Tries each of the seven names as each of the seven types, 49 loads in all, of which only the
// seven that match may give something. loadAny has no type to compare, so it has to find every
// name.
TEST(AssetPackage, ANameAskedForAsAnotherTypeGivesNothing) {
    auto pkg = openOk(everyKind().finish().take());
    ASSERT_TRUE(pkg);
    struct Case {
        const char* name;
        AssetType type;
    };
    const Case cases[] = {{"a01", AssetType::Texture},         {"ui", AssetType::SpriteAtlas},
                          {"10000101.json", AssetType::Text},  {"se_10", AssetType::Audio},
                          {"op", AssetType::Video},            {"small_popUp", AssetType::Template},
                          {"AssetBundleManifest", AssetType::Manifest}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bool(pkg->load<Texture>(c.name)), c.type == AssetType::Texture);
        EXPECT_EQ(bool(pkg->load<SpriteAtlas>(c.name)), c.type == AssetType::SpriteAtlas);
        EXPECT_EQ(bool(pkg->load<TextAsset>(c.name)), c.type == AssetType::Text);
        EXPECT_EQ(bool(pkg->load<AudioClip>(c.name)), c.type == AssetType::Audio);
        EXPECT_EQ(bool(pkg->load<VideoClip>(c.name)), c.type == AssetType::Video);
        EXPECT_EQ(bool(pkg->load<TemplateAsset>(c.name)), c.type == AssetType::Template);
        EXPECT_EQ(bool(pkg->load<AssetManifest>(c.name)), c.type == AssetType::Manifest);
        EXPECT_FALSE(std::holds_alternative<std::monostate>(pkg->loadAny(c.name)));
    }
    EXPECT_TRUE(std::holds_alternative<std::monostate>(pkg->loadAny("missing")));
    EXPECT_FALSE(pkg->load<Texture>("A01")) << "names compare exactly";
}

TEST(AssetPackageWriter, WritesTheSameBytesForTheSameInputInAnyOrderAndTimeZone) {
    // Made in whatever zone the test was started in, as the reference for the two made under other
    // zones.
    auto first = everyKind().finish();
    ASSERT_TRUE(first);

    // The same assets added in the opposite order.
    AssetPackageWriter w("mixed");
    AssetManifest m;
    ASSERT_TRUE(m.add("bg100", {"common"}));
    ASSERT_TRUE(m.add("common"));
    ASSERT_TRUE(w.addManifest(m));
    ASSERT_TRUE(w.addTemplate("small_popUp"));
    ASSERT_TRUE(w.addVideo("op", bytesOf("not really a film"), "mp4"));
    ASSERT_TRUE(w.addAudio("se_10", wav(4000)));
    ASSERT_TRUE(w.addText("10000101.json", "cipher text"));
    ASSERT_TRUE(w.addSpriteAtlas("ui", png(16, 8),
                                 {{"btn_ok", 0, 0, 8, 8, 0.5f, 0.5f}, {"btn_no", 8, 2, 8, 6, 0.f, 1.f}}));
    ASSERT_TRUE(w.addTexture("a01", png(4, 3)));

    // A time stamp taken from the clock through the local zone would differ here.
    const char* oldTz = std::getenv("TZ");
    // Copied, because the text getenv points to may change or go away once setenv replaces the
    // variable. Afterwards oldTz serves only to tell whether TZ was set.
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "Asia/Taipei", 1);
    // The C library takes up a changed TZ reliably only through tzset, so each change is followed
    // by it.
    tzset();
    auto second = w.finish();
    setenv("TZ", "America/Los_Angeles", 1);
    tzset();
    auto third = everyKind().finish();
    // An unset TZ and an empty one mean different things, so each is put back as it was. This
    // comes before the checks below, because a failed ASSERT would leave the test with the zone
    // still changed for those that follow.
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    ASSERT_TRUE(second);
    ASSERT_TRUE(third);
    EXPECT_EQ(first.value(), second.value());
    EXPECT_EQ(first.value(), third.value());
}

TEST(AssetPackageWriter, WritesAFileThatOpens) {
    testing_support::TempDir dir;
    const auto path = dir.path() / "bundle" / "mixed";
    // The "bundle" folder does not exist yet, so writeFile has to make it as well.
    ASSERT_TRUE(everyKind().writeFile(path));
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    auto r = AssetPackage::openFile(path);
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(r.value()->load<Texture>("a01"));
    EXPECT_FALSE(AssetPackage::openFile(dir.path() / "bundle" / "absent"));
}

// Each case makes one call that has to be refused on a writer already holding the texture a01.
// That texture serves twice: its name is taken for the clash between types, and it is what has to
// remain afterwards.
TEST(AssetPackageWriter, RefusesWhatAReaderCouldNotUse) {
    struct Case {
        const char* name;
        std::function<Status(AssetPackageWriter&)> add;
    };
    // The cases spoil one thing each. The sprite placed at 4, 4 with size 8, 8 reaches 12 in a
    // picture of 8, and the half PNG still begins with a proper signature, so a look at the first
    // bytes alone would not catch it.
    const std::vector<Case> cases = {
        {"name climbing folders", [](auto& w) { return w.addText("..", "x"); }},
        {"name with a slash", [](auto& w) { return w.addText("a/b", "x"); }},
        {"name with a backslash", [](auto& w) { return w.addText("a\\b", "x"); }},
        {"name with a control character", [](auto& w) { return w.addText("a\nb", "x"); }},
        {"empty name", [](auto& w) { return w.addTemplate(""); }},
        {"over-long name", [](auto& w) { return w.addTemplate(std::string(256, 'a')); }},
        {"name that is not UTF-8", [](auto& w) { return w.addTemplate("\xff\xfe"); }},
        {"name taken by another type", [](auto& w) { return w.addTemplate("a01"); }},
        {"texture that is no picture", [](auto& w) { return w.addTexture("t", bytesOf("GIF89a")); }},
        {"PNG cut short", [](auto& w) {
             auto p = png(4, 4);
             p.resize(p.size() / 2);
             return w.addTexture("t", p);
         }},
        {"sound that is no sound", [](auto& w) { return w.addAudio("s", bytesOf("RIFF....WAVE")); }},
        {"sprite outside its picture", [](auto& w) { return w.addSpriteAtlas("at", png(8, 8), {{"s", 4, 4, 8, 8}}); }},
        {"sprite of no size", [](auto& w) { return w.addSpriteAtlas("at", png(8, 8), {{"s", 0, 0, 0, 8}}); }},
        {"sprite listed twice", [](auto& w) {
             return w.addSpriteAtlas("at", png(8, 8), {{"s", 0, 0, 4, 4}, {"s", 4, 4, 4, 4}});
         }},
        {"pivot outside the sprite", [](auto& w) {
             return w.addSpriteAtlas("at", png(8, 8), {{"s", 0, 0, 4, 4, 1.5f, 0.f}});
         }},
        {"video extension with a point", [](auto& w) { return w.addVideo("v", bytesOf("x"), "m.p4"); }},
        {"manifest with an unknown dependency", [](auto& w) {
             AssetManifest m;
             EXPECT_TRUE(m.add("a", {"b"}));
             return w.addManifest(m);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture quiet;
        AssetPackageWriter w("p");
        ASSERT_TRUE(w.addTexture("a01", png(2, 2)));
        Status s = c.add(w);
        EXPECT_FALSE(s);
        EXPECT_FALSE(s.error().empty());
        // What was refused left the package as it was.
        auto pkg = openOk(w.finish().take());
        ASSERT_TRUE(pkg);
        EXPECT_EQ(pkg->assets().size(), 1u);
    }
    // The constructor has no way to report a bad package name, so the name has to make the later
    // calls fail, even an add that is itself in order.
    AssetPackageWriter bad("../escape");
    EXPECT_FALSE(bad.addTemplate("t"));
    EXPECT_FALSE(bad.finish());
}

// All of these have to be refused on opening, before any asset is asked for, and each with a
// message. The cases go from bytes that are no zip, through bad indexes and entry names, to a good
// package that has been cut or altered.
TEST(AssetPackage, RefusesFilesThatAreNotWholePackages) {
    const auto good = everyKind().finish().take();
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"no bytes", {}},
        {"text", bytesOf("this is not an archive at all, just some words")},
        {"a picture", png(4, 4)},
        {"zip without an index", rawZip({{"texture/a.png", "x"}})},
        {"index that is not JSON", rawZip({{"package.json", "{not json"}})},
        {"index that is a list", rawZip({{"package.json", "[]"}})},
        {"index of another format", rawZip({{"package.json", R"({"format": 2, "name": "p", "assets": []})"}})},
        {"index with a bad package name", rawZip({{"package.json", R"({"format": 1, "name": "../p", "assets": []})"}})},
        {"index naming a missing entry",
         rawZip({{"package.json", index(R"({"name": "a", "type": "texture", "entry": "texture/a.png"})")}})},
        {"index naming itself",
         rawZip({{"package.json", index(R"({"name": "a", "type": "text", "entry": "package.json"})")}})},
        {"atlas without its picture",
         rawZip({{"package.json", index(R"({"name": "a", "type": "spriteatlas", "entry": "a.json"})")},
                 {"a.json", R"({"sprites": []})"}})},
        {"asset of an unknown type",
         rawZip({{"package.json", index(R"({"name": "a", "type": "shader", "entry": "a"})")}, {"a", "x"}})},
        {"asset listed twice",
         rawZip({{"package.json", index(R"({"name": "a", "type": "text", "entry": "a"},
                                           {"name": "a", "type": "text", "entry": "a"})")},
                 {"a", "x"}})},
        {"asset with a bad name",
         rawZip({{"package.json", index(R"({"name": "..", "type": "text", "entry": "a"})")}, {"a", "x"}})},
    };
    // Folder climbing, absolute and empty path parts, a backslash, control characters and bytes
    // that are not UTF-8.
    const char* badEntryNames[] = {"../evil",  "text/../../evil", "/etc/evil", "text\\evil", "text/ev\x01il",
                                   "text//evil", "./evil",        "text/\x7f", "\xc0\xaf"};
    for (const char* n : badEntryNames) {
        // The index and the entry it names are in order, and the bad name belongs to an extra
        // entry the index does not mention. So the reader has to check the names of all entries,
        // not only of those it is going to use.
        cases.push_back({std::string("entry name ") + n,
                         rawZip({{"package.json", index(R"({"name": "a", "type": "text", "entry": "text/a"})")},
                                 {"text/a", "x"},
                                 {n, "x"}})});
    }
    // The cuts are taken off the end, where a zip keeps its directory. 22 bytes is the size of the
    // closing record when it has no comment, so that cut removes it whole; the last cut leaves a
    // single byte.
    for (size_t cut : {size_t(1), size_t(10), size_t(22), good.size() / 2, good.size() - 1}) {
        cases.push_back({"cut to " + std::to_string(good.size() - cut) + " bytes",
                         std::vector<uint8_t>(good.begin(), good.end() - std::ptrdiff_t(cut))});
    }
    {
        // The central directory's first record, with its signature broken.
        auto damaged = good;
        const size_t cd = findBytes(damaged, std::string_view("PK\x01\x02", 4));
        ASSERT_NE(cd, std::string::npos);
        // Offset 2 is the third byte of the signature, so 0x01 becomes 0x54 and the record is no
        // longer recognised, while the file keeps its length.
        damaged[cd + 2] ^= 0x55;
        cases.push_back({"damaged directory", damaged});
    }
    {
        // Every size field of the index entry claims nearly 4 GiB.
        auto huge = good;
        const size_t local = findBytes(huge, std::string_view("PK\x03\x04", 4));
        const size_t central = findBytes(huge, std::string_view("PK\x01\x02", 4));
        ASSERT_NE(local, std::string::npos);
        ASSERT_NE(central, std::string::npos);
        // Offsets 22 and 24 hold the uncompressed size in a local header and in a directory
        // record. Both copies are changed alike, so they still agree with each other. The bytes
        // are little-endian and read as 0xF0000000, or 3.75 GiB, which a reader must not simply
        // set aside as memory.
        for (size_t at : {local + 22, central + 24}) {
            huge[at] = 0x00;
            huge[at + 1] = 0x00;
            huge[at + 2] = 0x00;
            huge[at + 3] = 0xF0;
        }
        cases.push_back({"absurd entry size", huge});
    }

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture quiet;
        auto r = AssetPackage::open(c.bytes, "case");
        EXPECT_FALSE(r);
        EXPECT_FALSE(r.error().empty());
    }
}

TEST(AssetPackage, ADamagedEntryGivesNothingAndALogLineWhileTheRestServes) {
    auto bytes = everyKind().finish().take();
    // The film is stored uncompressed, so its bytes can be found and spoiled.
    const size_t at = findBytes(bytes, "not really a film");
    ASSERT_NE(at, std::string::npos);
    // Offset 4 is the "r" of "really", which turns into "R". The length stays the same, so the
    // archive's layout still holds and only the entry's checksum no longer fits.
    bytes[at + 4] ^= 0x20;
    // Opening still has to succeed, since the damage lies in the content of one entry and not in
    // the directory or the index.
    auto pkg = openOk(bytes);
    ASSERT_TRUE(pkg);
    // Started after the opening, so the errors collected come from the load below.
    LogCapture log;
    EXPECT_FALSE(pkg->load<VideoClip>("op"));
    const auto errors = log.texts(eng::log::Level::Error);
    ASSERT_FALSE(errors.empty());
    // The line has to name the asset, so that the log shows which one was lost.
    EXPECT_NE(errors.back().find("op"), std::string::npos) << errors.back();
    EXPECT_TRUE(pkg->load<Texture>("a01"));
    EXPECT_TRUE(pkg->load<TextAsset>("10000101.json"));
}

TEST(AssetPackage, AssetsWhoseContentIsBadGiveNothing) {
    // png is called once for the start and once for the size, so this needs the encoder to give
    // the same bytes each time. Both temporaries live to the end of the declaration, long enough
    // for the copy.
    const std::string pic(reinterpret_cast<const char*>(png(8, 8).data()), png(8, 8).size());
    struct Case {
        const char* name;
        std::string type;
        std::string content;
    };
    // The picture behind the atlas cases is 8 by 8, so x 4 and width 5 reach 9, one past the edge.
    // The huge width is the largest signed 64-bit number: it parses as an integer but does not fit
    // into 32 bits, so it has to be checked before it is narrowed.
    const Case cases[] = {
        {"sprite past the right edge", "spriteatlas", R"({"sprites": [{"name": "s", "x": 4, "y": 0, "w": 5, "h": 1}]})"},
        {"sprite of negative place", "spriteatlas", R"({"sprites": [{"name": "s", "x": -1, "y": 0, "w": 1, "h": 1}]})"},
        {"sprite of fractional size", "spriteatlas", R"({"sprites": [{"name": "s", "x": 0, "y": 0, "w": 1.5, "h": 1}]})"},
        {"sprite with a huge size", "spriteatlas",
         R"({"sprites": [{"name": "s", "x": 0, "y": 0, "w": 9223372036854775807, "h": 1}]})"},
        {"sprite with a bad pivot", "spriteatlas",
         R"({"sprites": [{"name": "s", "x": 0, "y": 0, "w": 1, "h": 1, "pivotX": 2}]})"},
        {"sprite list that is not a list", "spriteatlas", R"({"sprites": 3})"},
        {"sprite twice", "spriteatlas",
         R"({"sprites": [{"name": "s", "x": 0, "y": 0, "w": 1, "h": 1}, {"name": "s", "x": 1, "y": 0, "w": 1, "h": 1}]})"},
        {"texture that is text", "texture", "hello"},
        {"sound that is text", "audio", "hello"},
        {"manifest that is not JSON", "manifest", "{"},
        {"manifest naming an unlisted dependency", "manifest", R"({"packages": [{"name": "a", "dependencies": ["b"]}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string entry = R"({"name": "x", "type": ")" + c.type + R"(", "entry": "x")";
        // Only an atlas names a second entry, its picture. Without it the package would already be
        // refused on opening, and the sprite list would never be read.
        if (c.type == "spriteatlas") entry += R"(, "texture": "x.png")";
        entry += "}";
        // The picture is put into every archive, also where no asset names it; an entry the index
        // leaves out does not stop the opening.
        auto pkg = openOk(rawZip({{"package.json", index(entry)}, {"x", c.content}, {"x.png", pic}}));
        ASSERT_TRUE(pkg);
        LogCapture log;
        // The index is sound, so the package opens and the fault appears only here, as an empty
        // result with an error in the log.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(pkg->loadAny("x")));
        EXPECT_FALSE(log.texts(eng::log::Level::Error).empty());
    }
}

TEST(AssetNames, EntryPathRules) {
    struct Case {
        const char* path;
        bool ok;
    };
    // Two dots are refused only as a whole path part, which is why "a..b/c" passes and "a/../b"
    // does not. Letters beyond ASCII are fine as long as they are whole: the last case is a
    // three-byte UTF-8 character missing its final byte.
    const Case cases[] = {
        {"texture/a01.png", true}, {"text/第一章", true}, {"a", true},     {"a..b/c", true},
        {"", false},               {"/a", false},         {"a/", false},  {"a//b", false},
        {"..", false},             {"a/../b", false},     {"./a", false}, {"a\\b", false},
        {"a\tb", false},           {"a\x7f", false},      {"\xe4\xb8", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // An empty reason means the path is good.
        EXPECT_EQ(asset_names::whyBadEntryPath(c.path).empty(), c.ok);
    }
}

TEST(AssetManifest, WalksDependenciesOnceEachAndEndsOnCycles) {
    AssetManifest m;
    ASSERT_TRUE(m.add("a", {"b", "c"}));
    ASSERT_TRUE(m.add("b", {"d"}));
    // Closes a cycle, a to c and back to a, so a walk that did not remember where it had been
    // would never end.
    ASSERT_TRUE(m.add("c", {"d", "a"}));
    ASSERT_TRUE(m.add("d"));
    ASSERT_TRUE(m.add("chara.hd"));
    ASSERT_TRUE(m.checkComplete());
    // The walk goes down before it goes across: b, then its d, then c. The d under c has been met
    // already, and a is the starting point, so neither is listed again. From c the same rule gives
    // d, a and then b.
    EXPECT_EQ(m.allDependencies("a"), (std::vector<std::string>{"b", "d", "c"}));
    EXPECT_EQ(m.allDependencies("c"), (std::vector<std::string>{"d", "a", "b"}));
    EXPECT_TRUE(m.allDependencies("unknown").empty());
    // The part after the dot marks a variant, so only this one of the five packages is listed.
    EXPECT_EQ(m.packagesWithVariant(), (std::vector<std::string>{"chara.hd"}));

    // Refused in turn: a package added twice, one that depends on itself, and one that lists the
    // same dependency twice.
    EXPECT_FALSE(m.add("a"));
    EXPECT_FALSE(m.add("e", {"e"}));
    EXPECT_FALSE(m.add("f", {"d", "d"}));

    auto back = AssetManifest::fromJson(m.toJson());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value().allPackages(), m.allPackages());
    // The order d, a is the one they were added in, not the alphabetical one, so the JSON has to
    // keep it; the order of allDependencies follows from it.
    EXPECT_EQ(back.value().directDependencies("c"), (std::vector<std::string>{"d", "a"}));
}
