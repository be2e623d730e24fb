#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/AssetBundleManager.h"
#include "boot/DownLoadPackageFetcher.h"
#include "boot/DownloadRules.h"
#include "boot/DownLoad_manager.h"
#include "boot/downLoad_Page.h"
#include "boot/templates/DownloadTemplates.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/core/Templates.h"
#include "engine/net/HttpClient.h"
#include "server/DeEncode.h"
#include "server/ServerResCache.h"
#include "shell/loading_manager.h"
#include "tests/shell/DialogFixture.h"
#include "tests/support/Harness.h"
#include "tools/contentbuilder/ContentBuilder.h"
#include "tools/standin/ContentServer.h"

namespace download_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Kind = popUP_manager::popUpType;
using standin::ContentRequest;

inline constexpr const char* kPromptStart = "即將下載檔案!";
inline constexpr const char* kArchives[] = {"/Table/clientData.zip", "/Data/video_1.zip", "/Data/video_ads.zip"};

inline fs::path sourceRoot() {
    if (const char* dir = std::getenv("MURKLE_SOURCE_DIR")) return dir;
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// The sample season as the content builder makes it, built once per run.
inline const fs::path& sampleSite() {
    static testing_support::TempDir dir;
    static const fs::path site = [] {
        const fs::path out = dir.path() / "sample";
        const contentbuilder::BuildResult r = contentbuilder::build(sourceRoot() / "content" / "sample", out);
        EXPECT_TRUE(r.ok()) << r.error();
        return out;
    }();
    return site;
}

inline Bytes readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& p, const Bytes& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline std::string md5Of(const Bytes& b) { return DeEncode::GetMd5Hash(std::span<const uint8_t>(b)); }

// Every regular file under root, relative, with its bytes.
inline std::map<std::string, Bytes> filesUnder(const fs::path& root) {
    std::map<std::string, Bytes> out;
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).generic_string()] = readBytes(e.path());
    return out;
}

// A zip archive made entry by entry, names as given (a folder ends in "/").
inline Bytes makeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    testing_support::TempDir dir;
    const fs::path path = dir.path() / "made.zip";
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    EXPECT_TRUE(z);
    if (!z) return {};
    for (const auto& [name, data] : entries) {
        if (!name.empty() && name.back() == '/') {
            EXPECT_GE(zip_dir_add(z, name.substr(0, name.size() - 1).c_str(), ZIP_FL_ENC_UTF_8), 0) << name;
            continue;
        }
        // libzip reads the bytes at close time, so each copy lives until then
        // (and frees it; an empty entry needs none).
        char* copy = nullptr;
        if (!data.empty()) {
            copy = static_cast<char*>(std::malloc(data.size()));
            std::memcpy(copy, data.data(), data.size());
        }
        zip_source_t* src = zip_source_buffer(z, copy, data.size(), copy ? 1 : 0);
        EXPECT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE), 0) << name;
    }
    EXPECT_EQ(zip_close(z), 0);
    return readBytes(path);
}

// A copy of the sample content served on 127.0.0.1 with the fault switches.
struct Site {
    testing_support::TempDir dir;
    fs::path root = dir.path() / "site";
    std::unique_ptr<standin::ContentServer> server;

    Site() {
        fs::copy(sampleSite(), root, fs::copy_options::recursive);
        server = std::make_unique<standin::ContentServer>(root);
        EXPECT_TRUE(server->start());
    }
    ~Site() { server->stop(); }

    std::string url() const { return server->baseUrl(); }
    // Replaces a content file ("Bundle/Android/bg100") and writes its hash file.
    void put(const std::string& rel, const Bytes& bytes) {
        writeBytes(root / rel, bytes);
        writeHash(rel, md5Of(bytes) + "\n" + std::to_string(bytes.size()) + "\n");
    }
    void writeHash(const std::string& rel, const std::string& text) {
        writeBytes(root / standin::ContentServer::hashFilePath(rel), bytesOf(text));
    }
    Bytes file(const std::string& rel) const { return readBytes(root / rel); }
    // The packages of the content, as the manifest lists them.
    std::vector<std::string> packages() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(root / "Bundle/Android")) {
            const std::string name = e.path().filename().string();
            if (name.size() < 5 || name.compare(name.size() - 5, 5, ".hash") != 0)
                if (name != "android") out.push_back(name);
        }
        return out;
    }
    // The paths of the content files served since the last call, hash files left out.
    std::vector<std::string> takeFetches() {
        std::vector<std::string> out;
        for (const ContentRequest& r : server->requests()) {
            const bool hash = r.path.size() > 5 && r.path.compare(r.path.size() - 5, 5, ".hash") == 0;
            if (!hash) out.push_back(r.path);
        }
        server->clearRequests();
        return out;
    }
};

// How one content update went.
struct UpdateRun {
    bool finished = false;  // the main pass reached its end
    std::string failure;    // the failure dialog's text; empty when none showed
    std::vector<std::string> prompts;
};

// A running engine with the dialog service, the title scene and the download
// page, whose content update runs the way the title scene runs it: the
// manifest pass through the package store, then the three archives and every
// package, the check pass, the download page and the main pass with the size
// prompt and two workers.
struct DownloadStage : dialog_test::DialogStage {
    Site& site;
    std::shared_ptr<ResGetClientInfo> info = std::make_shared<ResGetClientInfo>();
    eng::Handle<downLoad_Page> page;
    bool passEnded = false;
    bool pressPrompt = true;
    uint64_t m_pressedShowing = 0;
    // Runs when the size prompt shows, before its OK: the main pass's workers start after it.
    std::function<void()> onPrompt;
    // Ends the update early (unfinished, no failure) once it holds: a kill at that moment.
    std::function<bool()> interruptWhen;

    // `seed` is a data folder left by an earlier start on the same device.
    explicit DownloadStage(Site& s, const fs::path* seed = nullptr) : site(s) {
        if (seed) {
            EXPECT_EQ(engine().findService<eng::Prefs>(), nullptr) << "the preferences were read before the seed";
            fs::copy(*seed, dataDir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        registerDownloadTemplates(engine().service<eng::Templates>());
        info->cdn_url = site.url();
        info->check_clientData_md5 = true;
        ServerResCache::ClientInfo() = info;
        AssetBundleManager::SetPackageFetcher(std::make_shared<DownLoadPackageFetcher>());
    }

    fs::path dataDir() { return engine().dataDir(); }
    eng::HttpClient& http() { return engine().service<eng::HttpClient>(); }
    eng::Prefs& prefs() { return engine().service<eng::Prefs>(); }
    DownLoad_manager& downloader() { return *DownLoad_manager::GetInstance(); }

    // One frame, after waiting (briefly) for the sockets of the requests in flight.
    void frame() {
        if (http().inFlight() > 0) http().waitForActivity(20);
        step();
    }
    bool failureShown() {
        return shown(Kind::small_popUp_super) && text(Kind::small_popUp_super).rfind(kPromptStart, 0) != 0;
    }
    // Steps until cond holds or a failure dialog shows, pressing the size prompt's OK.
    bool pump(const std::function<bool()>& cond, UpdateRun& run, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            if (interruptWhen && interruptWhen()) return false;
            if (shown(Kind::small_popUp_super)) {
                const std::string t = text(Kind::small_popUp_super);
                if (t.rfind(kPromptStart, 0) != 0) {
                    run.failure = t;
                    // The downloader's log says which file and why, for the test's message.
                    for (const auto& line : log.lines)
                        if (line.level != eng::log::Level::Info) run.failure += "\n  log: " + line.text;
                    return false;
                }
                const uint64_t showing = setting(Kind::small_popUp_super).showingCount();
                if (pressPrompt && showing != m_pressedShowing) {
                    m_pressedShowing = showing;
                    run.prompts.push_back(t);
                    if (onPrompt) onPrompt();
                    EXPECT_TRUE(press(Kind::small_popUp_super, "OK"));
                }
            }
            frame();
        }
        ADD_FAILURE() << "the content update did not end";
        return false;
    }

    // The title scene's content update, up to the end of the main pass or a failure.
    UpdateRun contentUpdate() {
        UpdateRun run;
        passEnded = false;
        if (AssetBundleManager::isInitDone()) AssetBundleManager::UnloadAllAssetBundle();
        AssetBundleManager::Initialize(false);
        DownLoad_manager* d = DownLoad_manager::GetInstance();
        auto manifestDone = [d] { return AssetBundleManager::isInitDone() && !d->isDownLoading; };
        if (!pump(manifestDone, run)) return run;

        for (const char* archive : kArchives) {
            const bool compare = std::string(archive) != kArchives[0] || info->check_clientData_md5;
            d->AddDownLoad(info->cdn_url + archive, compare, DownLoad_manager::data_Type::zip, nullptr, false);
        }
        AssetBundleManager::add_AllAssetBundle(false);
        eng::Object* made = engine().service<eng::Templates>().instantiate(downLoad_Page::kTemplate);
        page = made ? made->getComponent<downLoad_Page>() : nullptr;
        EXPECT_TRUE(page.get());
        eng::Handle<downLoad_Page> p = page;
        d->start_checkHash([this, p] {
            if (downLoad_Page* pg = p.get()) pg->startDownload(false, {});
            DownLoad_manager::GetInstance()->start_download([this] { passEnded = true; }, true, 2);
        });
        auto ended = [this] { return passEnded; };
        run.finished = pump(ended, run);
        if (run.finished && page.get()) page->downLoading = false;
        return run;
    }

    // Presses the failure dialog's OK and steps into the restarted title scene.
    void restart() {
        ASSERT_TRUE(failureShown());
        ASSERT_TRUE(press(Kind::small_popUp_super, "OK"));
        DownLoad_manager* d = DownLoad_manager::instance();
        auto inTitle = [this, d] {
            return engine().activeSceneName() == "Title" && d && !d->isDownLoading && !loading_manager::GetInstance()->isLoading;
        };
        UpdateRun run;
        ASSERT_TRUE(pump(inTitle, run, 600));
    }

    // What the data folder holds now, copied out as a later start would find it.
    void keepDataIn(const fs::path& to) {
        fs::copy(dataDir(), to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
};

}  // namespace download_test
