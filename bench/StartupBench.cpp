#include <benchmark/benchmark.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/Harness.h"
#include "tests/support/StartupDriver.h"
#include "tests/support/TestCertificate.h"
#include "tools/contentbuilder/ContentBuilder.h"

namespace {

namespace fs = std::filesystem;
using startup_driver::Client;
using startup_driver::Servers;

fs::path sourceRoot() {
    if (const char* dir = std::getenv("MURKLE_SOURCE_DIR")) return dir;
    return fs::path(__FILE__).parent_path().parent_path();
}

fs::path buildRoot() {
    if (const char* dir = std::getenv("MURKLE_BUILD_DIR")) return dir;
    return MURKLE_BENCH_BUILD_DIR;
}

// CPU time of the calling thread: the client runs on this thread, the
// stand-in on threads of its own, so the figure is the client's alone.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The process's resident memory now.
long rssKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What one start costs: the client's CPU time, leaving out the frames of the
// opening film and the frames a person would wait before each touch, and the
// most resident memory it added, sampled after every frame.
struct StartCost {
    double seconds = 0;
    double frameStart = threadCpuSeconds();
    long rssAtStart = rssKiB();
    long rssGrowth = 0;

    void afterFrame(Client& c, bool settling) {
        const double now = threadCpuSeconds();
        if (!settling && !c.shown("block_btn")) seconds += now - frameStart;
        rssGrowth = std::max(rssGrowth, rssKiB() - rssAtStart);
        frameStart = threadCpuSeconds();
    }
};

bool promptShown(Client& c) {
    eng::Object* prompt = c.find("small_popUp_super");
    return prompt != nullptr;
}

// The road of a player up to the home page, tapping as soon as each control
// is there: the film is skipped, a guest logs in, a new player agrees and
// gives a name, and the size prompt is agreed to.
bool toTheHomePage(Client& c, bool newPlayer) {
    if (!c.tap("block_btn", 1200) || !c.tap("LoginGuest") || !c.tap("OK")) return false;
    if (newPlayer) {
        if (!c.tap("YES") || !c.until([&] { return c.shown("name_popUp"); }, 600, "name")) return false;
        if (!c.type("lastName", "林") || !c.type("firstName", "小美") || !c.tap("Done") || !c.tap("YES")) return false;
        if (!c.until([&] { return promptShown(c); }, 6000, "prompt") || !c.tap("OK")) return false;
    }
    return c.until([&] { return c.inScene("MyPage") && c.shown("MyPageMode"); }, 6000, "home");
}

// The sample season built once, served by the stand-ins.
struct Sample {
    testing_support::TempDir dir;
    fs::path site = dir.path() / "sample";
    std::vector<std::string> files;  // every content file, hash files apart
    bool ok = false;

    Sample() {
        const contentbuilder::BuildResult built = contentbuilder::build(sourceRoot() / "content" / "sample", site);
        ok = built.ok();
        for (const std::string& rel : built.value()) {
            const bool content = rel.rfind("Bundle/", 0) == 0 || rel.rfind("Table/", 0) == 0 || rel.rfind("Data/", 0) == 0;
            const bool hash = rel.size() > 5 && rel.compare(rel.size() - 5, 5, ".hash") == 0;
            if (content && !hash) files.push_back(rel);
        }
    }
};

std::string bareMd5(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr);
    return std::string(reinterpret_cast<const char*>(digest), len);
}

// The least a start must do with the content, done bare: each file read and
// hashed with OpenSSL (known player), or fetched over one kept connection and
// hashed (new player). Thread CPU seconds.
double bareCheck(const std::vector<fs::path>& stored) {
    const double t0 = threadCpuSeconds();
    for (const fs::path& file : stored) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bareMd5(bytes));
    }
    return threadCpuSeconds() - t0;
}

double bareFetch(const Sample& sample, Servers& servers) {
    httplib::Client client("127.0.0.1", servers.content().port());
    client.set_keep_alive(true);
    const double t0 = threadCpuSeconds();
    for (const std::string& rel : sample.files) {
        auto reply = client.Get("/" + rel + "?638000000000000000");
        if (reply && reply->status == 200) benchmark::DoNotOptimize(bareMd5(reply->body));
    }
    return threadCpuSeconds() - t0;
}

std::vector<fs::path> storedContent(const fs::path& dataDir) {
    std::vector<fs::path> out;
    for (const char* folder : {"bundle", "data"}) {
        if (!fs::exists(dataDir / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dataDir / folder))
            if (e.is_regular_file()) out.push_back(e.path());
    }
    return out;
}

// One start per iteration, timed, with the reference measured after it.
// makeClient gives the client of the next start; it may keep what the start
// needs (a fresh data folder) alive beside it.
template <class MakeClient, class Reference>
void timeStarts(benchmark::State& state, bool newPlayer, MakeClient makeClient, Reference reference,
                const char* ratioName) {
    double own = 0, bare = 0;
    long growth = 0;
    for (auto _ : state) {
        StartCost cost;
        auto start = makeClient();
        Client& c = *start.client;
        c.afterFrame = [&](bool settling) { cost.afterFrame(c, settling); };
        if (!toTheHomePage(c, newPlayer)) {
            state.SkipWithError("the start did not reach the home page");
            return;
        }
        own += cost.seconds;
        growth = std::max(growth, cost.rssGrowth);
        bare += reference();
        state.SetIterationTime(cost.seconds);
    }
    state.counters["client_cpu_ms"] = own / double(state.iterations()) * 1000;
    state.counters[ratioName] = bare > 0 ? own / bare : 0;
    state.counters["peak_rss_kib"] = double(peakRssKiB());
    state.counters["start_rss_growth_kib"] = double(growth);
}

struct Start {
    std::unique_ptr<testing_support::TempDir> data;
    std::unique_ptr<Client> client;
};

// The start a player sees every day: a known player, the content stored, the
// first scene to the home page with nothing to fetch. The memory figure is
// the most one start added to the process (the stand-in's threads share it,
// so the process's high-water mark is reported beside it).
void BM_StartupKnownPlayer(benchmark::State& state) {
    Sample sample;
    if (!sample.ok) {
        state.SkipWithError("the sample content could not be built");
        return;
    }
    Servers servers(sample.site);
    testing_support::TempDir data;
    {
        Client first(servers, data.path());
        if (!toTheHomePage(first, true)) {
            state.SkipWithError("the first start did not reach the home page");
            return;
        }
    }
    const std::vector<fs::path> stored = storedContent(data.path());
    timeStarts(
        state, false, [&] { return Start{nullptr, std::make_unique<Client>(servers, data.path())}; },
        [&] { return bareCheck(stored); }, "ratio_to_bare_md5_of_stored");
}
BENCHMARK(BM_StartupKnownPlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A first start on a fresh device: terms, name and the full sample download.
void BM_StartupNewPlayer(benchmark::State& state) {
    Sample sample;
    if (!sample.ok) {
        state.SkipWithError("the sample content could not be built");
        return;
    }
    Servers servers(sample.site);
    uint64_t device = 1;
    timeStarts(
        state, true,
        [&] {
            // Another device each time: another development session, another player.
            Start s{std::make_unique<testing_support::TempDir>(), nullptr};
            s.client = std::make_unique<Client>(servers, s.data->path(), device++);
            return s;
        },
        [&] { return bareFetch(sample, servers); }, "ratio_to_bare_fetch_and_md5");
}
BENCHMARK(BM_StartupNewPlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The murkle executable run headless on a script against the stand-in of
// the build settings' gateway; its peak resident memory (KiB), or
// nothing when it did not run to the script's end.
std::optional<long> runApp(const fs::path& data, const fs::path& trust, const fs::path& script) {
    std::vector<std::string> args = {(buildRoot() / "app" / "murkle").string(), "--headless", "--data", data.string(),
                                     "--trust-ca", trust.string(), "--script", script.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The run's own log goes to its data folder; its standard error would only fill the bench's.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return std::nullopt;
    // The high-water mark of the app's own memory, read while it runs: the
    // peak wait4 reports also counts the spawning process's memory before the
    // exec, which here is the bench's, raised by the benchmarks before.
    const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
    long peak = 0;
    int status = 0;
    while (true) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return std::nullopt;
        std::ifstream in(statusFile);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmHWM:", 0) == 0) peak = std::max(peak, std::atol(line.c_str() + 6));
        usleep(5000);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return peak;
}

// The app's own peak resident memory on the way to the home page, as a
// separate process: a known player with the content stored, headless, from
// the first scene to "MyPage". The first start (a new player with the full
// download) is shown beside it. The stand-in listens on the port of the build
// settings' gateway, over HTTPS with a certificate made here.
void BM_AppPeakMemoryKnownPlayer(benchmark::State& state) {
    eng::log::setEnabled(false);
    Sample sample;
    const auto settings = startup_driver::standinSettings();
    testing_support::TempDir work;
    const auto certificate = testing_support::makeTestCertificate(work.path());
    if (!sample.ok || !settings || !certificate) {
        state.SkipWithError("the sample content, the settings or the certificate could not be made");
        return;
    }
    standin::StandinServer::Options options;
    options.seed = 11;
    options.dataDir = work.path() / "players";
    options.contentDir = sample.site;
    standin::StandinServer server(*settings, options);
    const int port = settings->defaultPort(47610);
    if (!server.startHttps(certificate->certFile.string(), certificate->keyFile.string(), port)) {
        state.SkipWithError(("port " + std::to_string(port) + " is taken (another stand-in running?)").c_str());
        return;
    }
    const fs::path data = work.path() / "data";
    const fs::path demo = sourceRoot() / "scripts" / "demo";
    const std::optional<long> first = runApp(data, certificate->certFile, demo / "new-player.txt");
    if (!first) {
        state.SkipWithError("the first start did not reach the home page");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        const std::optional<long> known = runApp(data, certificate->certFile, demo / "known-player.txt");
        if (!known) {
            state.SkipWithError("a known player's start did not reach the home page");
            return;
        }
        peak = std::max(peak, *known);
    }
    state.counters["app_peak_rss_kib"] = double(peak);
    state.counters["first_start_peak_rss_kib"] = double(*first);
}
BENCHMARK(BM_AppPeakMemoryKnownPlayer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
