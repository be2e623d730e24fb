/*
 * Exercises the asset bundle store with real package files written into its bundle folder. Most
 * tests follow one path: write a manifest and packages, initialize, queue packages, let the
 * fetcher load them, then take assets or look at the store's tables. The local fetcher loads its
 * queue when told to, while the fake one hands over a package on request, which lets a test look
 * at the store between those steps. The manifest has to be set before normal packages can be
 * queued, so the order matters in nearly every test.
 */
#include "boot/AssetBundleLookup.h"
#include "boot/AssetBundleManager.h"
#include "boot/LocalPackageFetcher.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/AssetPackageWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/image/ImageCodec.h"
#include "shell/CoroutineHub.h"
#include "shell/FileManager.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

using testing_support::Harness;
using testing_support::LogCapture;
using Strings = std::vector<std::string>;

namespace {

// A real PNG in a single colour. The tests look at its size and not its pixels.
std::vector<uint8_t> png(int w, int h) {
    eng::Texture t(w, h);
    t.fill(eng::Color::rgb8(1, 2, 3));
    return eng::encodePng(t);
}

// A fetcher that only records what was queued until a test hands a package over.
class FakeFetcher final : public PackageFetcher {
public:
    // Keeps the callback together with the request, so a test decides when, or whether, the store
    // hears that the package has loaded.
    struct Item {
        std::string name;
        bool prologue;
        OnLoaded onLoaded;
    };
    std::vector<Item> queued;
    int manifestPasses = 0;

    void queuePackage(const std::string& name, bool prologue, OnLoaded onLoaded) override {
        queued.push_back({name, prologue, std::move(onLoaded)});
    }
    void startManifestPass() override { ++manifestPasses; }
    // Lists the names in queue order with repeats kept, which lets a test see exactly what the
    // store asked for.
    Strings names() const {
        Strings out;
        for (const auto& i : queued) out.push_back(i.name);
        return out;
    }
    // Loads the first queued entry of that name from its file and hands it on.
    void deliver(const std::string& name) {
        // With several entries of one name the first is taken and the others stay queued.
        for (auto it = queued.begin(); it != queued.end(); ++it) {
            if (it->name != name) continue;
            // The entry is moved out and erased before its callback runs. A callback that queues
            // another package would change the vector and leave the iterator invalid.
            Item item = std::move(*it);
            queued.erase(it);
            item.onLoaded(AssetBundleManager::LoadPackageFile(name, item.prologue));
            return;
        }
        // Reports the failure but lets the test go on, so later checks may fail as a result of
        // this one.
        ADD_FAILURE() << name << " was not queued";
    }
};

struct StoreTest : ::testing::Test {
    // Declared first, so the engine exists before the other members are made and goes away after
    // them.
    Harness h;
    LogCapture log;
    std::shared_ptr<LocalPackageFetcher> local = std::make_shared<LocalPackageFetcher>();

    // Runs after the harness has made a new engine, so each test installs its fetcher in a store
    // of its own. A test may replace it before it initializes.
    StoreTest() { AssetBundleManager::SetPackageFetcher(local); }

    static AssetBundleManager& store() { return AssetBundleManager::GetInstance(); }

    void write(eng::AssetPackageWriter& w, const std::string& fileName) {
        ASSERT_TRUE(w.writeFile(AssetBundleManager::BundleFolder() / fileName));
    }
    void writeTextures(const std::string& name, const Strings& textures) {
        eng::AssetPackageWriter w(name);
        for (const auto& t : textures) ASSERT_TRUE(w.addTexture(t, png(2, 2)));
        write(w, name);
    }
    // Writes the packages with their direct dependencies as a manifest. The default name is the
    // platform word that the store looks for, as the platform test at the end confirms.
    void writeManifest(const std::vector<std::pair<std::string, Strings>>& packages,
                       const std::string& name = "android") {
        eng::AssetManifest m;
        for (const auto& [p, deps] : packages) ASSERT_TRUE(m.add(p, deps));
        eng::AssetPackageWriter w(name);
        ASSERT_TRUE(w.addManifest(m));
        write(w, name);
    }
    // The file begins like a ZIP archive, so looking at the first bytes alone would not reject it;
    // the failure has to come from reading further. The temporary stream closes the file at the
    // end of the statement.
    void writeGarbage(const std::string& name) {
        std::ofstream(AssetBundleManager::BundleFolder() / name, std::ios::binary) << "PK\x03\x04 but nothing after";
    }
    // The title scene's manifest pass with the local fetcher.
    void initialize() {
        // With the local fetcher the package is loaded inside this call, and the single step after
        // it lets the operation set the manifest. Files must be written before this point.
        auto op = AssetBundleManager::Initialize(false);
        ASSERT_TRUE(op);
        h.step(1);
        ASSERT_TRUE(AssetBundleManager::isInitDone());
        ASSERT_TRUE(op->IsDone());
    }
    // The manifest pass over a good package "bg100" holding the texture "room"
    // and a package file "bgbad" that is not a package.
    void initializeWithGoodAndBrokenPackage() {
        writeManifest({{"bg100", {}}, {"bgbad", {}}});
        writeTextures("bg100", {"room"});
        writeGarbage("bgbad");
        initialize();
    }
};

}  // namespace

// Shows the two halves of initialization: the package named after the platform is registered
// during the call, while the manifest inside it is set one step later.
TEST_F(StoreTest, InitializeLoadsTheManifestPackageAndSetsTheManifest) {
    writeManifest({{"bg100", {"common"}}, {"common", {}}});
    auto op = AssetBundleManager::Initialize(false);
    ASSERT_TRUE(op);
    EXPECT_FALSE(AssetBundleManager::isInitDone()) << "the manifest is set by the operation's step";
    EXPECT_TRUE(store().m_LoadedAssetBundles.count("android"));
    EXPECT_TRUE(log.has("[AssetBundleManager] Loading Asset Bundle Manifest: android", eng::log::Level::Info));
    EXPECT_TRUE(log.has("[AssetBundleManager] Downloading android is done", eng::log::Level::Info));
    h.step(1);
    EXPECT_TRUE(AssetBundleManager::isInitDone());
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->GetAsset<eng::AssetManifest>());
    // The operation holds a manifest, so asking for another type gives nothing instead of a
    // wrongly typed object.
    EXPECT_FALSE(op->GetAsset<eng::Texture>());
    // A finished operation leaves the list, whereas its package stays registered with a count of
    // one.
    EXPECT_TRUE(store().m_InProgressOperations.empty());
    EXPECT_EQ(store().m_AssetBundleManifest->allPackages(), (Strings{"bg100", "common"}));
    EXPECT_EQ(store().m_LoadedAssetBundles.at("android").m_ReferencedCount, 1);
    EXPECT_EQ(store().object().name(), "AssetBundleManager");
    EXPECT_TRUE(store().object().persistent());
}

TEST_F(StoreTest, TheManifestOperationWaitsForItsPackage) {
    auto fake = std::make_shared<FakeFetcher>();
    AssetBundleManager::SetPackageFetcher(fake);
    writeManifest({{"bg100", {}}});
    auto op = AssetBundleManager::Initialize(false);
    EXPECT_EQ(fake->names(), Strings{"android"});
    EXPECT_EQ(fake->manifestPasses, 1);
    // Five steps without a delivery change nothing: the operation stays in the list and is asked
    // again in later frames.
    h.step(5);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FALSE(AssetBundleManager::isInitDone());
    EXPECT_EQ(store().m_InProgressOperations.size(), 1u);

    // A routine waiting on it goes on once the package has come and been stepped.
    auto* hub = CoroutineHub::GetInstance();
    // The flag is written by the routine through a pointer, so it has to live until the routine
    // has finished.
    bool waited = false;
    // The routine is a static function with parameters because these are copied into the
    // coroutine. Captures of a temporary lambda would be gone by the time it resumes.
    struct Waiter {
        static eng::Routine run(std::shared_ptr<AssetBundleLoadOperation> op, bool* flag) {
            co_await AssetBundleLoadOperation::Run(op);
            *flag = true;
        }
    };
    hub->startRoutine(Waiter::run(op, &waited));
    h.step(2);
    EXPECT_FALSE(waited);
    fake->deliver("android");
    h.step(2);
    EXPECT_TRUE(AssetBundleManager::isInitDone());
    EXPECT_TRUE(waited);
}

// The damaged file is reported under its package name, and the operation counts as done although
// no manifest was set. Code that needs the manifest must therefore ask isInitDone() and not rely
// on IsDone().
TEST_F(StoreTest, ADamagedManifestPackageLeavesTheStoreWithoutAManifest) {
    writeGarbage("android");
    auto op = AssetBundleManager::Initialize(false);
    h.step(3);
    EXPECT_FALSE(AssetBundleManager::isInitDone());
    EXPECT_EQ(store().m_DownloadingErrors.at("android"), "android is not a valid asset bundle.");
    EXPECT_TRUE(op->IsDone()) << "done at once, so the title keeps asking";
    EXPECT_TRUE(log.has("android is not a valid asset bundle.", eng::log::Level::Error));
    // The failed operation is still listed here, unlike a successful one, which is removed.
    EXPECT_EQ(store().m_InProgressOperations.size(), 1u);
}

// Dependencies are followed through several levels: chara brings bg100, which in turn brings
// common. The three packages thus give bg100, common, then chara, bg100, common, then common, six
// entries in all. The store does not filter repeats; that is left to the fetcher.
TEST_F(StoreTest, AddAllQueuesEveryPackageFollowedByItsDependencies) {
    auto fake = std::make_shared<FakeFetcher>();
    AssetBundleManager::SetPackageFetcher(fake);
    writeManifest({{"bg100", {"common"}}, {"chara", {"bg100"}}, {"common", {}}});
    AssetBundleManager::Initialize(false);
    // Takes the manifest entry out of the queue, so the names compared below belong to the
    // packages alone.
    fake->deliver("android");
    h.step(1);
    ASSERT_TRUE(AssetBundleManager::isInitDone());
    AssetBundleManager::add_AllAssetBundle(false);
    EXPECT_EQ(fake->names(), (Strings{"bg100", "common", "chara", "bg100", "common", "common"}));
    for (const auto& item : fake->queued) EXPECT_FALSE(item.prologue);
}

// The counterpart with the local fetcher, which drops repeats. The requests are bg100, common as
// its dependency, and common again; the third is dropped, so common is logged as a dependency and
// each package ends with a count of one.
TEST_F(StoreTest, EveryPackageOfTheManifestIsRegisteredOnceUnderItsName) {
    writeManifest({{"bg100", {"common"}}, {"common", {}}});
    writeTextures("bg100", {"room"});
    writeTextures("common", {"frame"});
    initialize();
    AssetBundleManager::add_AllAssetBundle(false);
    EXPECT_TRUE(store().m_LoadedAssetBundles.count("bg100") == 0) << "nothing loads before the pass";
    local->loadQueued();
    EXPECT_EQ(log.count("[AssetBundleManager] BundleDownloading: bg100 is done"), 1);
    EXPECT_EQ(log.count("[AssetBundleManager] DependencyDownloading: common is done"), 1);
    EXPECT_EQ(log.count("[AssetBundleManager] BundleDownloading: common is done"), 0)
        << "a package already queued keeps its first entry";
    EXPECT_EQ(store().m_LoadedAssetBundles.at("bg100").m_ReferencedCount, 1);
    EXPECT_EQ(store().m_LoadedAssetBundles.at("common").m_ReferencedCount, 1);
    EXPECT_TRUE(AssetBundleManager::GetAsset<eng::Texture>("bg100", "room"));
    EXPECT_TRUE(AssetBundleManager::GetAsset<eng::Texture>("common", "frame"));
}

TEST_F(StoreTest, GetAssetGivesNothingForEveryUnusableCase) {
    initializeWithGoodAndBrokenPackage();
    AssetBundleManager::add_AllAssetBundle(false);
    local->loadQueued();

    // The good request comes first as a control: the rows below differ from it in one respect
    // each, so an empty answer there has a known cause.
    EXPECT_TRUE(AssetBundleManager::GetAsset<eng::Texture>("bg100", "room"));
    struct Case {
        const char* name;
        // Each row carries a function because the asset type is a template argument and cannot be
        // stored as a value in the table.
        std::function<bool()> found;
    };
    const std::vector<Case> cases = {
        {"empty asset name", [] { return bool(AssetBundleManager::GetAsset<eng::Texture>("bg100", "")); }},
        {"package not registered", [] { return bool(AssetBundleManager::GetAsset<eng::Texture>("bg200", "room")); }},
        {"asset missing", [] { return bool(AssetBundleManager::GetAsset<eng::Texture>("bg100", "hall")); }},
        {"a picture asked for as a sound", [] { return bool(AssetBundleManager::GetAsset<eng::AudioClip>("bg100", "room")); }},
        {"package whose load failed", [] { return bool(AssetBundleManager::GetAsset<eng::Texture>("bgbad", "room")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.found());
    }
    EXPECT_TRUE(store().m_LoadedAssetBundles.count("bgbad")) << "registered all the same, with an error record";
    std::string error;
    // A failed package gives a null pointer and its reason through the second argument, even
    // though it has an entry in the table.
    EXPECT_EQ(AssetBundleManager::GetLoadedAssetBundle("bgbad", error), nullptr);
    EXPECT_EQ(error, "bgbad is not a valid asset bundle.");
    EXPECT_TRUE(log.contains("[AssetBundleManager] ")) << "the load failure is logged";
}

// Follows the count of one package: the first load makes it 1, the second makes it 2 without a new
// fetch, the first unload brings it back to 1 and the second removes the entry.
TEST_F(StoreTest, LoadRequestsCountAndUnloadsReleaseInTurn) {
    writeManifest({{"bg100", {}}});
    writeTextures("bg100", {"room"});
    initialize();
    AssetBundleManager::LoadAssetBundle("bg100");
    EXPECT_EQ(local->queuedCount(), 1u);
    local->loadQueued();
    EXPECT_EQ(store().m_LoadedAssetBundles.at("bg100").m_ReferencedCount, 1);
    AssetBundleManager::LoadAssetBundle("bg100");
    EXPECT_EQ(local->queuedCount(), 0u) << "a registered package is not fetched again";
    EXPECT_EQ(store().m_LoadedAssetBundles.at("bg100").m_ReferencedCount, 2);

    // Taking an asset does not raise the count, which is why two unloads are still enough to
    // remove the package below.
    auto taken = AssetBundleManager::GetAsset<eng::Texture>("bg100", "room");
    AssetBundleManager::UnloadAssetBundle("bg100");
    // One request is still outstanding at this point, so the package must go on serving assets.
    EXPECT_TRUE(AssetBundleManager::GetAsset<eng::Texture>("bg100", "room"));
    AssetBundleManager::UnloadAssetBundle("bg100");
    EXPECT_FALSE(store().m_LoadedAssetBundles.count("bg100"));
    EXPECT_FALSE(AssetBundleManager::GetAsset<eng::Texture>("bg100", "room"));
    EXPECT_TRUE(log.has("[AssetBundleManager] bg100 has been unloaded successfully", eng::log::Level::Info));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->width, 2) << "an asset taken before the unload stays valid";
}

// The manifest lists direct dependencies, but the store records the full chain: bg101 names
// common, common names base, and the record for bg101 holds both. That record is what a later
// unload works through.
TEST_F(StoreTest, DependenciesAreLoadedRecordedAndReleasedWithThePackage) {
    writeManifest({{"bg101", {"common"}}, {"common", {"base"}}, {"base", {}}});
    writeTextures("bg101", {"room"});
    writeTextures("common", {"frame"});
    writeTextures("base", {"dot"});
    initialize();
    AssetBundleManager::LoadAssetBundle("bg101");
    EXPECT_EQ(store().m_Dependencies.at("bg101"), (Strings{"common", "base"}));
    local->loadQueued();
    EXPECT_TRUE(AssetBundleManager::GetAsset<eng::Texture>("bg101", "room"));

    // A package whose dependency is gone is not usable.
    AssetBundleManager::UnloadAssetBundleInternal("base");
    // The package itself is still registered; the check covers its recorded dependencies too, and
    // base sits at the far end of the chain.
    EXPECT_FALSE(AssetBundleManager::GetAsset<eng::Texture>("bg101", "room"));
    // Loading base by its own name is enough to make bg101 usable again, as its dependency record
    // was kept.
    AssetBundleManager::LoadAssetBundle("base");
    local->loadQueued();
    EXPECT_TRUE(AssetBundleManager::GetAsset<eng::Texture>("bg101", "room"));

    // One unload of the package releases the whole chain and erases its dependency record. Each
    // count was one, so all three entries disappear.
    AssetBundleManager::UnloadAssetBundle("bg101");
    EXPECT_FALSE(store().m_LoadedAssetBundles.count("bg101"));
    EXPECT_FALSE(store().m_LoadedAssetBundles.count("common"));
    EXPECT_FALSE(store().m_LoadedAssetBundles.count("base"));
    EXPECT_FALSE(store().m_Dependencies.count("bg101"));
}

// The package file exists, so the missing manifest is the reason that nothing is queued. A single
// request logs an error, and asking for all packages queues nothing either, having no list to go
// through.
TEST_F(StoreTest, NormalPackagesNeedTheManifestFirst) {
    writeTextures("bg100", {"room"});
    AssetBundleManager::LoadAssetBundle("bg100");
    EXPECT_TRUE(log.has("[AssetBundleManager] Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()",
                        eng::log::Level::Error));
    EXPECT_EQ(local->queuedCount(), 0u);
    AssetBundleManager::add_AllAssetBundle(false);
    EXPECT_EQ(local->queuedCount(), 0u);
}

// Emptying the table also drops the entry of the platform's package, but the manifest taken from
// it is held separately and stays set. No new initialization is needed before packages are queued
// again.
TEST_F(StoreTest, UnloadAllEmptiesTheTableButKeepsTheManifestAndErrors) {
    initializeWithGoodAndBrokenPackage();
    AssetBundleManager::add_AllAssetBundle(false);
    local->loadQueued();
    AssetBundleManager::UnloadAllAssetBundle();
    EXPECT_TRUE(store().m_LoadedAssetBundles.empty());
    EXPECT_TRUE(AssetBundleManager::isInitDone());
    // The old error stays on record until a later load of that package succeeds, as the next test
    // shows.
    EXPECT_EQ(store().m_DownloadingErrors.count("bgbad"), 1u);
}

TEST_F(StoreTest, APackageThatLoadsAfterAFailureIsUsableAgain) {
    writeManifest({{"bg100", {}}});
    writeGarbage("bg100");
    initialize();
    AssetBundleManager::add_AllAssetBundle(false);
    local->loadQueued();
    // Confirms the failed state first, so the success below is due to the new file.
    ASSERT_FALSE(AssetBundleManager::GetAsset<eng::Texture>("bg100", "room"));

    // The title scene's restart: everything unloaded, the file fetched again, the packages loaded anew.
    AssetBundleManager::UnloadAllAssetBundle();
    // Overwrites the damaged file under the same name, so the same queue request now finds a good
    // package.
    writeTextures("bg100", {"room"});
    AssetBundleManager::add_AllAssetBundle(false);
    local->loadQueued();
    EXPECT_TRUE(AssetBundleManager::GetAsset<eng::Texture>("bg100", "room"));
    // A successful load has to clear the earlier error, or the package would be registered and
    // still be refused.
    EXPECT_FALSE(store().m_DownloadingErrors.count("bg100"));
}

TEST_F(StoreTest, PackageFilesAreCheckedBeforeUse) {
    writeTextures("bg100", {"room"});
    // The copy keeps the name bg100 inside while its file is called bg200, which makes a sound
    // package in the wrong place.
    std::filesystem::copy_file(AssetBundleManager::BundleFolder() / "bg100", AssetBundleManager::BundleFolder() / "bg200");
    struct Case {
        const char* name;
        const char* logPart;
    };
    // The first two rows fail on what the file is, the last two on the name itself: an empty one,
    // or one that leads out of the bundle folder, is refused.
    const Case cases[] = {
        {"absent", "cannot be read"},
        {"bg200", "holds the package bg100"},
        {"../data", "refused"},
        {"", "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(AssetBundleManager::LoadPackageFile(c.name, false));
        EXPECT_TRUE(log.contains(c.logPart));
    }
    // The original file still loads, so the mismatch above comes from the name and not from the
    // contents.
    EXPECT_TRUE(AssetBundleManager::LoadPackageFile("bg100", false));
}

// The active variants are tried in order: with sd before hd, chara becomes chara.sd. A name that
// already has a variant is changed to the active one, so chara.sd becomes chara.hd. If no active
// variant fits, the first one in the manifest is used with a warning, as for ui, while names
// without variants come back unchanged and without one.
TEST_F(StoreTest, VariantNamesFollowTheActiveVariants) {
    writeManifest({{"chara.hd", {}}, {"chara.sd", {}}, {"ui.sd", {}}, {"bg", {}}});
    initialize();
    struct Case {
        Strings active;
        const char* name;
        const char* remapped;
        bool warns;
    };
    const Case cases[] = {
        {{"sd", "hd"}, "chara", "chara.sd", false},
        {{"hd"}, "chara.sd", "chara.hd", false},
        {{}, "chara", "chara.hd", true},
        {{"hd"}, "ui", "ui.sd", true},
        {{"hd"}, "bg", "bg", false},
        {{"hd"}, "nothing", "nothing", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one log, so it is emptied before each; otherwise a warning from one row
        // would be counted for the next.
        log.lines.clear();
        store().m_ActiveVariants = c.active;
        EXPECT_EQ(AssetBundleManager::RemapVariantName(c.name), c.remapped);
        EXPECT_EQ(log.contains("Ambigious asset bundle variant chosen"), c.warns);
    }
}

// In this mode information and warnings are both dropped, while an error still gets through with
// the store's prefix in front of it.
TEST_F(StoreTest, LogModeJustErrorsKeepsInformationQuiet) {
    store().m_LogMode = AssetBundleManager::LogMode::JustErrors;
    AssetBundleManager::Log(AssetBundleManager::LogType::Info, "info");
    AssetBundleManager::Log(AssetBundleManager::LogType::Warning, "warning");
    AssetBundleManager::Log(AssetBundleManager::LogType::Error, "error");
    EXPECT_FALSE(log.contains("info"));
    EXPECT_FALSE(log.contains("warning"));
    EXPECT_TRUE(log.has("[AssetBundleManager] error", eng::log::Level::Error));
}

// The prologue takes another path: the manifest comes from the resources folder under the name
// "ios", and it is set before the call returns. There is no operation to wait for, hence the null
// result and the absence of a step.
TEST_F(StoreTest, ThePrologueModeReadsTheShippedManifestAtOnce) {
    const auto res = h.dir() / "res";
    FileManager::SetResourcesRoot(res);
    eng::AssetManifest m;
    ASSERT_TRUE(m.add("prologue"));
    eng::AssetPackageWriter w("ios");
    ASSERT_TRUE(w.addManifest(m));
    ASSERT_TRUE(w.writeFile(res / "bundle" / "ios"));
    EXPECT_EQ(AssetBundleManager::Initialize(true), nullptr);
    EXPECT_TRUE(AssetBundleManager::isInitDone());
    EXPECT_EQ(store().m_LoadedAssetBundles.at("ios").m_ReferencedCount, 1);

    // Installed after initialization, so its queue holds nothing but the package requests. The
    // prologue flag has to travel with them, as the package is loaded according to it.
    auto fake = std::make_shared<FakeFetcher>();
    AssetBundleManager::SetPackageFetcher(fake);
    AssetBundleManager::add_AllAssetBundle(true);
    ASSERT_EQ(fake->queued.size(), 1u);
    EXPECT_TRUE(fake->queued[0].prologue);
}

TEST_F(StoreTest, PrepareAllRequestsFailedPackagesAgainUntilNoneFails) {
    initializeWithGoodAndBrokenPackage();
    struct Runner {
        static eng::Routine run(bool* done) {
            co_await AssetBundleManager::PrepareAllAssetBundle();
            *done = true;
        }
    };
    // Must outlive the routine, which writes to it through a pointer when it ends.
    bool done = false;
    CoroutineHub::GetInstance()->startRoutine(Runner::run(&done));
    // The routine has already run up to its first wait, so the total is known without a step: the
    // two packages of the manifest.
    EXPECT_EQ(store().DownloadingMax, 2);
    local->loadQueued();
    ASSERT_EQ(store().m_DownloadingErrors.count("bgbad"), 1u);
    // This step logs the failure as a warning and empties the error table. The next one finds no
    // error and ends the routine; the queue is not loaded again in between.
    h.step(1);
    EXPECT_TRUE(log.has("[AssetBundleManager] bgbad is not a valid asset bundle.", eng::log::Level::Warning));
    EXPECT_TRUE(store().m_DownloadingErrors.empty());
    h.step(1);
    EXPECT_TRUE(done);
}

TEST_F(StoreTest, AssetAccessReadsThroughTheStore) {
    writeManifest({{"advsprite100", {}}, {"bgm", {}}});
    writeTextures("advsprite100", {"a01"});
    writeTextures("bgm", {"cover"});
    initialize();
    AssetBundleManager::add_AllAssetBundle(false);
    local->loadQueued();
    // From here on the file access asks the store for its assets; until a lookup is set it has no
    // connection to these packages.
    FileManager::SetAssetLookup(std::make_shared<AssetBundleLookup>());
    auto sprite = FileManager::LoadADVSprite("chara/a01.png", "101");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture->width, 2);
    EXPECT_FALSE(FileManager::LoadBGM("cover")) << "a picture is no music";
    // The manifest holds no background package for 100, and the picture a01 in another package
    // must not be found in its place.
    EXPECT_FALSE(FileManager::LoadBGImage("a01", "100"));
}

TEST(AssetBundleManager, PlatformNames) {
    using P = AssetBundleManager::Platform;
    // A platform without a word of its own gives nullopt and not an empty name.
    const std::pair<P, std::optional<std::string>> cases[] = {
        {P::Android, "android"},  {P::IPhonePlayer, "ios"}, {P::WebGLPlayer, "webgl"},
        {P::WindowsPlayer, "windows"}, {P::OSXPlayer, "osx"}, {P::Other, std::nullopt},
    };
    for (const auto& [platform, word] : cases) EXPECT_EQ(AssetBundleManager::GetPlatformForAssetBundles(platform), word);
    // The tests run as Android, which is why the manifest package in this fixture is called
    // "android" by default.
    EXPECT_EQ(AssetBundleManager::GetPlatformName(), "android");
}

TEST(AssetBundleManager, ANewEngineHasAnEmptyStore) {
    {
        // The inner block ends the first engine before the second is made. The entry put into the
        // table must be gone with it, so state cannot leak from one test into the next.
        Harness h;
        AssetBundleManager::GetInstance().m_LoadedAssetBundles["x"] = {};
    }
    Harness h;
    EXPECT_TRUE(AssetBundleManager::GetInstance().m_LoadedAssetBundles.empty());
    EXPECT_FALSE(AssetBundleManager::isInitDone());
}
