#include <benchmark/benchmark.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boot/AssetBundleManager.h"
#include "engine/assets/AssetPackageWriter.h"
#include "boot/DownLoadPackageFetcher.h"
#include "boot/DownLoad_manager.h"
#include "boot/templates/DownloadTemplates.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Text.h"
#include "server/DeEncode.h"
#include "server/ServerResCache.h"
#include "shell/popUP_manager.h"
#include "shell/popUP_setting.h"
#include "shell/templates/DialogTemplates.h"
#include "shell/templates/LoadingTemplates.h"
#include "tests/support/Harness.h"
#include "tools/contentbuilder/ContentBuilder.h"
#include "tools/standin/ContentServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path sourceRoot() {
    if (const char* dir = std::getenv("MURKLE_SOURCE_DIR")) return dir;
    return fs::path(__FILE__).parent_path().parent_path();
}

long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The sample season as the content builder makes it, served on loopback.
struct SampleSite {
    testing_support::TempDir dir;
    fs::path root = dir.path() / "sample";
    std::unique_ptr<standin::ContentServer> server;
    std::vector<std::string> files;  // every served path, hash files included
    bool ok = false;

    SampleSite() {
        const contentbuilder::BuildResult built = contentbuilder::build(sourceRoot() / "content" / "sample", root);
        if (!built.ok()) return;
        for (const std::string& rel : built.value())
            if (rel.rfind("Bundle/", 0) == 0 || rel.rfind("Table/", 0) == 0 || rel.rfind("Data/", 0) == 0)
                files.push_back("/" + rel);
        server = std::make_unique<standin::ContentServer>(root);
        ok = server->start().has_value();
    }
    ~SampleSite() {
        if (server) server->stop();
    }
};

// One first start on a fresh device: the manifest pass, the check pass and
// the main pass with two workers, driven frame by frame as the title scene
// drives it. False when it did not end with everything stored.
bool downloadEverything(SampleSite& site) {
    testing_support::Harness h;
    eng::Templates& templates = h.engine().service<eng::Templates>();
    registerLoadingTemplates(templates);
    registerDialogTemplates(templates);
    registerDownloadTemplates(templates);
    h.engine().registerScene("Title", [](eng::Engine&) {});
    h.engine().loadScene("Title");
    h.step();
    auto info = std::make_shared<ResGetClientInfo>();
    info->cdn_url = site.server->baseUrl();
    info->check_clientData_md5 = true;
    ServerResCache::ClientInfo() = info;
    AssetBundleManager::SetPackageFetcher(std::make_shared<DownLoadPackageFetcher>());
    eng::HttpClient& http = h.engine().service<eng::HttpClient>();

    bool ended = false;
    auto frame = [&] {
        if (http.inFlight() > 0) http.waitForActivity(20);
        // The size prompt: the player agrees.
        popUP_manager* dialogs = popUP_manager::instance();
        eng::Object* prompt = dialogs ? dialogs->small_popUp_super.get() : nullptr;
        if (prompt && prompt->activeInHierarchy()) {
            auto* s = prompt->getComponent<popUP_setting>();
            const std::string text = s && s->content.get() ? s->content.get()->text : std::string();
            if (text.rfind("即將下載檔案!", 0) != 0) return false;  // a failure dialog
            s->pressBtn(popUP_setting::kPressOK);
        }
        h.step();
        return true;
    };
    AssetBundleManager::Initialize(false);
    DownLoad_manager* d = DownLoad_manager::GetInstance();
    for (int i = 0; i < 5000 && !(AssetBundleManager::isInitDone() && !d->isDownLoading); ++i)
        if (!frame()) return false;
    for (const char* archive : {"/Table/clientData.zip", "/Data/video_1.zip", "/Data/video_ads.zip"})
        d->AddDownLoad(info->cdn_url + archive, true, DownLoad_manager::data_Type::zip, nullptr, false);
    AssetBundleManager::add_AllAssetBundle(false);
    d->start_checkHash([&ended] {
        DownLoad_manager::GetInstance()->start_download([&ended] { ended = true; }, true, 2);
    });
    for (int i = 0; i < 5000 && !ended; ++i)
        if (!frame()) return false;
    return ended;
}

// The reference: the same files fetched one after another by a bare HTTP
// client on one kept connection, nothing checked, stored or loaded.
size_t bareFetchAll(SampleSite& site) {
    httplib::Client client("127.0.0.1", site.server->port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    size_t bytes = 0;
    for (const std::string& path : site.files) {
        auto reply = client.Get(path + "?638000000000000000");
        if (reply && reply->status == 200) bytes += reply->body.size();
    }
    return bytes;
}

// Runs the curl command line once, fetching each address into its file one
// after another (on one kept connection, as curl does); true when it exited well.
bool curlCommandLine(const std::vector<std::pair<std::string, fs::path>>& fetches) {
    std::vector<std::string> args = {"curl", "--silent", "--fail"};
    for (const auto& [url, out] : fetches) {
        args.push_back("--output");
        args.push_back(out.string());
        args.push_back(url);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool curlCommandLine(const std::string& url, const fs::path& out) { return curlCommandLine({{url, out}}); }

// The curl command line fetching every file of the site one after another.
bool curlFetchAll(SampleSite& site, const fs::path& into) {
    std::vector<std::pair<std::string, fs::path>> fetches;
    for (size_t i = 0; i < site.files.size(); ++i)
        fetches.emplace_back(site.server->baseUrl() + site.files[i] + "?638000000000000000", into / std::to_string(i));
    return curlCommandLine(fetches);
}

// Registered first: peak memory is the process's, so it is read before the
// larger figures below have raised it.
void BM_DownloadSampleContent(benchmark::State& state) {
    eng::log::setEnabled(false);
    SampleSite site;
    if (!site.ok) {
        state.SkipWithError("the sample content could not be built or served");
        return;
    }
    const long rssBefore = peakRssKiB();
    testing_support::TempDir curlOut;
    eng::SteadyRealClock clock;
    double own = 0, reference = 0, curl = 0;
    for (auto _ : state) {
        const double t0 = clock.seconds();
        const bool done = downloadEverything(site);
        const double t1 = clock.seconds();
        benchmark::DoNotOptimize(bareFetchAll(site));
        const double t2 = clock.seconds();
        const bool fetched = curlFetchAll(site, curlOut.path());
        const double t3 = clock.seconds();
        if (!done || !fetched) {
            state.SkipWithError(done ? "curl did not fetch the files" : "the download did not end");
            break;
        }
        own += t1 - t0;
        reference += t2 - t1;
        curl += t3 - t2;
        state.SetIterationTime(t1 - t0);
    }
    state.counters["files"] = double(site.files.size());
    state.counters["ratio_to_bare_sequential_get"] = reference > 0 ? own / reference : 0;
    state.counters["ratio_to_curl_command_line"] = curl > 0 ? own / curl : 0;
    state.counters["peak_rss_kib"] = double(peakRssKiB());
    state.counters["peak_rss_growth_kib"] = double(peakRssKiB() - rssBefore);
    eng::log::setEnabled(true);
}
BENCHMARK(BM_DownloadSampleContent)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A site holding one package of `bytes` bytes with its hash file.
struct LargePackageSite {
    testing_support::TempDir dir;
    std::unique_ptr<standin::ContentServer> server;
    std::string path = "/Bundle/Android/largepackage";
    bool ok = false;

    explicit LargePackageSite(size_t bytes) {
        std::vector<uint8_t> film(bytes);
        eng::Random rnd(3);
        for (size_t i = 0; i < film.size(); i += 8) {
            const uint64_t v = uint64_t(rnd.range64(INT64_MIN, INT64_MAX));
            std::memcpy(film.data() + i, &v, std::min<size_t>(8, film.size() - i));
        }
        eng::AssetPackageWriter writer("largepackage");
        if (!writer.addVideo("film", std::move(film))) return;
        const auto packed = writer.finish();
        if (!packed) return;
        const fs::path file = dir.path() / path.substr(1);
        fs::create_directories(file.parent_path());
        const std::vector<uint8_t>& b = packed.value();
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        std::ofstream(dir.path() / standin::ContentServer::hashFilePath(path.substr(1)))
            << DeEncode::GetMd5Hash(std::span<const uint8_t>(b)) << "\n" << b.size() << "\n";
        server = std::make_unique<standin::ContentServer>(dir.path());
        ok = server->start().has_value();
    }
    ~LargePackageSite() {
        if (server) server->stop();
    }
};

// The package through the client's download path as a first start runs it:
// its hash file compared, then fetched, MD5-checked and stored by one worker,
// with frames paced at 60 a second as the application paces them. Gives the
// seconds from the download's start (the hash files compared, the package's
// request about to go out) to the package stored in its place (the MD5
// checked on the way, the file renamed over the old one); the hash file's
// own round trip before, and the package opened into memory and its record
// written after, are not the package's download. Absent when the download
// did not end well.
std::optional<double> downloadLargePackage(LargePackageSite& site) {
    testing_support::Harness h;
    h.engine().registerScene("Title", [](eng::Engine&) {});
    h.engine().loadScene("Title");
    h.step();
    auto info = std::make_shared<ResGetClientInfo>();
    info->cdn_url = site.server->baseUrl();
    info->check_clientData_md5 = true;
    ServerResCache::ClientInfo() = info;
    eng::SteadyRealClock clock;
    double start = 0;
    DownLoad_manager* d = DownLoad_manager::GetInstance();
    const fs::path stored = fs::path(d->rootDirectory_bundle) / fs::path(site.path).filename();
    std::error_code ec;
    fs::remove(stored, ec);
    bool ended = false, loaded = false;
    std::optional<double> storedAt;
    d->AddDownLoad(info->cdn_url + site.path, true, DownLoad_manager::data_Type::bundle,
                   [&loaded](std::shared_ptr<const eng::AssetPackage> p) { loaded = p != nullptr; }, false);
    d->start_checkHash([&ended, &start, &clock] {
        start = clock.seconds();
        DownLoad_manager::GetInstance()->start_download([&ended] { ended = true; }, false, 1);
    });
    eng::FramePacer pacer;
    eng::HttpClient& http = h.engine().service<eng::HttpClient>();
    for (int i = 0; i < 60 * 60 && !ended && !d->failed(); ++i) {
        pacer.waitForNextFrame([&http](double seconds) { return http.idle(seconds); });
        h.step();
        // The store is a rename, so the file is there whole or not at all.
        if (!storedAt && fs::exists(stored, ec)) storedAt = clock.seconds() - start;
    }
    if (!ended || !loaded || d->failed()) return std::nullopt;
    return storedAt;
}

void BM_DownloadLargePackage(benchmark::State& state) {
    eng::log::setEnabled(false);
    LargePackageSite site(size_t(state.range(0)));
    testing_support::TempDir out;
    if (!site.ok || !curlCommandLine(site.server->baseUrl() + site.path, out.path() / "warm")) {
        state.SkipWithError("the package could not be made, served or fetched by curl");
        return;
    }
    eng::SteadyRealClock clock;
    double own = 0, reference = 0;
    for (auto _ : state) {
        const std::optional<double> stored = downloadLargePackage(site);
        const double t1 = clock.seconds();
        const bool fetched = curlCommandLine(site.server->baseUrl() + site.path, out.path() / "package");
        const double t2 = clock.seconds();
        if (!stored || !fetched) {
            state.SkipWithError(stored ? "curl did not fetch the package" : "the download did not end");
            break;
        }
        own += *stored;
        reference += t2 - t1;
        state.SetIterationTime(*stored);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.counters["share_of_curl_throughput"] = own > 0 ? reference / own : 0;
    eng::log::setEnabled(true);
}
BENCHMARK(BM_DownloadLargePackage)->Arg(64 << 20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

std::string bareEvpMd5(const std::vector<uint8_t>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr);
    return std::string(reinterpret_cast<const char*>(digest), len);
}

// The check of a stored package before its hash file is compared: read the
// file and hash it, against OpenSSL's MD5 of the same bytes already in memory.
void BM_LocalMd5Check(benchmark::State& state) {
    testing_support::TempDir dir;
    const fs::path path = dir.path() / "big_package";
    std::vector<uint8_t> bytes(size_t(state.range(0)));
    eng::Random rnd(7);
    for (auto& b : bytes) b = uint8_t(rnd.range(0, 256));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    eng::SteadyRealClock clock;
    double own = 0, reference = 0;
    for (auto _ : state) {
        const double t0 = clock.seconds();
        const std::string mine = DownLoad_manager::LocalMd5(path);
        const double t1 = clock.seconds();
        const std::string bare = bareEvpMd5(bytes);
        const double t2 = clock.seconds();
        benchmark::DoNotOptimize(mine.data());
        benchmark::DoNotOptimize(bare.data());
        own += t1 - t0;
        reference += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["ratio_to_bare_evp_md5"] = reference > 0 ? own / reference : 0;
}
BENCHMARK(BM_LocalMd5Check)->Arg(64 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
