/*
 * Runs whole content updates against a local server holding a copy of the sample content, then
 * compares what was served with what is stored on disk, recorded in the preferences, loaded and
 * shown. Each test makes a Site first and a DownloadStage on it second, since the stage keeps a
 * reference to the site and takes its address when it is built. contentUpdate() steps frames until
 * the main pass ends or a failure dialog shows. takeFetches() empties the site's request log, so a
 * test that runs two updates calls it in between to see the second one's fetches alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/assets/AssetPackageWriter.h"
#include "engine/image/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "tests/boot/DownloadFixture.h"
#include "tests/support/Screenshot.h"

using namespace download_test;

namespace {

// Drops order and repeats, so a file fetched twice looks the same as one fetched once. Tests that
// expect one single fetch compare the vector itself.
std::set<std::string> asSet(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

// Every content file of the site: the manifest, each package and the archives.
std::set<std::string> everyContentFile(const Site& site) {
    std::set<std::string> out = {"/Bundle/Android/android"};
    for (const auto& p : site.packages()) out.insert("/Bundle/Android/" + p);
    for (const char* a : kArchives) out.insert(a);
    return out;
}

// The files of an archive as the site serves it.
std::map<std::string, Bytes> archiveFiles(const Bytes& zip) {
    testing_support::TempDir dir;
    writeBytes(dir.path() / "a.zip", zip);
    std::map<std::string, Bytes> out;
    int code = 0;
    zip_t* z = zip_open((dir.path() / "a.zip").c_str(), ZIP_RDONLY, &code);
    EXPECT_TRUE(z);
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        std::string name = st.name;
        // Folder entries are skipped because the result is compared with filesUnder(), which lists
        // regular files only.
        if (name.empty() || name.back() == '/') continue;
        Bytes b(size_t(st.size));
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (b.size()) zip_fread(f, b.data(), b.size());
        zip_fclose(f);
        out[name] = b;
    }
    // Closes the archive without writing anything back.
    zip_discard(z);
    return out;
}

// The name is given to the writer and used as the file name too. The file goes through a temporary
// folder because the writer's output is read back from disk.
Bytes texturePackage(const std::string& name, const std::string& texture, int shade) {
    eng::AssetPackageWriter w(name);
    eng::Texture t(2, 2);
    t.fill(eng::Color::rgb8(shade, shade, shade));
    EXPECT_TRUE(w.addTexture(texture, eng::encodePng(t)));
    testing_support::TempDir dir;
    EXPECT_TRUE(w.writeFile(dir.path() / name));
    return readBytes(dir.path() / name);
}

// The first stage lives in a block of its own so that it is gone before the second one starts.
// Only the copied data folder passes from one to the other.
TEST(DownloadEndToEnd, FirstStartStoresEverythingAndASecondStartFetchesNothing) {
    Site site;
    testing_support::TempDir kept;
    {
        DownloadStage s(site);
        const UpdateRun run = s.contentUpdate();
        ASSERT_TRUE(run.finished) << run.failure;
        EXPECT_EQ(asSet(site.takeFetches()), everyContentFile(site));
        ASSERT_EQ(run.prompts.size(), 1u) << "one size prompt for the main pass";

        // Stored, recorded and loaded.
        for (const std::string& p : site.packages()) {
            SCOPED_TRACE(p);
            const Bytes served = site.file("Bundle/Android/" + p);
            EXPECT_EQ(readBytes(s.dataDir() / "bundle" / p), served);
            EXPECT_EQ(s.prefs().getString(p), md5Of(served));
            std::string error;
            const LoadedAssetBundle* loaded = AssetBundleManager::GetLoadedAssetBundle(p, error);
            ASSERT_TRUE(loaded) << error;
            EXPECT_TRUE(loaded->m_AssetBundle);
        }
        for (const char* a : kArchives) {
            SCOPED_TRACE(a);
            // Without its leading slash the server path is a path under the site's root, and its
            // stem names both the folder and the preference: "/Data/video_1.zip" becomes
            // "Data/video_1.zip" and then the key "video_1".
            const std::string rel = std::string(a).substr(1);
            const std::string key = fs::path(rel).stem().string();
            EXPECT_EQ(filesUnder(s.dataDir() / "data" / key), archiveFiles(site.file(rel)));
            EXPECT_EQ(s.prefs().getString(key), md5Of(site.file(rel)));
        }
        EXPECT_FALSE(fs::exists(s.dataDir() / "data" / DownLoad_manager::kStagingFolder));
        EXPECT_EQ(s.downloader().rootDirectory, s.dataDir().string() + "/data/");
        EXPECT_FALSE(s.downloader().isDownLoading);
        EXPECT_TRUE(s.downloader().download_queue.empty());
        s.step(2);
        s.keepDataIn(kept.path());
    }

    const fs::path seed = kept.path();
    // The constructor copies the seed in before anything reads the preferences, so this start
    // finds the MD5 records of the first one along with its files.
    DownloadStage again(site, &seed);
    const UpdateRun run = again.contentUpdate();
    ASSERT_TRUE(run.finished) << run.failure;
    EXPECT_TRUE(site.takeFetches().empty()) << "only hash files are asked for";
    EXPECT_TRUE(run.prompts.empty()) << "nothing to fetch, no size prompt";
    for (const std::string& p : site.packages()) {
        std::string error;
        EXPECT_TRUE(AssetBundleManager::GetLoadedAssetBundle(p, error)) << p << ": " << error;
    }
    // Every package loaded from storage counts once.
    EXPECT_EQ(again.downloader().nowLoadBundle_count, int(site.packages().size()) + 0);
    EXPECT_EQ(again.downloader().nowDownLoad_count, 0);
}

TEST(DownloadEndToEnd, AChangedFileIsFetchedAloneOnTheNextStart) {
    Site site;
    DownloadStage s(site);
    ASSERT_TRUE(s.contentUpdate().finished);
    site.takeFetches();

    const Bytes changed = texturePackage("bg100", "bg_changed", 90);
    // put() writes a new hash file as well, so the served MD5 no longer matches the stored
    // package.
    site.put("Bundle/Android/bg100", changed);
    const UpdateRun run = s.contentUpdate();
    ASSERT_TRUE(run.finished) << run.failure;
    EXPECT_EQ(site.takeFetches(), std::vector<std::string>{"/Bundle/Android/bg100"});
    ASSERT_EQ(run.prompts.size(), 1u);
    // The prompt counts only what is about to be fetched: the size of bg100 alone, without the
    // content already stored.
    EXPECT_EQ(run.prompts[0], download_rules::sizePromptText(download_rules::toMegabytes(double(changed.size()))));
    EXPECT_EQ(readBytes(s.dataDir() / "bundle/bg100"), changed);
    EXPECT_TRUE(AssetBundleManager::GetAsset<eng::Texture>("bg100", "bg_changed"));
}

TEST(DownloadEndToEnd, AStoredFileThatWasAlteredOrRemovedIsFetchedAgain) {
    Site site;
    DownloadStage s(site);
    ASSERT_TRUE(s.contentUpdate().finished);
    site.takeFetches();

    // The preference records are left alone and still match the served hashes. The two fetches
    // therefore show that an update looks at the stored files themselves and does not go by the
    // record only.
    writeBytes(s.dataDir() / "bundle/se", bytesOf("altered on disk"));
    fs::remove_all(s.dataDir() / "data/video_1");
    const UpdateRun run = s.contentUpdate();
    ASSERT_TRUE(run.finished) << run.failure;
    EXPECT_EQ(asSet(site.takeFetches()), (std::set<std::string>{"/Bundle/Android/se", "/Data/video_1.zip"}));
    EXPECT_EQ(readBytes(s.dataDir() / "bundle/se"), site.file("Bundle/Android/se"));
    EXPECT_EQ(filesUnder(s.dataDir() / "data/video_1"), archiveFiles(site.file("Data/video_1.zip")));
}

TEST(DownloadEndToEnd, ClientDataWithoutHashComparisonIsFetchedOnEveryStart) {
    Site site;
    DownloadStage s(site);
    // Has to be set before the update, because contentUpdate() turns it into the compare flag of
    // the first archive when it queues it. The other two archives are still compared, so
    // clientData.zip is the only fetch of the second update.
    s.info->check_clientData_md5 = false;
    ASSERT_TRUE(s.contentUpdate().finished);
    site.takeFetches();
    const UpdateRun run = s.contentUpdate();
    ASSERT_TRUE(run.finished) << run.failure;
    EXPECT_EQ(site.takeFetches(), std::vector<std::string>{"/Table/clientData.zip"});
    for (const ContentRequest& r : site.server->requests())
        EXPECT_NE(r.path, "/Table/clientData.hash") << "no hash file is asked for";
    EXPECT_EQ(filesUnder(s.dataDir() / "data/clientData"), archiveFiles(site.file("Table/clientData.zip")));
}

TEST(DownloadEndToEnd, EveryRequestCarriesTheDevicesTimeInTicks) {
    Site site;
    DownloadStage s(site);
    ASSERT_TRUE(s.contentUpdate().finished);
    const std::vector<ContentRequest> requests = site.server->requests();
    ASSERT_FALSE(requests.empty());
    // Read after the update, which makes it an upper bound for the time in each request.
    const int64_t now = s.engine().wallClock().now().ticks();
    for (const ContentRequest& r : requests) {
        SCOPED_TRACE(r.path);
        ASSERT_FALSE(r.query.empty());
        // The empty check has to come first, as all_of holds for an empty string. Both checks end
        // the test before std::stoll, which throws when it finds no digits.
        ASSERT_TRUE(std::all_of(r.query.begin(), r.query.end(), [](char c) { return c >= '0' && c <= '9'; }));
        const int64_t ticks = std::stoll(r.query);
        EXPECT_LE(ticks, now);
        // The product is 6,000,000,000, more than a 32-bit int can hold, hence the int64_t on the
        // first factor.
        EXPECT_GT(ticks, now - int64_t(600) * 10'000'000);
    }
}

TEST(DownloadEndToEnd, HashLinesWithCarriageReturnsSpacesOrUpperCaseStillMatch) {
    Site site;
    for (const std::string& p : site.packages()) {
        const Bytes b = site.file("Bundle/Android/" + p);
        std::string md5 = md5Of(b);
        std::transform(md5.begin(), md5.end(), md5.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        // Only the hash file is rewritten, the package stays as it is. Shortened to four digits,
        // an MD5 "ab12" of a 300-byte file becomes "  AB12 " on the first line and "300" on the
        // second, each ended by a carriage return and a line feed.
        site.writeHash("Bundle/Android/" + p, "  " + md5 + " \r\n" + std::to_string(b.size()) + "\r\n");
    }
    DownloadStage s(site);
    ASSERT_TRUE(s.contentUpdate().finished);
    site.takeFetches();
    const UpdateRun run = s.contentUpdate();
    ASSERT_TRUE(run.finished) << run.failure;
    EXPECT_TRUE(site.takeFetches().empty());
    EXPECT_EQ(s.prefs().getString("se"), md5Of(site.file("Bundle/Android/se")));
}

TEST(DownloadEndToEnd, TheProgressPageEndsAtTotalOverTotalAndAFullBar) {
    Site site;
    DownloadStage s(site);
    ASSERT_TRUE(s.contentUpdate().finished);
    downLoad_Page* page = s.page.get();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->object().activeSelf());
    s.step(3);
    const DownLoad_manager& d = s.downloader();
    // A package counts twice, once as a fetch and once as a load, while an archive counts as a
    // fetch only. With 10 packages the total would be 3 + 2 * 10 = 23 and the page would read
    // "23/23".
    const int total = d.needDownLoad_count + d.needLoadBundle_count;
    // Every archive and package fetched, every package loaded.
    EXPECT_EQ(total, 3 + 2 * int(site.packages().size()));
    EXPECT_EQ(page->now_total->text, std::to_string(total) + "/" + std::to_string(total));
    EXPECT_EQ(page->percent->text, "100%");
    EXPECT_FLOAT_EQ(page->bar->fillAmount, 1.f);
    EXPECT_TRUE(page->object().activeSelf()) << "the title keeps its page up until the scene changes";
}

}  // namespace

namespace {

// The size prompt drawn over the download page; with MURKLE_SCREENSHOT_DIR set
// the picture is also written there, for a person to look at.
TEST(DownloadEndToEnd, TheSizePromptDrawsAboveTheDownloadPage) {
    Site site;
    DownloadStage s(site);
    eng::Renderer& renderer = s.engine().service<eng::Renderer>();
    ASSERT_TRUE(renderer.open({}).ok());
    std::optional<eng::Texture> frame;
    // pump() calls this before it presses OK, so the prompt is still up when the frame is read.
    // The steps taken here do not go through pump() and so cannot press the button early.
    s.onPrompt = [&] {
        // The page starts with the pass, the prompt pops in over seven frames.
        s.step(8);
        frame = renderer.readFrame();
    };
    ASSERT_TRUE(s.contentUpdate().finished);
    ASSERT_TRUE(frame);
    testing_support::keepScreenshot(*frame, "download_size_prompt");
    eng::Object* panel = s.setting(Kind::small_popUp_super).GetTotalRoot();
    const eng::Rect r = panel->getComponent<eng::RectTransform>()->worldBounds();
    // World y grows upwards while the rows of the frame count from the top, hence the flip: in a
    // frame 100 high, a panel with y 40 and height 20 has its middle at 50 and is sampled in row
    // 100 - 1 - 50 = 49.
    const int x = int(r.x + 12), y = frame->height - 1 - int(r.y + r.h / 2);
    const uint8_t* px = &frame->pixels[(size_t(y) * size_t(frame->width) + size_t(x)) * 4];
    const eng::Color c = eng::shapes::kPanelColor;
    EXPECT_NEAR(px[0], c.r * 255, 4);
    EXPECT_NEAR(px[1], c.g * 255, 4);
    EXPECT_NEAR(px[2], c.b * 255, 4);
}

}  // namespace

namespace {

TEST(DownloadEndToEnd, AfterDeletingTheStoredContentEverythingIsFetchedAgain) {
    Site site;
    DownloadStage s(site);
    ASSERT_TRUE(s.contentUpdate().finished);
    site.takeFetches();
    DownLoad_manager& d = s.downloader();
    d.deleteData();
    d.deleteEpisode(1);
    // filesUnder() gives an empty map for a missing folder too, so this holds whether the folder
    // was emptied or removed.
    EXPECT_TRUE(filesUnder(s.dataDir() / "bundle").empty());
    EXPECT_TRUE(filesUnder(s.dataDir() / "data").empty());
    EXPECT_TRUE(s.prefs().hasKey("bg100")) << "the records stay";
    const UpdateRun run = s.contentUpdate();
    ASSERT_TRUE(run.finished) << run.failure;
    // The kept records match the served hashes, yet everything is fetched: a record without its
    // file does not count as stored content.
    EXPECT_EQ(asSet(site.takeFetches()), everyContentFile(site));
    ASSERT_EQ(run.prompts.size(), 1u) << "the full size is asked for again";
}

}  // namespace
