/*
 * Breaks one step of a content update at a time (hash files, fetches, storage, package names,
 * package contents) and checks which dialog shows, what is logged and what stays on disk and in
 * the preferences. Faults come from the content server's switches, from altered site files or from
 * obstacles put into the data folder. When a fault is set matters: before the update it can hit
 * the manifest or check pass, in onPrompt it hits the main pass. expectRestartCompletes() then
 * presses the dialog's OK and runs an undisturbed update, so the site's files and any obstacles
 * have to be put right before it is called.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/AssetManifest.h"
#include "engine/assets/AssetPackageWriter.h"
#include "engine/image/ImageCodec.h"
#include "tests/boot/DownloadFixture.h"

using namespace download_test;

namespace {

const std::string kNetwork = DownLoad_manager::kNetworkFailText;
const std::string kStorage = DownLoad_manager::kStorageFailText;

int countOf(const std::vector<std::string>& v, const std::string& x) { return int(std::count(v.begin(), v.end(), x)); }

// rfind with position 0 tries a match at the start only, so a prefix found further on does not
// count.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The failure text without the log lines the fixture adds.
std::string dialogText(const UpdateRun& run) { return run.failure.substr(0, run.failure.find("\n  log: ")); }

Bytes packageFile(eng::AssetPackageWriter& w, const std::string& name) {
    testing_support::TempDir dir;
    EXPECT_TRUE(w.writeFile(dir.path() / name));
    return readBytes(dir.path() / name);
}

// The name is written into the package, so the result can also be served under another path: a
// file with a matching MD5 whose inner name is not the one asked for.
Bytes texturePackage(const std::string& name) {
    eng::AssetPackageWriter w(name);
    eng::Texture t(2, 2);
    EXPECT_TRUE(w.addTexture("t", eng::encodePng(t)));
    return packageFile(w, name);
}

// The site's manifest with one more package listed.
Bytes manifestWith(const Site& site, const std::string& extra) {
    eng::AssetManifest m;
    for (const auto& p : site.packages()) EXPECT_TRUE(m.add(p));
    // The manifest class has to accept the bad name here, since the refusal under test is the
    // downloader's.
    EXPECT_TRUE(m.add(extra)) << extra;
    eng::AssetPackageWriter w("android");
    EXPECT_TRUE(w.addManifest(m));
    return packageFile(w, "android");
}

// After a restart, the next content update brings the whole content in.
void expectRestartCompletes(DownloadStage& s, Site& site) {
    // Needs the failure dialog on screen, because restart() asserts it before pressing OK. A
    // failed ASSERT in restart() or in this helper returns from that function only, and the
    // calling test goes on.
    s.restart();
    const DownLoad_manager& d = s.downloader();
    EXPECT_TRUE(d.download_queue.empty());
    EXPECT_TRUE(d.workers.empty());
    EXPECT_EQ(d.needDownLoad_count + d.nowDownLoad_count + d.needLoadBundle_count + d.nowLoadBundle_count, 0);
    EXPECT_EQ(s.titleLoads, 0) << "the restart is the downloader's own, not the maintenance one";
    // Drops what is left of the server's faults before the new update. Files changed on the site's
    // disk have to be put back by the test itself.
    site.server->clearFaults();
    const UpdateRun again = s.contentUpdate();
    ASSERT_TRUE(again.finished) << again.failure;
    for (const std::string& p : site.packages()) {
        std::string error;
        EXPECT_TRUE(AssetBundleManager::GetLoadedAssetBundle(p, error)) << p << ": " << error;
        EXPECT_EQ(readBytes(s.dataDir() / "bundle" / p), site.file("Bundle/Android/" + p)) << p;
    }
    for (const char* a : kArchives) EXPECT_TRUE(fs::is_directory(s.dataDir() / "data" / fs::path(a).stem())) << a;
}

TEST(DownloadFailure, AFileWithAWrongMd5IsFetchedUpToFourTimes) {
    struct Case {
        const char* name;
        int corrupt;
        bool fails;
    };
    const std::vector<Case> cases = {
        {"three wrong copies, then the right one", 3, false},
        {"four wrong copies", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Site site;
        DownloadStage s(site);
        site.server->corruptFetches("Bundle/Android/bg100", c.corrupt);
        const UpdateRun run = s.contentUpdate();
        // Four fetches are expected in both cases: with 3 corrupt copies the fourth one is right,
        // with 4 the last allowed attempt is wrong as well and the pass fails.
        EXPECT_EQ(countOf(site.takeFetches(), "/Bundle/Android/bg100"), 4);
        if (!c.fails) {
            ASSERT_TRUE(run.finished) << run.failure;
            EXPECT_EQ(s.prefs().getString("bg100"), md5Of(site.file("Bundle/Android/bg100")));
            // No dialog is showing after a finished update, so there is nothing to restart from.
            continue;
        }
        ASSERT_FALSE(run.finished);
        EXPECT_EQ(dialogText(run), kNetwork);
        EXPECT_TRUE(s.log.has("下載失敗! - bg100", eng::log::Level::Warning));
        EXPECT_FALSE(s.prefs().hasKey("bg100"));
        EXPECT_FALSE(fs::exists(s.dataDir() / "bundle/bg100"));
        expectRestartCompletes(s, site);
    }
}

TEST(DownloadFailure, EveryFetchFaultShowsTheNetworkDialogAndTheRestartBringsTheContent) {
    struct Case {
        const char* name;
        std::function<void(Site&)> before;    // before the content update
        std::function<void(Site&)> atPrompt;  // when the main pass is about to fetch
        std::string logLine;                  // empty: not checked
    };
    // Hash files are asked for before the size prompt, so their faults are set before the update
    // starts. The last two faults strike a single request of whatever kind comes next; set any
    // earlier, they would be used up by the manifest pass instead of a fetch of the main pass. The
    // hash file without a size fails because se is not stored yet and its size is needed for the
    // fetch.
    const std::vector<Case> cases = {
        {"no hash file for a package", [](Site& s) { s.server->hideHashFile("Bundle/Android/se", 1); }, nullptr,
         "[下載失敗! - se] From : {url}/Bundle/Android/se.hash"},
        {"no hash file for an archive", [](Site& s) { s.server->hideHashFile("Data/video_1.zip", 1); }, nullptr,
         "[下載失敗! - video_1] From : {url}/Data/video_1.hash"},
        {"no hash file for the manifest", [](Site& s) { s.server->hideHashFile("Bundle/Android/android", 1); },
         nullptr, "[下載失敗! - android] From : {url}/Bundle/Android/android.hash"},
        {"a hash file without an MD5", [](Site& s) { s.writeHash("Bundle/Android/se", "not a hash\n12\n"); }, nullptr,
         "[下載失敗! - se] From : {url}/Bundle/Android/se.hash"},
        {"a hash file without a size for a changed file",
         [](Site& s) { s.writeHash("Bundle/Android/se", md5Of(s.file("Bundle/Android/se")) + "\n"); }, nullptr,
         "[下載失敗! - se] From : {url}/Bundle/Android/se.hash"},
        {"HTTP 500 for a file", nullptr, [](Site& s) { s.server->failWithHttpError(1); }, ""},
        {"an empty body", nullptr, [](Site& s) { s.server->sendEmptyBodies(1); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Site site;
        const std::string seRight = "Bundle/Android/se";
        // Kept because two of the cases overwrite the hash file of se on disk. The put() further
        // down writes the package again together with a matching hash file.
        const Bytes se = site.file(seRight);
        DownloadStage s(site);
        if (c.before) c.before(site);
        if (c.atPrompt) s.onPrompt = [&] { c.atPrompt(site); };
        const UpdateRun run = s.contentUpdate();
        ASSERT_FALSE(run.finished);
        EXPECT_EQ(dialogText(run), kNetwork);
        if (!c.logLine.empty()) {
            std::string line = c.logLine;
            // The server's address is known only at run time, so the table carries the five
            // characters "{url}" in its place.
            line.replace(line.find("{url}"), 5, site.url());
            EXPECT_TRUE(s.log.has(line, eng::log::Level::Warning)) << line << "\n" << run.failure;
        }
        EXPECT_TRUE(s.downloader().isDownLoading) << "busy until the title scene is replaced";
        // The update after the restart shows a size prompt too, and a callback left in place would
        // set the fault again after clearFaults().
        s.onPrompt = nullptr;
        site.put(seRight, se);
        expectRestartCompletes(s, site);
    }
}

TEST(DownloadFailure, AStorageFaultShowsTheStorageDialog) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& data)> before;
        std::function<void(const fs::path& data)> atPrompt;
        std::function<void(const fs::path& data)> clear;
        std::string logStart;
    };
    // A folder cannot be opened as a file for writing, nor can a file hold other files, so these
    // obstacles stop the write whatever the user's permissions are. The last case clears nothing:
    // the update after the restart has to get past the leftover folder in the staging area by
    // itself.
    const std::vector<Case> cases = {
        {"a folder where a package file goes", [](const fs::path& d) { fs::create_directories(d / "bundle/bg100.tmp"); },
         nullptr, [](const fs::path& d) { fs::remove_all(d / "bundle/bg100.tmp"); }, "存檔失敗! - bg100"},
        {"a file where the package folder goes", [](const fs::path& d) { writeBytes(d / "bundle", bytesOf("x")); },
         nullptr, [](const fs::path& d) { fs::remove(d / "bundle"); }, "解壓縮失敗!"},
        {"a folder where an archive file goes", nullptr,
         [](const fs::path& d) { fs::create_directories(d / "data/.incoming/clientData.zip.tmp"); },
         [](const fs::path&) {}, "存檔失敗! - clientData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Site site;
        DownloadStage s(site);
        const fs::path data = s.dataDir();
        if (c.before) c.before(data);
        if (c.atPrompt) s.onPrompt = [&] { c.atPrompt(data); };
        const UpdateRun run = s.contentUpdate();
        ASSERT_FALSE(run.finished);
        EXPECT_EQ(dialogText(run), kStorage);
        // Compares the start of the line only, so a reason may follow the file's name.
        EXPECT_TRUE(std::any_of(s.log.lines.begin(), s.log.lines.end(),
                                [&](const auto& l) { return startsWith(l.text, c.logStart); }))
            << run.failure;
        c.clear(data);
        s.onPrompt = nullptr;
        expectRestartCompletes(s, site);
    }
}

TEST(DownloadFailure, AManifestNamingABadOrReservedPackageIsRefusedBeforeAnyPreferenceIsTouched) {
    // A package's MD5 is recorded in the preferences under the package's name, so a package called
    // "bgm_on" would write over the setting of that key, and "video_1" would share its record with
    // the archive of that name.
    const std::vector<std::string> names = {"Bg100",  "bg-100",       "bgm_on",    "se_on",    "bgm_new",
                                            "video_1", "clientdata",  "checkcard_12", "prefab.hd.x", "a..b"};
    for (const std::string& bad : names) {
        SCOPED_TRACE(bad);
        Site site;
        // put() also writes a matching hash file, so the manifest is refused for the name it lists
        // and not for a wrong MD5.
        site.put("Bundle/Android/android", manifestWith(site, bad));
        DownloadStage s(site);
        s.prefs().setInt("bgm_on", 1);
        s.prefs().setString("se_on", "kept");
        const UpdateRun run = s.contentUpdate();
        ASSERT_FALSE(run.finished);
        EXPECT_EQ(dialogText(run), kNetwork);
        EXPECT_EQ(s.prefs().getInt("bgm_on"), 1);
        EXPECT_EQ(s.prefs().getString("se_on"), "kept");
        // These two keys exist because the test set them, and their values are checked above.
        if (bad != "bgm_on" && bad != "se_on") {
            EXPECT_FALSE(s.prefs().hasKey(bad));
        }
        EXPECT_FALSE(s.prefs().hasKey("android")) << "the refused manifest is not recorded";
        EXPECT_FALSE(fs::exists(s.dataDir() / "bundle/android"));
        EXPECT_FALSE(AssetBundleManager::isInitDone());
    }
}

TEST(DownloadFailure, AQueuedFileWithAReservedNameIsRefusedByTheCheckPass) {
    Site site;
    DownloadStage s(site);
    s.prefs().setInt("shakeOn", 1);
    // Taken once and used again after each restart, which relies on the restart keeping the same
    // downloader object.
    DownLoad_manager* d = DownLoad_manager::GetInstance();
    using Type = DownLoad_manager::data_Type;
    // These entries go straight into the queue without passing through a manifest, so the check
    // pass has to refuse them itself. The stem of "..zip" is ".", which names the folder it stands
    // in and not an entry of its own.
    const std::vector<std::pair<std::string, Type>> cases = {
        {d->rootURL_bundle + "shakeOn", Type::bundle},
        {d->rootURL_bundle + "bgm_on", Type::bundle},
        {d->rootURL_bundle + "clientdata", Type::bundle},
        {site.url() + "/Data/shakeOn.zip", Type::zip},
        {site.url() + "/Data/..zip", Type::zip},
    };
    for (const auto& [url, type] : cases) {
        SCOPED_TRACE(url);
        d->AddDownLoad(url, true, type, nullptr, false);
        bool checked = false;
        d->start_checkHash([&] { checked = true; });
        UpdateRun run;
        auto never = [] { return false; };
        // With a condition that never holds, pump() returns false either for a failure dialog or
        // after 50 frames. The second way also records a test failure, so the two cannot be mixed
        // up.
        EXPECT_FALSE(s.pump(never, run, 50));
        EXPECT_FALSE(checked);
        EXPECT_EQ(dialogText(run), kNetwork);
        EXPECT_TRUE(site.server->requests().empty()) << "refused before its hash file is asked for";
        EXPECT_EQ(s.prefs().getInt("shakeOn"), 1);
        // Brings the downloader out of its failed state, with the refused entry gone, before the
        // next name is queued.
        s.restart();
    }
}

TEST(DownloadFailure, APackageThatDoesNotLoadIsRemovedWithItsRecordAndEndsThePass) {
    struct Case {
        const char* name;
        std::string path;
        std::function<Bytes(Site&)> bytes;
        std::string key;
    };
    // Each of these is served with a matching hash file, so it passes the MD5 comparison and fails
    // only when it is loaded.
    const std::vector<Case> cases = {
        {"not a package", "Bundle/Android/bg100", [](Site&) { return bytesOf("these bytes are no package"); }, "bg100"},
        {"a package of another name", "Bundle/Android/bg100", [](Site&) { return texturePackage("se"); }, "bg100"},
        {"a manifest package without a manifest", "Bundle/Android/android",
         [](Site&) { return texturePackage("android"); }, "android"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Site site;
        // Has to be read before the next line replaces the file on the site.
        const Bytes good = site.file(c.path);
        site.put(c.path, c.bytes(site));
        DownloadStage s(site);
        const UpdateRun run = s.contentUpdate();
        ASSERT_FALSE(run.finished);
        EXPECT_EQ(dialogText(run), kNetwork);
        EXPECT_FALSE(fs::exists(s.dataDir() / "bundle" / c.key));
        // A record left behind together with the file would match the served hash, and a later
        // start would take the broken package as up to date.
        EXPECT_FALSE(s.prefs().hasKey(c.key));
        site.put(c.path, good);
        expectRestartCompletes(s, site);
    }
}

TEST(DownloadFailure, ARestartLeavesNothingOfTheFailedPass) {
    Site site;
    DownloadStage s(site);
    // The first fetch of the main pass stops half-way; while it hangs, the next request fails.
    s.onPrompt = [&] { site.server->holdBodies(1); };
    // Makes contentUpdate() return while one body is held, unfinished and without a failure text.
    // The downloader is left in the middle of its pass, and the pump() below carries on from
    // there.
    s.interruptWhen = [&] { return site.server->heldBodies() == 1; };
    UpdateRun run = s.contentUpdate();
    ASSERT_FALSE(run.finished);
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    s.interruptWhen = nullptr;
    s.onPrompt = nullptr;
    // Set only once the first fetch hangs, so the error goes to another request. The main pass
    // runs two workers, and the second one still sends requests while the first one waits.
    site.server->failWithHttpError(1);
    auto never = [] { return false; };
    EXPECT_FALSE(s.pump(never, run, 600));
    ASSERT_EQ(dialogText(run), kNetwork);

    DownLoad_manager& d = s.downloader();
    EXPECT_TRUE(d.isDownLoading);
    s.step(2);
    EXPECT_EQ(s.http().inFlight(), 0u) << "the held request was dropped";
    EXPECT_TRUE(d.workers.empty());
    site.server->releaseBodies();
    expectRestartCompletes(s, site);
}

// A reply cut off half-way (the server gone) leaves the stored package as it
// was and nothing of the new one; the next start fetches it whole.
TEST(DownloadFailure, AFetchCutOffHalfWayKeepsTheStoredFileAndLeavesNoPartOfTheNewOne) {
    Site site;
    DownloadStage s(site);
    ASSERT_TRUE(s.contentUpdate().finished);
    const fs::path stored = s.dataDir() / "bundle/bg100";
    const Bytes old = readBytes(stored);
    const Bytes changed = texturePackage("bg100");
    // With equal bytes the MD5 would match the stored package and nothing would be fetched, so no
    // body would ever be held.
    ASSERT_NE(changed, old);
    site.put("Bundle/Android/bg100", changed);

    // bg100 is the only file that changed since the first update, so the one body held is that
    // package.
    s.onPrompt = [&] { site.server->holdBodies(1); };
    s.interruptWhen = [&] { return site.server->heldBodies() == 1; };
    UpdateRun run = s.contentUpdate();
    ASSERT_FALSE(run.finished);
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    s.interruptWhen = nullptr;
    s.onPrompt = nullptr;
    s.step(3);
    EXPECT_EQ(readBytes(stored), old) << "half of the new file is never where the package is read";

    // The stage took the site's address when it was built, so the server has to come back on the
    // same port for the restarted update to reach it.
    const int port = site.server->port();
    site.server->stop();
    auto never = [] { return false; };
    EXPECT_FALSE(s.pump(never, run, 600));
    ASSERT_EQ(dialogText(run), kNetwork);
    s.step(2);
    // Checked once more after the failure, since giving up on the fetch must not touch the old
    // package either.
    EXPECT_EQ(readBytes(stored), old);
    EXPECT_FALSE(fs::exists(s.dataDir() / "bundle/bg100.tmp"));

    ASSERT_TRUE(site.server->start(port));
    expectRestartCompletes(s, site);
    EXPECT_FALSE(fs::exists(s.dataDir() / "bundle/bg100.tmp"));
}

}  // namespace
