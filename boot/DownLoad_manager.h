#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetPackage.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class HttpRequest;
}

class downLoad_worker;

// The content downloader. It keeps a queue of content files (asset packages
// and archives), finds out with the server's hash files which of them changed
// since they were stored, fetches those with one or two workers, checks each
// against its MD5, stores packages under the data folder's "bundle/" and
// unpacks archives under its "data/", loads every package and hands it to its
// entry's callback, records each stored file's MD5 as a preference under the
// file's base name, and counts progress for the download page.
//
// Any failure shows a top-most OK dialog whose OK restarts at the title
// scene. The failed pass stops where it stands and the downloader stays busy
// until the next scene has loaded; then it starts over empty (queue, workers,
// counters, requests in flight), while the files stored and recorded before
// the failure are kept and not fetched again.
//
// One persistent instance. Making it fixes the content address from the
// client information of that moment, so the first use comes after the client
// information has arrived.
class DownLoad_manager final : public eng::Component {
public:
    ENG_COMPONENT(DownLoad_manager)

    enum class data_Type { zip = 0, bundle = 1 };
    using BundleCallback = std::function<void(std::shared_ptr<const eng::AssetPackage>)>;

    // One queued content file.
    struct downLoad_obj {
        std::string download_url;  // without the time suffix
        bool needCheck_md5 = true;
        BundleCallback callBack;   // packages only: runs with the loaded package
        bool needDownload = false;
        data_Type type = data_Type::zip;
        bool isPrologueBundle = false;  // shipped with the application; never fetched
        std::string hash;          // the MD5 a fetched copy must have; empty when none is known
    };

    static constexpr const char* kObjectName = "DownLoad_manager";
    static constexpr const char* kNetworkFailText = "下載失敗 : 請注意網路狀態! 即將重新啟動遊戲";
    static constexpr const char* kStorageFailText = "下載失敗 : 請注意網路狀態與儲存空間! 即將重新啟動遊戲";
    // A copy whose MD5 differs is fetched again, up to this many fetches in all.
    static constexpr int kMaxFetches = 4;
    // Replies longer than these end the request: a hash file is two short
    // lines, and no content file comes near the other.
    static constexpr size_t kMaxHashFileBytes = 4096;
    static constexpr size_t kMaxContentBytes = size_t(1) << 30;
    // Where an archive is written and unpacked before its folder replaces
    // the old one, under rootDirectory.
    static constexpr const char* kStagingFolder = ".incoming";
    // A stored file is hashed in pieces of this size.
    static constexpr size_t kHashReadBytes = size_t(1) << 20;

    DownLoad_manager() = default;
    // A copy shares no pass with the original.
    DownLoad_manager(const DownLoad_manager& o);

    // The downloader, made as the persistent object "DownLoad_manager" on first use.
    static DownLoad_manager* GetInstance();
    // The downloader if one was made; never makes one.
    static DownLoad_manager* instance();

    bool isDownLoading = false;
    int needDownLoad_count = 0;
    int nowDownLoad_count = 0;
    int needLoadBundle_count = 0;
    int nowLoadBundle_count = 0;
    float nowWorker_percent = 0;
    float total_percent = 0;
    double downLoad_mb = 0;
    // The data folder + "/data/", the root of the unpacked archives.
    std::string rootDirectory;
    // The data folder + "/bundle/".
    std::string rootDirectory_bundle;
    // The application's own "bundle/" folder.
    std::string rootDirectory_bundle_prologue;
    // The content address + "/Bundle/" + platform folder + "/".
    std::string rootURL_bundle;
    std::vector<downLoad_obj> download_queue;
    size_t index = 0;
    std::vector<eng::Handle<downLoad_worker>> workers;

    // Appends a file; an address already queued keeps its first entry.
    void AddDownLoad(const std::string& url, bool needCheck_md5, data_Type Type, BundleCallback callback,
                     bool onlyPrologueBundle);
    // Compares every queued file with its hash file, one at a time;
    // afterChecked runs once all are compared.
    void start_checkHash(std::function<void()> afterChecked);
    // Fetches, stores and loads with worker_num workers; afterDonwload (may be
    // empty) runs at the end. askDownLoad shows the size prompt first when
    // anything is to be fetched.
    void start_download(std::function<void()> afterDonwload, bool askDownLoad, int worker_num);
    // The next entry for a worker, or nothing once the queue is handed out.
    [[nodiscard]] std::optional<downLoad_obj> GetDownLoad_Obj();
    void DoneWork(downLoad_worker* worker);
    // Empties the folders of unpacked and stored content. Preferences stay.
    void deleteData();
    // Deletes the unpacked films of an episode and the client data.
    void deleteEpisode(int episode);

    // Ends the pass with a top-most OK dialog whose OK restarts at the title
    // scene; the downloader stays busy until the next scene has loaded.
    // Workers call it; further failures of the same pass add nothing.
    void Fail(const std::string& logLine, const std::string& dialogText);
    bool failed() const { return m_failed; }

    // Why a loaded package cannot be used, or empty: the manifest package
    // must hold a manifest whose every package name is accepted.
    [[nodiscard]] static std::string whyUnusable(const std::string& name, const eng::AssetPackage& package);
    // A reply that carries the file: no transfer error and, over HTTP, a 200
    // (local files answer with status 0).
    static bool ReplyCarriesFile(const eng::HttpRequest& request);
    // The MD5 of a stored file, or empty when it cannot be read.
    [[nodiscard]] static std::string LocalMd5(const std::filesystem::path& path);

protected:
    void awake() override;
    void onDestroy() override;
    void lateUpdate() override;

private:
    eng::Routine checkHash(std::function<void()> afterChecked);
    eng::Routine download(std::function<void()> afterDonwload, bool askDownLoad, int worker_num);
    void resetAll();
    void stopWorkers();

    eng::RoutineHandle m_pass;
    bool m_failed = false;
    bool m_promptAnswered = false;
    int m_sceneListener = 0;
};
