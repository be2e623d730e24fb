#include "boot/downLoad_worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "boot/ArchiveUnpacker.h"
#include "boot/AssetBundleManager.h"
#include "boot/DownloadRules.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunLog.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/net/HttpClient.h"
#include "engine/util/Files.h"
#include "server/DeEncode.h"

namespace fs = std::filesystem;

// MD5 of a reply worked out on a thread of its own while the reply is still
// arriving: hashing in the receive path alone costs about a third of a large
// package's fetch. Pieces are copied, as the receive buffer is reused; at
// most kMaxQueued wait, so a slow hash holds back the receive, never memory.
class BackgroundMd5 {
public:
    BackgroundMd5() : m_thread([this] { run(); }) {}
    ~BackgroundMd5() { stop(); }
    BackgroundMd5(const BackgroundMd5&) = delete;
    BackgroundMd5& operator=(const BackgroundMd5&) = delete;

    void add(std::span<const uint8_t> piece) {
        std::vector<uint8_t> copy(piece.begin(), piece.end());
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [this] { return m_queue.size() < kMaxQueued; });
        m_queue.push_back(std::move(copy));
        m_work.notify_one();
    }
    // Waits for every piece added so far; call once.
    std::string finishHex() {
        stop();
        return m_md5.finishHex();
    }

private:
    static constexpr size_t kMaxQueued = 8;

    void run() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_work.wait(lock, [this] { return !m_queue.empty() || m_ending; });
            if (m_queue.empty()) return;
            std::vector<uint8_t> piece = std::move(m_queue.front());
            m_queue.pop_front();
            m_room.notify_one();
            lock.unlock();
            m_md5.add(piece);
            lock.lock();
        }
    }
    void stop() {
        {
            std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_work.notify_one();
        if (m_thread.joinable()) m_thread.join();
    }

    DeEncode::Md5Stream m_md5;
    std::mutex m_mutex;
    std::condition_variable m_work, m_room;
    std::deque<std::vector<uint8_t>> m_queue;
    bool m_ending = false;
    std::thread m_thread;  // last, so it starts once the rest is made
};

// A content file as its reply arrives: written beside where it is to go and
// hashed on the way, so that nothing is left to do but a rename once the
// last byte is in, and the reply is never held in memory whole. The reply's
// pieces come between frames, into this object alone.
struct FetchedFile {
    eng::files::ReplacingFile file;
    BackgroundMd5 md5;
    size_t size = 0;

    explicit FetchedFile(fs::path target) : file(std::move(target)) {}
    void add(std::span<const uint8_t> piece) {
        size += piece.size();
        md5.add(piece);
        file.write(piece);
    }
};

void downLoad_worker::startWork() { startRoutine(working()); }

void downLoad_worker::update() { loadPersent = uwr ? uwr->progress() : 0.f; }

bool downLoad_worker::stopped() const {
    const DownLoad_manager* m = DownLoad_manager::instance();
    return !m || m->failed();
}

eng::Routine downLoad_worker::working() {
    while (true) {
        DownLoad_manager* m = DownLoad_manager::instance();
        if (!m || m->failed()) co_return;
        std::optional<Entry> next = m->GetDownLoad_Obj();
        if (!next) {
            co_await eng::nextFrame();
            if (DownLoad_manager* now = DownLoad_manager::instance()) now->DoneWork(this);
            co_return;
        }
        const Entry entry = std::move(*next);
        const bool isPackage = entry.type == DownLoad_manager::data_Type::bundle;
        const std::string fileName = download_rules::fileNameOf(entry.download_url);
        const std::string key = download_rules::baseNameOf(entry.download_url, isPackage);
        eng::log::info("檢查中 - ", key);

        if (!entry.needDownload) {
            if (!isPackage) continue;
            if (!loadPackage(entry, key)) co_return;
            co_await eng::nextFrame();
            if (DownLoad_manager* now = DownLoad_manager::instance()) ++now->nowLoadBundle_count;
            continue;
        }

        const fs::path target = isPackage ? fs::path(m->rootDirectory_bundle) / fileName
                                          : fs::path(m->rootDirectory) / DownLoad_manager::kStagingFolder / fileName;
        co_await fetch(entry, key, target);
        if (stopped()) co_return;
        if (isPackage) {
            if (!storePackage(key) || !loadPackage(entry, key)) co_return;
            co_await eng::nextFrame();
            if (DownLoad_manager* now = DownLoad_manager::instance()) ++now->nowLoadBundle_count;
        } else {
            co_await storeArchive(fileName, key);
            if (stopped()) co_return;
        }
        // Written last: a file whose record is missing or old is compared and fetched again.
        engine().service<eng::Prefs>().setString(key, m_md5);
        if (DownLoad_manager* now = DownLoad_manager::instance()) ++now->nowDownLoad_count;
    }
}

eng::Routine downLoad_worker::fetch(Entry entry, std::string key, fs::path target) {
    m_fetched.reset();
    for (int attempt = 1; attempt <= DownLoad_manager::kMaxFetches; ++attempt) {
        const auto fetched = std::make_shared<FetchedFile>(target);
        if (!fetched->file.error().empty()) {
            if (DownLoad_manager* m = DownLoad_manager::instance())
                m->Fail("存檔失敗! - " + key + " : " + fetched->file.error(), DownLoad_manager::kStorageFailText);
            co_return;
        }
        eng::HttpOptions options;
        options.maxResponseBytes = DownLoad_manager::kMaxContentBytes;
        options.keepBody = false;
        options.onBodyPiece = [fetched](std::span<const uint8_t> piece) { fetched->add(piece); };
        const std::shared_ptr<eng::HttpRequest> request = engine().service<eng::HttpClient>().get(
            download_rules::withTimeSuffix(entry.download_url, engine().wallClock().now().ticks()), options);
        uwr = request;
        auto arrived = [request] { return request->done(); };
        co_await eng::waitUntil(arrived);
        uwr.reset();
        DownLoad_manager* m = DownLoad_manager::instance();
        if (!m) co_return;
        if (!DownLoad_manager::ReplyCarriesFile(*request) || request->bytesReceived() == 0) {
            m->Fail("下載失敗! - " + key, DownLoad_manager::kNetworkFailText);
            co_return;
        }
        if (!fetched->file.error().empty()) {
            m->Fail("存檔失敗! - " + key + " : " + fetched->file.error(), DownLoad_manager::kStorageFailText);
            co_return;
        }
        eng::log::info("下載成功 - ", key);
        m_md5 = fetched->md5.finishHex();
        eng::runLog("download", key, ": ", fetched->size, " bytes",
                    entry.hash.empty() || m_md5 == entry.hash ? "" : ", its MD5 differs");
        if (entry.hash.empty() || m_md5 == entry.hash) {
            m_fetched = fetched;
            co_return;
        }
        eng::log::warn("MD5 differs - ", key, " (fetch ", attempt, " of ", DownLoad_manager::kMaxFetches, ")");
    }
    if (DownLoad_manager* m = DownLoad_manager::instance()) m->Fail("下載失敗! - " + key, DownLoad_manager::kNetworkFailText);
}

bool downLoad_worker::storePackage(const std::string& key) {
    DownLoad_manager* m = DownLoad_manager::instance();
    if (!m || !m_fetched) return false;
    // The new file replaces the old one whole, so a kill in the middle leaves
    // the old one; it is not flushed to the disk first, since every start
    // hashes the stored packages and fetches one that a power cut spoilt.
    const std::shared_ptr<FetchedFile> fetched = std::move(m_fetched);
    if (!fetched->file.commit()) {
        m->Fail("存檔失敗! - " + key + " : " + fetched->file.error(), DownLoad_manager::kStorageFailText);
        return false;
    }
    return true;
}

bool downLoad_worker::loadPackage(const Entry& entry, const std::string& key) {
    std::shared_ptr<const eng::AssetPackage> package = AssetBundleManager::LoadPackageFile(key, entry.isPrologueBundle);
    std::string why = package ? DownLoad_manager::whyUnusable(key, *package) : "the file is not a usable package";
    if (why.empty() || entry.isPrologueBundle) {
        // A shipped package is the application's own: it is handed on as it loads.
        if (entry.callBack) entry.callBack(why.empty() ? std::move(package) : nullptr);
        return true;
    }
    DownLoad_manager* m = DownLoad_manager::instance();
    if (!m) return false;
    // Gone with its record, so the next start fetches it again rather than trusting it.
    std::error_code ec;
    fs::remove(fs::path(m->rootDirectory_bundle) / download_rules::fileNameOf(entry.download_url), ec);
    engine().service<eng::Prefs>().deleteKey(key);
    m->Fail("下載失敗! - " + key + " : " + why, DownLoad_manager::kNetworkFailText);
    return false;
}

eng::Routine downLoad_worker::storeArchive(std::string fileName, std::string key) {
    DownLoad_manager* m = DownLoad_manager::instance();
    if (!m || !m_fetched) co_return;
    const fs::path root(m->rootDirectory);
    const fs::path staging = root / DownLoad_manager::kStagingFolder;
    const fs::path archive = staging / fileName;
    const fs::path unpacked = staging / key;
    const fs::path previous = staging / (key + ".old");
    const fs::path target = root / key;

    std::error_code ec;
    fs::remove_all(unpacked, ec);
    if (!ec) fs::remove_all(previous, ec);
    const std::shared_ptr<FetchedFile> fetched = std::move(m_fetched);
    std::string reason = ec ? ec.message() : std::string();
    if (ec || !fetched->file.commit()) {
        if (reason.empty()) reason = fetched->file.error();
        m->Fail("存檔失敗! - " + key + " : " + reason, DownLoad_manager::kStorageFailText);
        co_return;
    }

    co_await UnzipWithPath(archive.string(), unpacked.string());
    m = DownLoad_manager::instance();
    if (!m || m->failed()) co_return;
    if (!m_unzipped) {
        fs::remove_all(unpacked, ec);
        fs::remove(archive, ec);
        m->Fail("unzip fail! -" + m_unzipped.error(),
                std::string(DownLoad_manager::kStorageFailText) + "\n\n" + m_unzipped.error());
        co_return;
    }
    fs::remove(archive, ec);
    if (ec) {
        m->Fail("刪除失敗! - " + key + " : " + ec.message(), DownLoad_manager::kStorageFailText);
        co_return;
    }

    // The complete new folder takes the old one's place in two renames, so
    // no reader ever sees files of two versions side by side; a kill between
    // them leaves no folder, which the next start fetches again.
    if (fs::exists(target, ec)) fs::rename(target, previous, ec);
    if (!ec) fs::rename(unpacked, target, ec);
    if (ec) {
        const std::string why = ec.message();
        m->Fail("存檔失敗! - " + key + " : " + why, DownLoad_manager::kStorageFailText);
        co_return;
    }
    fs::remove_all(previous, ec);
    if (ec) eng::log::warn("the old folder of ", key, " stays behind: ", ec.message());
}

eng::Routine downLoad_worker::UnzipWithPath(std::string path, std::string path_root) {
    m_unzipped = eng::Status::success();
    ArchiveUnpacker unpacker;
    if (eng::Status opened = unpacker.open(path, path_root); !opened) {
        m_unzipped = std::move(opened);
        co_return;
    }
    while (!unpacker.done()) {
        if (eng::Status written = unpacker.writeNext(); !written) {
            // The failed write is the fault to report; closing only lets the archive go.
            (void)unpacker.close();
            m_unzipped = std::move(written);
            co_return;
        }
        co_await eng::nextFrame();
    }
    if (const eng::Status closed = unpacker.close(); !closed) {
        m_unzipped = eng::Status::failure("UnZip Error: " + closed.error());
        co_return;
    }
    eng::log::info("解壓完成!");
}
