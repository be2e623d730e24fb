/*
 * Queued files go through two passes that must run in order: the check marks each entry as changed
 * or unchanged and counts the work, and the download then lets workers take entries one by one
 * until none are left. Both passes run as routines on the component and share the queue, the
 * counters and the busy flag, so only one may run at a time. A failure in a pass or a worker goes
 * through one function that stops everything and latches a failed state. That state refuses new
 * passes and hands out no entries until a scene load resets it.
 */
#include "boot/DownLoad_manager.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <cctype>
#include <system_error>

#include "boot/AssetBundleManager.h"
#include "boot/DownloadRules.h"
#include "boot/downLoad_worker.h"
#include "engine/assets/AssetManifest.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunLog.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/net/HttpClient.h"
#include "server/DeEncode.h"
#include "server/ServerResCache.h"
#include "shell/FileManager.h"
#include "shell/SceneChange.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRestartScene = "Title";

// The platform name with its first letter in upper case, as the content address uses it: "android"
// becomes "Android". The manifest package keeps the name unchanged, which is what whyUnusable
// compares with.
std::string platformFolder() {
    std::string name = AssetBundleManager::GetPlatformName();
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

}  // namespace

// Only the folders and the content address are copied. The queue, workers, counters and scene
// listener id keep their defaults, so destroying a copy cannot remove the original's listener.
DownLoad_manager::DownLoad_manager(const DownLoad_manager& o)
    : eng::Component(o),
      rootDirectory(o.rootDirectory),
      rootDirectory_bundle(o.rootDirectory_bundle),
      rootDirectory_bundle_prologue(o.rootDirectory_bundle_prologue),
      rootURL_bundle(o.rootURL_bundle) {}

DownLoad_manager* DownLoad_manager::GetInstance() { return eng::singleton<DownLoad_manager>(kObjectName); }

DownLoad_manager* DownLoad_manager::instance() { return eng::existingSingleton<DownLoad_manager>(); }

void DownLoad_manager::awake() {
    const std::string data = engine().dataDir().string();
    rootDirectory = data + "/data/";
    rootDirectory_bundle = data + "/bundle/";
    rootDirectory_bundle_prologue = FileManager::ResourcesRoot().string() + "/bundle/";
    std::string cdn;
    if (const auto& info = ServerResCache::ClientInfo())
        cdn = info->cdn_url;
    else
        eng::log::warn("DownLoad_manager made before the client information arrived: no content address");
    rootURL_bundle = cdn + "/Bundle/" + platformFolder() + "/";

    // The restart after a failure lands in a new scene; from there on nothing
    // of the failed pass may be left.
    eng::Handle<DownLoad_manager> self(this);
    m_sceneListener = engine().addSceneLoadedListener([self](const std::string&) {
        DownLoad_manager* s = self.get();
        // Only a failed pass is reset. An ordinary scene change leaves the queue and a running
        // pass as they are.
        if (s && s->m_failed) s->resetAll();
    });
}

void DownLoad_manager::onDestroy() {
    // An id of 0 means that no listener is registered.
    if (m_sceneListener) engine().removeSceneLoadedListener(m_sceneListener);
    m_sceneListener = 0;
    // The workers are scene objects and go with their scene.
    workers.clear();
}

void DownLoad_manager::AddDownLoad(const std::string& url, bool needCheck_md5, data_Type Type, BundleCallback callback,
                                   bool onlyPrologueBundle) {
    // The address is the identity of an entry. For a duplicate, the later callback and flags are
    // dropped along with the address.
    for (const auto& e : download_queue)
        if (e.download_url == url) return;
    downLoad_obj e;
    e.download_url = url;
    e.needCheck_md5 = needCheck_md5;
    e.callBack = std::move(callback);
    e.type = Type;
    e.isPrologueBundle = onlyPrologueBundle;
    download_queue.push_back(std::move(e));
}

// Does nothing after a failure until the reset. A start while a pass is running counts as a
// failure itself, and Fail then stops the running pass too.
void DownLoad_manager::start_checkHash(std::function<void()> afterChecked) {
    if (m_failed) return;
    if (isDownLoading) {
        Fail("Hash檢查失敗!", kNetworkFailText);
        return;
    }
    m_pass = startRoutine(checkHash(std::move(afterChecked)));
}

// Follows the same rules as start_checkHash. It may be called from afterChecked, because the check
// clears the busy flag before it runs that callback.
void DownLoad_manager::start_download(std::function<void()> afterDonwload, bool askDownLoad, int worker_num) {
    if (m_failed) return;
    if (isDownLoading) {
        Fail("解壓縮失敗!", kStorageFailText);
        return;
    }
    m_pass = startRoutine(download(std::move(afterDonwload), askDownLoad, worker_num));
}

// Walks the queue one entry at a time, waiting for each hash file before going on. Every entry
// either gets its needDownload decision or ends the whole pass through Fail, so afterChecked runs
// only when all entries are decided.
eng::Routine DownLoad_manager::checkHash(std::function<void()> afterChecked) {
    needDownLoad_count = 0;
    needLoadBundle_count = 0;
    downLoad_mb = 0;
    isDownLoading = true;
    eng::Prefs& prefs = engine().service<eng::Prefs>();

    // By index: the queue may grow while a hash file is on its way.
    for (size_t i = 0; i < download_queue.size(); ++i) {
        if (!download_queue[i].needCheck_md5) {
            download_queue[i].needDownload = true;
            ++needDownLoad_count;
            continue;
        }
        if (download_queue[i].isPrologueBundle) {
            download_queue[i].needDownload = false;
            ++needLoadBundle_count;
            continue;
        }
        // Copied out of the entry, since a reference into the queue would dangle if the queue grew
        // during the wait below.
        const std::string url = download_queue[i].download_url;
        const bool isPackage = download_queue[i].type == data_Type::bundle;
        const std::string key = download_rules::baseNameOf(url, isPackage);
        const std::string hashUrl = download_rules::hashFileAddress(url, isPackage);

        // The key names a file, a folder and a preference: checked before any of them is touched.
        std::string refused = eng::asset_names::whyBadName(key);
        if (refused.empty())
            refused = isPackage ? download_rules::whyRefusedPackageName(key) : download_rules::whyReservedKey(key);
        if (!refused.empty()) {
            Fail("[下載失敗! - " + key + "] refused: " + refused, kNetworkFailText);
            co_return;
        }

        // Stays empty for an archive or a package not yet stored. Archives are judged by their
        // unpacked folder instead, as the archive file is not what is looked up here.
        std::string local;
        if (isPackage && fs::exists(fs::path(rootDirectory_bundle) / key)) local = LocalMd5(fs::path(rootDirectory_bundle) / key);

        eng::HttpOptions options;
        options.maxResponseBytes = kMaxHashFileBytes;
        // The suffix changes with the clock, so a cache keyed by address does not answer with an
        // old hash file. hashUrl keeps the plain address for the log.
        const std::shared_ptr<eng::HttpRequest> request = engine().service<eng::HttpClient>().get(
            download_rules::withTimeSuffix(hashUrl, engine().wallClock().now().ticks()), options);
        auto arrived = [request] { return request->done(); };
        co_await eng::waitUntil(arrived);

        const std::optional<download_rules::HashFile> hash =
            ReplyCarriesFile(*request) ? download_rules::parseHashFile(request->text()) : std::nullopt;
        const std::string recorded = hash ? prefs.getString(key, "") : std::string();
        bool unchanged = false;
        // Unchanged takes two things: the recorded MD5 must match the server's, and the content
        // must still be there. A package's stored bytes must hash to the same value; an archive
        // needs only its folder. Only the recorded value is folded to lower case, so a recorded
        // "A1" matches "a1" from the server.
        if (hash) {
            std::string folded = recorded;
            std::transform(folded.begin(), folded.end(), folded.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            unchanged = folded == hash->md5 &&
                        (isPackage ? local == hash->md5 : fs::is_directory(fs::path(rootDirectory) / key));
        }
        // The size matters only for a file that will be fetched. A hash file without one is
        // accepted when the content is unchanged.
        if (!hash || (!unchanged && !hash->sizeBytes)) {
            Fail("[下載失敗! - " + key + "] From : " + hashUrl, kNetworkFailText);
            co_return;
        }
        // Taken only after the last wait of this turn, so the queue cannot grow while the
        // reference is in use.
        downLoad_obj& entry = download_queue[i];
        if (unchanged) {
            entry.needDownload = false;
            entry.hash.clear();
            eng::log::info("不須更新! - ", key);
        } else {
            entry.needDownload = true;
            entry.hash = hash->md5;
            downLoad_mb += download_rules::toMegabytes(*hash->sizeBytes);
            ++needDownLoad_count;
            eng::log::info("需要更新! - ", key);
        }
        eng::log::info("原Hash - ", recorded, " 新Hash - ", hash->md5);
        // Changed or not, a package is loaded in the next pass, so a changed one counts twice:
        // once to fetch and once to load.
        if (isPackage) ++needLoadBundle_count;
    }
    // Cleared before the callback, since start_download treats a set flag as a failure.
    isDownLoading = false;
    char size[32];
    std::snprintf(size, sizeof size, "%.2f MB", downLoad_mb);
    eng::runLog("download", "checked ", download_queue.size(), " files: ", needDownLoad_count, " to fetch (", size, ")");
    if (afterChecked) afterChecked();
}

// Prepares the folders, asks about the size if wanted, starts the workers and waits until their
// list is empty. The workers do the fetching and loading; this routine only watches for their end.
// It relies on the needDownload marks and counts left by checkHash.
eng::Routine DownLoad_manager::download(std::function<void()> afterDonwload, bool askDownLoad, int worker_num) {
    index = 0;
    nowDownLoad_count = 0;
    nowLoadBundle_count = 0;
    nowWorker_percent = 0;
    isDownLoading = true;

    // One error code serves all three steps, and each runs only if the one before succeeded, so
    // the message reports the first failure.
    std::error_code ec;
    fs::create_directories(rootDirectory_bundle, ec);
    if (!ec) fs::create_directories(rootDirectory, ec);
    // What an interrupted pass left half unpacked is never used; it goes now.
    if (!ec) fs::remove_all(fs::path(rootDirectory) / kStagingFolder, ec);
    if (ec) {
        Fail("解壓縮失敗! : " + ec.message(), kStorageFailText);
        co_return;
    }

    if (needDownLoad_count > 0 && askDownLoad) {
        m_promptAnswered = false;
        // The button may be pressed after the downloader is gone, so the callback holds a handle
        // rather than this.
        eng::Handle<DownLoad_manager> self(this);
        auto pressed = [self](eng::Object*) {
            if (DownLoad_manager* s = self.get()) s->m_promptAnswered = true;
        };
        if (!popUP_manager::GetInstance()->show_small_popUp_super(download_rules::sizePromptText(downLoad_mb),
                                                                  popUP_setting::buttonType::onlyOK, pressed, false))
            eng::log::warn("the download size prompt was refused by a kept dialog");
        auto answered = [this] { return m_promptAnswered; };
        co_await eng::waitUntil(answered);
    }

    // At least one worker is started, even for a worker_num of 0 or less. Starts are one frame
    // apart.
    for (int i = 0; i < std::max(1, worker_num); ++i) {
        eng::Object* o = eng::Object::create(downLoad_worker::kObjectName);
        auto* worker = o->addComponent<downLoad_worker>();
        // Listed before it starts, so that DoneWork can find it however soon it is called.
        workers.emplace_back(worker);
        worker->startWork();
        co_await eng::nextFrame();
    }
    // A worker whose object went with its scene counts as done.
    auto allDone = [this] {
        std::erase_if(workers, [](const eng::Handle<downLoad_worker>& w) { return !w.get(); });
        return workers.empty();
    };
    co_await eng::waitUntil(allDone);

    eng::log::info("全部載入完成");
    eng::runLog("download", "done: ", nowDownLoad_count, " fetched, ", nowLoadBundle_count, " packages loaded");
    fs::remove_all(fs::path(rootDirectory) / kStagingFolder, ec);
    // The queue is emptied and the busy flag cleared before the callback, which may therefore
    // queue files and start a new pass. The counts stay until the next pass, so the progress keeps
    // its final value.
    download_queue.clear();
    workers.clear();
    downLoad_mb = 0;
    isDownLoading = false;
    if (afterDonwload) afterDonwload();
}

// Hands out each index once and returns a copy, so a worker's entry survives growth or clearing of
// the queue. After a failure nothing more is handed out.
std::optional<DownLoad_manager::downLoad_obj> DownLoad_manager::GetDownLoad_Obj() {
    if (m_failed || index >= download_queue.size()) return std::nullopt;
    return download_queue[index++];
}

// Erasing the last handle is what lets the download routine finish. Handles whose worker is gone
// are swept as well, and a null worker does only that sweep.
void DownLoad_manager::DoneWork(downLoad_worker* worker) {
    std::erase_if(workers, [worker](const eng::Handle<downLoad_worker>& w) { return !w.get() || w.get() == worker; });
    if (worker) worker->object().destroy();
}

// The recorded MD5s may stay because checkHash also looks for the content itself: a missing
// package or folder is fetched again despite a matching record. The folders are made again at
// once, and an error is logged without ending the loop.
void DownLoad_manager::deleteData() {
    std::error_code ec;
    for (const std::string& folder : {rootDirectory, rootDirectory_bundle}) {
        if (fs::exists(folder, ec)) fs::remove_all(folder, ec);
        if (ec) eng::log::warn("cannot delete ", folder, ": ", ec.message());
        fs::create_directories(folder, ec);
    }
}

// For episode 3 this removes "video_3" and "clientData" under rootDirectory. Without its folder,
// an archive no longer passes as unchanged in checkHash.
void DownLoad_manager::deleteEpisode(int episode) {
    std::error_code ec;
    for (const std::string& name : {"video_" + std::to_string(episode), std::string("clientData")}) {
        const fs::path folder = fs::path(rootDirectory) / name;
        if (fs::exists(folder, ec)) fs::remove_all(folder, ec);
        if (ec) eng::log::warn("cannot delete ", folder.string(), ": ", ec.message());
    }
}

// The failed flag is set first, so only the first failure of a pass logs and shows a dialog.
// Pressing OK loads the title scene, and the scene listener then calls resetAll, which makes the
// downloader usable again.
void DownLoad_manager::Fail(const std::string& logLine, const std::string& dialogText) {
    if (m_failed) return;
    m_failed = true;
    // Stays busy, so that nothing waiting on the downloader goes on before the restart.
    isDownLoading = true;
    eng::log::warn(logLine);
    stopRoutine(m_pass);
    stopWorkers();
    auto restart = [](eng::Object*) {
        loading_manager::GetInstance()->startLoading(false, 0);
        SceneChange::LoadScene(kRestartScene);
    };
    if (!popUP_manager::GetInstance()->show_small_popUp_super(dialogText, popUP_setting::buttonType::onlyOK, restart,
                                                               false))
        eng::log::warn("the download failure dialog was refused by a kept dialog");
}

void DownLoad_manager::stopWorkers() {
    for (auto& handle : workers) {
        if (downLoad_worker* w = handle.get()) {
            // The routines stop before the request is released, so none of them can resume and use
            // it.
            w->stopAllRoutines();
            w->uwr.reset();
            w->object().destroy();
        }
    }
    workers.clear();
}

// Clearing the failed and busy flags is what lets start_checkHash and start_download work again.
void DownLoad_manager::resetAll() {
    stopRoutine(m_pass);
    stopWorkers();
    download_queue.clear();
    index = 0;
    needDownLoad_count = nowDownLoad_count = needLoadBundle_count = nowLoadBundle_count = 0;
    nowWorker_percent = total_percent = 0;
    downLoad_mb = 0;
    isDownLoading = false;
    m_failed = false;
    m_promptAnswered = false;
}

// Progress is finished steps plus the workers' partial ones, over all steps. With 2 files to fetch
// and 2 packages to load, 1 fetched, 1 loaded and workers summing to 0.5, it is 2.5 / 4 = 0.625.
// With no steps the last values stay and nothing is divided by zero.
void DownLoad_manager::lateUpdate() {
    const int total = needDownLoad_count + needLoadBundle_count;
    if (total <= 0) return;
    float sum = 0;
    for (const auto& handle : workers)
        if (const downLoad_worker* w = handle.get()) sum += w->loadPersent;
    nowWorker_percent = sum;
    total_percent = (nowWorker_percent + float(nowDownLoad_count) + float(nowLoadBundle_count)) / float(total);
}

// Packages other than the one named after the platform are accepted without a look inside. Names
// in the manifest pass the same test that checkHash applies to a queued package.
std::string DownLoad_manager::whyUnusable(const std::string& name, const eng::AssetPackage& package) {
    if (name != AssetBundleManager::GetPlatformName()) return {};
    const eng::AssetManifestPtr manifest = package.load<eng::AssetManifest>(AssetBundleManager::kManifestAssetName);
    if (!manifest) return "the manifest package holds no manifest";
    for (const std::string& listed : manifest->allPackages()) {
        if (std::string why = download_rules::whyRefusedPackageName(listed); !why.empty())
            return "the manifest lists the package \"" + listed + "\": " + why;
    }
    return {};
}

bool DownLoad_manager::ReplyCarriesFile(const eng::HttpRequest& r) {
    return r.error().empty() && (r.status() == 0 || r.status() == 200);
}

std::string DownLoad_manager::LocalMd5(const fs::path& path) {
    // In pieces: a stored package may be far larger than is worth holding
    // in memory only to hash it.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    DeEncode::Md5Stream md5;
    std::vector<char> buffer(kHashReadBytes);
    // The last read usually comes up short and sets the end and fail flags, but gcount still tells
    // how many bytes arrived. A file of 2.5 MiB is added as 1, 1 and 0.5 MiB.
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        const std::streamsize got = in.gcount();
        if (got > 0) md5.add(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(buffer.data()), size_t(got)));
    }
    // The loop also stops on a read error. Only a true end of file yields a digest, never one of
    // partial content.
    if (!in.eof()) return {};
    return md5.finishHex();
}
