// murkle-standin: the stand-in game server for local play, on 127.0.0.1 only.
//
//   murkle-standin [--port N] [--https-cert FILE --https-key FILE] [--settings FILE]
//                  [--cdn-url URL] [--content DIR [--content-port N]] [--data DIR] [--stories DIR]
//                  [--catalogue DIR] [--control]
//
// --data keeps the players in DIR/players.json, so they are still there when
// the stand-in starts again; without it they live only as long as the process.
// The port defaults to that of the settings' gateway host; the settings file
// defaults to the one the client was built from. --content serves a folder
// made by murkle-contentbuilder under /Bundle/, /Table/ and /Data/ on its own
// port (default 47612) and makes "GetClientInfo" answer that address as the
// content server; --cdn-url, when also given, overrides the address answered.
// --stories names the folder of story tables (the content source's
// clientData/Story) that the story operations follow. --catalogue names the
// content source whose standin/catalogue.json (and clientData cards) the
// reward and shop operations follow.
// --control turns on the fault switches, for example:
//   curl -X POST -d '' 'http://127.0.0.1:47610/_standin/maintenance?on=1&code=...'
// (also maintenance?on=0, hold?count=N&seconds=S, release, empty?count=N,
// garbage?count=N, stall?count=N, unknown-session-once, http500?count=N, drop-sessions) and
// GET /_standin/requests lists what arrived, without bodies. The content switches:
// content-http500?count=N, content-corrupt?file=Bundle/Android/bg100&count=N,
// content-empty?count=N, content-slow?count=N&piece=BYTES&pause=SECONDS,
// content-hold?count=N, content-release, content-hide-hash?file=Table/clientData.zip[&count=N],
// content-clear; GET /_standin/content-requests lists the content requests.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "server/BuildSettings.h"
#include "tools/standin/StandinServer.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: murkle-standin [--port N] [--https-cert FILE --https-key FILE] [--settings FILE]\n"
                 "                      [--cdn-url URL] [--content DIR [--content-port N]] [--data DIR]\n"
                 "                      [--stories DIR] [--catalogue DIR] [--control]\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string settingsPath = build_settings::settings_file_path();
    std::string cert, key;
    int port = -1;
    std::string cdnUrl;
    standin::StandinServer::Options options;
    options.contentPort = 47612;
    options.logRequests = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--control") {
            options.controlEndpoint = true;
            continue;
        }
        if (arg == "--port" || arg == "--https-cert" || arg == "--https-key" || arg == "--settings" ||
            arg == "--cdn-url" || arg == "--content" || arg == "--content-port" || arg == "--data" ||
            arg == "--stories" || arg == "--catalogue") {
            v = value();
        }
        if (!v) {
            usage();
            return 2;
        }
        if (arg == "--port") port = std::atoi(v);
        if (arg == "--https-cert") cert = v;
        if (arg == "--https-key") key = v;
        if (arg == "--settings") settingsPath = v;
        if (arg == "--cdn-url") cdnUrl = v;
        if (arg == "--content") options.contentDir = std::filesystem::path(v);
        if (arg == "--content-port") options.contentPort = std::atoi(v);
        if (arg == "--stories") options.storyTables = std::filesystem::path(v);
        if (arg == "--catalogue") options.rewardCatalogue = std::filesystem::path(v);
        if (arg == "--data") options.dataDir = std::filesystem::path(v);
    }
    if (!cdnUrl.empty()) options.cdnUrl = cdnUrl;
    std::error_code ec;
    if (options.contentDir && !std::filesystem::is_directory(*options.contentDir, ec)) {
        std::fprintf(stderr, "murkle-standin: the content folder %s is not there\n", options.contentDir->c_str());
        return 1;
    }
    if (options.rewardCatalogue && !std::filesystem::is_directory(*options.rewardCatalogue, ec)) {
        std::fprintf(stderr, "murkle-standin: the catalogue folder %s is not there\n", options.rewardCatalogue->c_str());
        return 1;
    }
    if (options.storyTables && !std::filesystem::is_directory(*options.storyTables, ec)) {
        std::fprintf(stderr, "murkle-standin: the story folder %s is not there\n", options.storyTables->c_str());
        return 1;
    }
    if (cert.empty() != key.empty()) {
        std::fprintf(stderr, "murkle-standin: --https-cert and --https-key go together\n");
        return 2;
    }
    std::string error;
    auto settings = standin::Settings::fromFile(settingsPath, error);
    if (!settings) {
        std::fprintf(stderr, "murkle-standin: %s\n", error.c_str());
        return 1;
    }
    if (port < 0) port = settings->defaultPort(47610);

    // Block the stop signals before the server's threads start, so only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    standin::StandinServer server(*settings, options);
    const auto bound = cert.empty() ? server.start(port) : server.startHttps(cert, key, port);
    if (!bound) return 1;
    std::printf("murkle-standin listening on %s://127.0.0.1:%d/\n", cert.empty() ? "http" : "https", *bound);
    if (auto* content = server.content()) {
        if (!cdnUrl.empty()) server.setClientInfoField("cdn_url", cdnUrl);
        std::printf("murkle-standin serving content from %s on %s/\n", content->root().c_str(),
                    content->baseUrl().c_str());
    }
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}
