#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Client.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "server/BuildSettings.h"
#include "server/ServerUtil.h"
#include "tests/support/Harness.h"
#include "tools/standin/StandinServer.h"

// The whole client started against the stand-in on loopback, as
// `scripts/run` starts it but headless and frame by frame; used by the
// start-up tests and the start-up benchmark, so it reports with results
// rather than test failures.
namespace startup_driver {

namespace fs = std::filesystem;

inline std::optional<standin::Settings> standinSettings() {
    std::string error;
    return standin::Settings::fromFile(build_settings::settings_file_path(), error);
}

// The stand-in game servers (a normal and a review gateway) serving a built
// content folder, each keeping its players in a folder of its own so that
// they can be stopped and started again on the same players, like the
// stand-in of scripts/run. A restart takes new free ports (the old ones may
// have gone to another process meanwhile); a client made after it is
// pointed at them.
struct Servers {
    testing_support::TempDir dir;
    fs::path site;
    fs::path players = dir.path() / "players";
    fs::path reviewPlayers = dir.path() / "review-players";
    std::unique_ptr<standin::StandinServer> game;
    std::unique_ptr<standin::StandinServer> review;
    int gamePort = 0;
    int reviewPort = 0;

    // The content source whose reward catalogue (home banners and ticker,
    // login bonuses, shop) the game stand-in follows; none when empty.
    std::optional<fs::path> rewardCatalogue;
    // With story tables the story operations follow them; without, every
    // start is refused as not opened.
    std::optional<fs::path> storyTables;

    explicit Servers(fs::path contentSite, std::optional<fs::path> rewards = std::nullopt,
                     std::optional<fs::path> stories = std::nullopt)
        : site(std::move(contentSite)), rewardCatalogue(std::move(rewards)), storyTables(std::move(stories)) {
        start();
    }
    ~Servers() { stop(); }

    bool running() const { return gamePort && reviewPort; }
    void start() {
        game = make(players, gamePort);
        review = make(reviewPlayers, reviewPort);
    }
    void stop() {
        game.reset();
        review.reset();
    }
    std::string base(int port) const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    standin::ContentServer& content() { return *game->content(); }

    // The operations the server ran, in order, "CreateSession" included.
    static std::vector<std::string> operations(const standin::StandinServer& server) {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            if (r.outcome == standin::ReceivedRequest::Outcome::Executed) out.push_back(r.operation);
        return out;
    }
    // The content files served since the last call, hash files apart.
    std::vector<std::string> fetchedFiles() {
        std::vector<std::string> out;
        for (const auto& r : content().requests()) {
            const bool hash = r.path.size() > 5 && r.path.compare(r.path.size() - 5, 5, ".hash") == 0;
            if (!hash && r.status == 200) out.push_back(r.path);
        }
        content().clearRequests();
        return out;
    }

private:
    std::unique_ptr<standin::StandinServer> make(const fs::path& data, int& port) {
        port = 0;
        const auto settings = standinSettings();
        if (!settings) return nullptr;
        standin::StandinServer::Options options;
        options.seed = 11;
        options.dataDir = data;
        options.contentDir = site;
        options.rewardCatalogue = rewardCatalogue;
        options.storyTables = storyTables;
        auto server = std::make_unique<standin::StandinServer>(*settings, options);
        port = server->start(0).value_or(0);
        return server;
    }
};

// The `nth` of the shown objects named `name`, in the order of the scene tree.
inline eng::Object* findShown(eng::Engine& engine, const std::string& name, int nth = 1) {
    eng::Object* found = nullptr;
    int seen = 0;
    engine.forEachLiveObject([&](eng::Object& o) {
        if (!found && o.name() == name && o.activeInHierarchy() && ++seen == nth) found = &o;
    });
    return found;
}

// One start of the client on a data folder: a fresh engine with everything
// the app installs, pointed at the stand-ins, from the first scene on.
// Frames take a fixed 1/60 s; a frame with requests in flight first waits
// until their replies have come, however busy the machine, so a run takes the
// same frames every time; replies a stand-in holds on purpose are not waited on.
struct Client {
    static constexpr int kSettleFrames = 10;
    // Real seconds a frame waits at most on a reply that is neither come nor held.
    static constexpr double kReplyWaitSeconds = 5;

    Servers* servers = nullptr;

    eng::ManualWallClock* clock = nullptr;
    std::unique_ptr<eng::Engine> engine;
    // Runs after every frame, with whether the frame was the driver's own wait
    // before a tap (the benchmark leaves those out).
    std::function<void(bool settling)> afterFrame;

    Client(Servers& servers, const fs::path& dataDir, uint64_t seed = 0x5eed,
           const std::function<void(eng::Engine&)>& beforeStart = {}) {
        this->servers = &servers;
        fs::create_directories(dataDir);
        auto wall = std::make_unique<eng::ManualWallClock>();
        clock = wall.get();
        eng::EngineConfig cfg;
        cfg.dataDir = dataDir;
        cfg.seed = seed;
        cfg.wallClock = std::move(wall);
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        app::installClient(*engine);
        ServerUtil::SetGatewayOverride(servers.base(servers.gamePort), servers.base(servers.reviewPort), "");
        if (beforeStart) beforeStart(*engine);
        engine->loadScene(app::kFirstScene);
    }
    virtual ~Client() = default;

    void frame(bool settling = false) {
        eng::HttpClient& http = engine->service<eng::HttpClient>();
        if (http.inFlight() > 0) http.waitForReplies([this] { return heldReplies(); }, kReplyWaitSeconds);
        clock->advanceSeconds(1.0 / 60);
        engine->step(1.0 / 60);
        if (afterFrame) afterFrame(settling);
    }
    // Replies and bodies the stand-ins keep back for a fault test.
    size_t heldReplies() const {
        size_t held = 0;
        for (standin::StandinServer* server : {servers->game.get(), servers->review.get()}) {
            if (!server) continue;
            held += server->heldReplies();
            if (const standin::ContentServer* content = server->content()) held += content->heldBodies();
        }
        return held;
    }
    // Frames until the condition holds; false when it never does.
    virtual bool until(const std::function<bool()>& cond, int maxFrames, const char* what) {
        (void)what;
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            frame();
        }
        return cond();
    }

    eng::Object* find(const std::string& name, int nth = 1) { return findShown(*engine, name, nth); }
    bool shown(const std::string& name) { return find(name) != nullptr; }
    bool inScene(const std::string& scene) { return engine->activeSceneName() == scene; }
    // Waits for the named object, lets the screen settle as a person would
    // before touching it, and taps it through the same input path as a finger.
    bool tap(const std::string& name, int maxFrames = 3600) {
        if (!until([&] { return shown(name); }, maxFrames, name.c_str())) return false;
        for (int i = 0; i < kSettleFrames; ++i) frame(true);
        eng::Object* o = find(name);
        if (!o) return false;
        eng::scriptedTap(*engine, *o);
        frame(true);
        frame(true);
        return true;
    }
    bool type(const std::string& field, const std::string& text) {
        eng::Object* o = find(field);
        auto* input = o ? o->getComponent<eng::InputField>() : nullptr;
        if (!input) return false;
        input->typeText(text);
        return true;
    }
};

}  // namespace startup_driver
