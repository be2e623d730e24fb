#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/DownloadImgManager.h"
#include "engine/core/Object.h"
#include "engine/image/ImageCodec.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "tools/standin/ContentServer.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The size survives the PNG round trip, so a picture made 8 wide comes back as a texture of width
// 8, which is what the tests compare.
Bytes picture(int w, int h, eng::Color c) {
    eng::Texture t(w, h);
    t.fill(c);
    return eng::encodePng(t);
}

// Parent folders are created first because an ofstream does not make them. An existing file is
// truncated, so writing under a name already served replaces that picture, and the temporary
// stream closes before the function returns.
void writeBytes(const fs::path& p, const Bytes& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened reads as empty instead of failing, so an equality check says
// something only when one side is known to have content.
Bytes readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The content stand-in serving a few pictures under /Banner/, each a
// different size so a test can tell them apart by the texture alone.
struct PictureSite {
    testing_support::TempDir dir;
    // Computed from dir, so dir has to stay declared above it.
    fs::path root = dir.path() / "site";
    std::unique_ptr<standin::ContentServer> server;

    PictureSite() {
        put("red.png", picture(8, 4, {1, 0, 0, 1}));
        put("green.png", picture(6, 6, {0, 1, 0, 1}));
        put("blue.png", picture(4, 8, {0, 0, 1, 1}));
        server = std::make_unique<standin::ContentServer>(root);
        // EXPECT and not ASSERT, since the ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(server->start());
    }
    ~PictureSite() { server->stop(); }

    void put(const std::string& name, const Bytes& bytes) { writeBytes(root / "Banner" / name, bytes); }
    std::string url(const std::string& name) const { return server->baseUrl() + "/Banner/" + name; }
    // Requests that reached the server since the last call.
    size_t takeRequests() {
        // The count is copied before the list is cleared, so each call measures just the step
        // since the previous one.
        const size_t n = server->requests().size();
        server->clearRequests();
        return n;
    }
};

// A fresh engine, on the device folder given (one of its own when none),
// whose frames wait briefly for the sockets of the requests in flight, so
// the stand-in's answers arrive within a few frames.
struct ImageStage {
    testing_support::TempDir ownFolder;
    // Declared after ownFolder, so the engine is destroyed while its data folder still exists.
    std::unique_ptr<eng::Engine> engine;
    PictureSite& site;
    // Built before the constructor body creates the engine, so messages from the engine's own
    // start are captured too.
    testing_support::LogCapture log;

    // The pointer is read only during construction. Giving two stages in turn the same folder
    // plays a restart on one device.
    explicit ImageStage(PictureSite& s, const fs::path* deviceFolder = nullptr) : site(s) {
        eng::EngineConfig cfg;
        cfg.dataDir = deviceFolder ? *deviceFolder : ownFolder.path();
        cfg.wallClock = std::make_unique<eng::ManualWallClock>();
        engine = std::make_unique<eng::Engine>(std::move(cfg));
    }

    DownloadImgManager& images() { return *DownloadImgManager::GetInstance(); }
    eng::HttpClient& http() { return engine->service<eng::HttpClient>(); }
    void frame() {
        // Without a request in flight there is no wait, so idle frames run at full speed. Engine
        // time advances by 1/60 second either way.
        if (http().inFlight() > 0) http().waitForActivity(20);
        engine->step(1.0 / 60);
    }
    // The condition is tested before each frame, so one that already holds costs no frame, and
    // once more after the last. The default 600 frames are ten seconds of engine time.
    bool pump(const std::function<bool()>& cond, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            frame();
        }
        return cond();
    }
    // Every request settled: nothing pending, nothing in flight.
    void settle(eng::RawImage* element) {
        // Both halves are needed: an element stops counting as downloading once its newest request
        // is done, while an older one may still be in flight. With a reply held back by the server
        // this would use up its frames and fail.
        EXPECT_TRUE(pump([&] { return !images().IsDownloading(element) && http().inFlight() == 0; }));
        // A few more frames, so that a late change to the element would show up before the test
        // looks at it.
        for (int i = 0; i < 3; ++i) frame();
    }
    eng::RawImage* element(const char* name = "banner") {
        eng::Object* o = eng::Object::create(name);
        o->addComponent<eng::RectTransform>();
        return o->addComponent<eng::RawImage>();
    }
    eng::Image* loadingMark() {
        eng::Object* o = eng::Object::create("loading");
        o->addComponent<eng::RectTransform>();
        // Starts hidden, so a test that finds it active knows DownloadImg switched it on.
        o->setActive(false);
        return o->addComponent<eng::Image>();
    }
    // The name is derived from the address, so the string has to be exactly the one passed to
    // DownloadImg.
    fs::path cacheFile(const std::string& url) { return fs::path(images().GetBannerPath()) / DownloadImgManager::CacheFileName(url); }
};

// Zero stands for no element or no texture; the pictures used here are at least 2 wide.
int widthOf(const eng::RawImage* e) { return e && e->texture ? e->texture->width : 0; }

}  // namespace

// Stored pictures are found again by these names, so a change in the hash would leave files
// already on a device unreachable.
TEST(ImageCache, FileNamesAreTheSignedHashOfTheAddress) {
    struct Case {
        const char* url;
        const char* name;
    };
    // The values lie on both sides of zero within the signed 32-bit range, so a file name may
    // begin with a minus sign.
    const Case cases[] = {
        {"", "371857150"},
        {"a", "372029373"},
        {"ab", "1093630535"},
        {"abc", "1099313834"},
        {"http://127.0.0.1/Banner/banner_01.png", "-1654039668"},
        {"https://cdn.example.tw/banner/event_0101.jpg", "-760727281"},
        {"https://例子.tw/圖片.png", "471961324"},
        {"x\xF0\x9F\x98\x80y", "-1406610622"},  // a character outside the BMP counts as two units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(DownloadImgManager::CacheFileName(c.url), c.name);
    }
}

TEST(ImageCache, TheFolderIsBannerUnderThePersistentFolder) {
    testing_support::Harness h;
    DownloadImgManager& m = *DownloadImgManager::GetInstance();
    // The trailing slash is part of the path, so a file name can be appended directly.
    EXPECT_EQ(m.GetBannerPath(), h.engine().dataDir().string() + "/data/banner/");
    EXPECT_EQ(m.bannerFileUrl, "file://" + h.engine().dataDir().string() + "/data/banner/");
    EXPECT_TRUE(m.object().persistent());
}

TEST(ImageCache, ADownloadShowsThePictureAndIsKeptInMemoryAndOnDisk) {
    PictureSite site;
    ImageStage s(site);
    eng::RawImage* e = s.element();
    e->object().setActive(false);
    eng::Image* loading = s.loadingMark();
    const std::string url = site.url("red.png");
    s.images().DownloadImg(url, e, loading, true);
    // No frame has run since the call, so showing the element, switching on the mark and
    // registering the download must happen inside DownloadImg itself.
    EXPECT_TRUE(e->object().activeSelf()) << "a hidden element is shown";
    EXPECT_TRUE(loading->object().activeSelf());
    EXPECT_TRUE(s.images().IsDownloading(e));
    s.settle(e);
    EXPECT_EQ(widthOf(e), 8);
    EXPECT_FALSE(loading->object().activeSelf());
    EXPECT_EQ(s.images().GetBannerList().count(url), 1u);
    // Equal byte for byte, so the file holds the server's reply and not a texture encoded again.
    EXPECT_EQ(readBytes(s.cacheFile(url)), readBytes(site.root / "Banner/red.png")) << "the bytes as downloaded";
    EXPECT_EQ(site.takeRequests(), 1u);

    // From memory: neither the network nor the file again.
    eng::RawImage* other = s.element("other");
    // With the file gone and the request count at zero, memory is the only place left for the
    // second picture to come from.
    fs::remove(s.cacheFile(url));
    s.images().DownloadImg(url, other, nullptr, true);
    s.settle(other);
    EXPECT_EQ(other->texture, e->texture);
    EXPECT_EQ(site.takeRequests(), 0u);
}

TEST(ImageCache, AStoredPictureIsReadFromItsFileAfterARestart) {
    PictureSite site;
    testing_support::TempDir device;
    const std::string url = site.url("green.png");
    // Each run is a new start of the application on the same device.
    auto run = [&](const std::function<void(ImageStage&, eng::RawImage*)>& check) {
        // A new engine starts with an empty memory list, so the folder is the only thing carried
        // from one run to the next.
        ImageStage s(site, &device.path());
        eng::RawImage* e = s.element();
        s.images().DownloadImg(url, e, nullptr, true);
        s.settle(e);
        check(s, e);
    };
    run([&](ImageStage&, eng::RawImage* e) { EXPECT_EQ(widthOf(e), 6); });
    EXPECT_EQ(site.takeRequests(), 1u);
    // The server now offers a picture 2 wide while the device holds one 6 wide. A stored picture
    // is not compared with the server, so new content under the same address does not reach a
    // device that already has the old.
    site.put("green.png", picture(2, 2, {0, 1, 0, 1}));
    run([&](ImageStage&, eng::RawImage* e) { EXPECT_EQ(widthOf(e), 6) << "the stored file, not the changed picture"; });
    EXPECT_EQ(site.takeRequests(), 0u);
}

TEST(ImageCache, TheNewestRequestForAnElementWinsWhenTheOlderFinishesLast) {
    PictureSite site;
    ImageStage s(site);
    eng::RawImage* e = s.element();
    eng::Image* loading = s.loadingMark();
    site.server->holdBodies(1);
    s.images().DownloadImg(site.url("red.png"), e, loading, true);
    // Red must have taken the single hold before blue is requested; otherwise blue could be the
    // one held back.
    ASSERT_TRUE(s.pump([&] { return site.server->heldBodies() == 1; }));
    s.images().DownloadImg(site.url("blue.png"), e, loading, true);
    ASSERT_TRUE(s.pump([&] { return widthOf(e) == 4; })) << "the newer picture shows";
    // Red is still in flight here: the answer concerns the element's newest request, not whatever
    // was started for it earlier.
    EXPECT_FALSE(s.images().IsDownloading(e));

    site.server->releaseBodies();
    // Waits on the memory list because red's arrival leaves no trace on the element.
    ASSERT_TRUE(s.pump([&] { return s.images().GetBannerList().count(site.url("red.png")) == 1; }));
    for (int i = 0; i < 3; ++i) s.frame();
    EXPECT_EQ(widthOf(e), 4) << "the older one, finishing last, changes nothing on the element";
    EXPECT_FALSE(loading->object().activeSelf());
    EXPECT_TRUE(fs::exists(s.cacheFile(site.url("red.png")))) << "but it still fills both caches";
}

// The second call comes while the first is unfinished and must not be dropped. The number of
// requests is not checked, so sharing one download or making two both pass.
TEST(ImageCache, OneAddressForTwoElementsAtOnceShowsInBoth) {
    PictureSite site;
    ImageStage s(site);
    eng::RawImage* a = s.element("a");
    eng::RawImage* b = s.element("b");
    const std::string url = site.url("blue.png");
    s.images().DownloadImg(url, a, nullptr, true);
    s.images().DownloadImg(url, b, nullptr, true);
    s.settle(a);
    s.settle(b);
    EXPECT_EQ(widthOf(a), 4);
    EXPECT_EQ(widthOf(b), 4);
    EXPECT_TRUE(fs::exists(s.cacheFile(url)));
}

TEST(ImageCache, AnEmptyAddressOrNoElementDoesNothing) {
    PictureSite site;
    ImageStage s(site);
    eng::RawImage* e = s.element();
    e->object().setActive(false);
    s.images().DownloadImg("", e, nullptr, true);
    s.images().DownloadImg(site.url("red.png"), nullptr, nullptr, true);
    // A wrongly started request gets these frames to reach the server, which the zero count below
    // would then reveal.
    for (int i = 0; i < 5; ++i) s.frame();
    EXPECT_FALSE(e->object().activeSelf());
    EXPECT_FALSE(e->texture);
    EXPECT_FALSE(s.images().IsDownloading(e));
    EXPECT_EQ(site.takeRequests(), 0u);
}

// Red is loaded first so the element has a picture, 8 wide, to keep. The fault then hits the
// second address, is removed, and the same address is asked for again.
TEST(ImageCache, AFailedDownloadKeepsThePreviousPictureWritesNothingAndIsTriedAgain) {
    struct Case {
        const char* name;
        std::function<void(PictureSite&)> fault;
        const char* file;
    };
    const Case cases[] = {
        {"missing on the server", [](PictureSite&) {}, "nowhere.png"},
        {"server trouble", [](PictureSite& p) { p.server->failWithHttpError(1); }, "green.png"},
        {"an empty reply", [](PictureSite& p) { p.server->sendEmptyBodies(1); }, "green.png"},
        {"bytes that are no picture", [](PictureSite& p) { p.put("green.png", Bytes{'n', 'o', 'p', 'e'}); }, "green.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureSite site;
        ImageStage s(site);
        eng::RawImage* e = s.element();
        eng::Image* loading = s.loadingMark();
        s.images().DownloadImg(site.url("red.png"), e, nullptr, true);
        s.settle(e);
        ASSERT_EQ(widthOf(e), 8);

        // Saved because the last case overwrites the served file; it is put back before the retry.
        const Bytes good = readBytes(site.root / "Banner/green.png");
        c.fault(site);
        const std::string url = site.url(c.file);
        s.images().DownloadImg(url, e, loading, true);
        s.settle(e);
        EXPECT_EQ(widthOf(e), 8) << "the element keeps what it showed";
        EXPECT_FALSE(loading->object().activeSelf());
        EXPECT_FALSE(fs::exists(s.cacheFile(url)));
        EXPECT_TRUE(s.log.has("download failed: http://127.0.0.1", eng::log::Level::Warning));

        site.put("nowhere.png", picture(3, 3, {1, 1, 0, 1}));
        site.put("green.png", good);
        // Throws away the count of the earlier downloads, so the 1 expected below is the retry
        // alone.
        site.takeRequests();
        s.images().DownloadImg(url, e, nullptr, true);
        s.settle(e);
        EXPECT_EQ(site.takeRequests(), 1u) << "the next request downloads again";
        // The retry shows width 3 for nowhere.png and 6 for green.png.
        EXPECT_NE(widthOf(e), 8);
    }
}

// Two addresses whose file names are the same: the one stored first must
// not be shown for the other.
TEST(ImageCache, AStoredFileOfAnotherAddressUnderTheSameNameIsNotShown) {
    PictureSite site;
    ImageStage s(site);
    const std::string url = site.url("blue.png");
    const fs::path file = s.cacheFile(url);
    writeBytes(file, picture(9, 9, {1, 1, 1, 1}));
    // The address a picture belongs to is kept in a second file beside it. Here that file says
    // "other", so the stored picture, 9 wide, must be passed over for the served one, 4 wide.
    writeBytes(file.string() + DownloadImgManager::kAddressSuffix, Bytes{'o', 't', 'h', 'e', 'r'});
    eng::RawImage* e = s.element();
    s.images().DownloadImg(url, e, nullptr, true);
    s.settle(e);
    EXPECT_EQ(widthOf(e), 4);
    EXPECT_EQ(site.takeRequests(), 1u);
    EXPECT_EQ(readBytes(file), readBytes(site.root / "Banner/blue.png")) << "the file now holds this address's picture";
}

TEST(ImageCache, AStoredFileThatDoesNotDecodeIsFetchedAgain) {
    PictureSite site;
    ImageStage s(site);
    const std::string url = site.url("blue.png");
    const fs::path file = s.cacheFile(url);
    writeBytes(file, Bytes{'b', 'a', 'd'});
    // The matching address lets the file pass that check, leaving the failed decoding as the
    // reason to download again.
    writeBytes(file.string() + DownloadImgManager::kAddressSuffix, Bytes(url.begin(), url.end()));
    eng::RawImage* e = s.element();
    s.images().DownloadImg(url, e, nullptr, true);
    s.settle(e);
    EXPECT_EQ(widthOf(e), 4);
    EXPECT_EQ(site.takeRequests(), 1u);
}

TEST(ImageCache, AnElementGoneBeforeItsPictureArrivesIsLeftAlone) {
    PictureSite site;
    ImageStage s(site);
    eng::RawImage* e = s.element();
    eng::Image* loading = s.loadingMark();
    s.images().DownloadImg(site.url("red.png"), e, loading, true);
    // Both objects go before a single frame has run, so the request finishes with its targets
    // gone. The two pointers must not be used after this, which is why the wait below watches the
    // memory list instead of calling settle.
    e->object().destroy();
    loading->object().destroy();
    ASSERT_TRUE(s.pump([&] { return s.images().GetBannerList().size() == 1; }));
    for (int i = 0; i < 3; ++i) s.frame();
    eng::RawImage* next = s.element("next");
    s.images().DownloadImg(site.url("red.png"), next, nullptr, true);
    s.settle(next);
    EXPECT_EQ(widthOf(next), 8);
}
