#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Client.h"
#include "app/ScriptRunner.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "server/BuildSettings.h"
#include "server/ServerUtil.h"
#include "tests/boot/DownloadFixture.h"
#include "tests/support/Harness.h"
#include "tools/standin/StandinServer.h"

namespace startup_test {

namespace fs = std::filesystem;
using Json = nlohmann::json;

inline standin::Settings standinSettings() {
    std::string error;
    auto s = standin::Settings::fromFile(build_settings::settings_file_path(), error);
    EXPECT_TRUE(s) << error;
    return s ? *s : standin::Settings{};
}

// The stand-in game servers (a normal and a review gateway) with the sample
// content, kept in folders of their own so that they can be stopped and
// started again on the same players, like the stand-in of scripts/run. A
// client made after a restart is pointed at the new ports.
struct Servers {
    testing_support::TempDir dir;
    fs::path site = dir.path() / "site";
    fs::path players = dir.path() / "players";
    fs::path reviewPlayers = dir.path() / "review-players";
    std::unique_ptr<standin::StandinServer> game;
    std::unique_ptr<standin::StandinServer> review;
    int gamePort = 0;
    int reviewPort = 0;

    Servers() {
        fs::copy(download_test::sampleSite(), site, fs::copy_options::recursive);
        start();
    }
    ~Servers() { stop(); }

    // Starts both on the same folders. A restart takes new free ports: the old
    // ones may have gone to another process meanwhile.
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
        standin::StandinServer::Options options;
        options.seed = 11;
        options.dataDir = data;
        options.contentDir = site;
        auto server = std::make_unique<standin::StandinServer>(standinSettings(), options);
        const auto bound = server->start(0);
        EXPECT_TRUE(bound);
        port = bound.value_or(0);
        return server;
    }
};

// One start of the client on a data folder: a fresh engine with everything
// the app installs, pointed at the stand-ins, from the first scene on.
// Frames take a fixed 1/60 s; a frame with requests in flight first waits
// briefly on their sockets.
struct Client {
    eng::ManualWallClock* clock = nullptr;
    std::unique_ptr<eng::Engine> engine;
    bool failed = false;

    Client(Servers& servers, const fs::path& dataDir,
           const std::function<void(eng::Engine&)>& beforeStart = {}) {
        fs::create_directories(dataDir);
        auto wall = std::make_unique<eng::ManualWallClock>();
        clock = wall.get();
        eng::EngineConfig cfg;
        cfg.dataDir = dataDir;
        cfg.wallClock = std::move(wall);
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        app::installClient(*engine);
        ServerUtil::SetGatewayOverride(servers.base(servers.gamePort), servers.base(servers.reviewPort), "");
        if (beforeStart) beforeStart(*engine);
        engine->loadScene(app::kFirstScene);
    }

    void frame() {
        eng::HttpClient& http = engine->service<eng::HttpClient>();
        if (http.inFlight() > 0) http.waitForActivity(10);
        clock->advanceSeconds(1.0 / 60);
        engine->step(1.0 / 60);
    }
    // Frames until the condition holds; false (and a failure) when it never does.
    bool until(const std::function<bool()>& cond, int maxFrames, const char* what) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            frame();
        }
        if (cond()) return true;
        ADD_FAILURE() << "never: " << what;
        failed = true;
        return false;
    }

    eng::Object* find(const std::string& name) {
        eng::Object* found = nullptr;
        engine->forEachLiveObject([&](eng::Object& o) {
            if (!found && o.name() == name && o.activeInHierarchy()) found = &o;
        });
        return found;
    }
    bool shown(const std::string& name) { return find(name) != nullptr; }
    // Waits for the named object, lets the screen settle, and taps it as a finger would.
    bool tap(const std::string& name, int maxFrames = 3600) {
        if (!until([&] { return shown(name); }, maxFrames, name.c_str())) return false;
        for (int i = 0; i < 10; ++i) frame();
        eng::Object* o = find(name);
        if (!o) return false;
        eng::scriptedTap(*engine, *o);
        frame();
        frame();
        return true;
    }
    bool type(const std::string& field, const std::string& text) {
        eng::Object* o = find(field);
        auto* input = o ? o->getComponent<eng::InputField>() : nullptr;
        if (!input) return false;
        input->typeText(text);
        return true;
    }
    bool inScene(const std::string& scene) { return engine->activeSceneName() == scene; }

    // Runs a script of scripts/demo the way `murkle --script` does.
    app::ScriptRunner::Status runScript(const fs::path& file, std::string& error, int maxFrames = 40000) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        auto parsed = app::parseScript(text.str());
        EXPECT_EQ(parsed.error, "");
        app::ScriptRunner::Actions actions;
        actions.tap = [this](eng::Object& o) { eng::scriptedTap(*engine, o); };
        actions.type = [](eng::Object& o, const std::string& t) {
            auto* input = o.getComponent<eng::InputField>();
            if (input) input->typeText(t);
            return input != nullptr;
        };
        app::ScriptRunner runner(std::move(parsed.steps), std::move(actions));
        for (int i = 0; i < maxFrames; ++i) {
            const auto status = runner.beforeFrame(*engine);
            if (status != app::ScriptRunner::Status::Running) {
                error = runner.error();
                return status;
            }
            frame();
        }
        error = "the script did not end";
        return app::ScriptRunner::Status::Failed;
    }
};

inline fs::path sourceRoot() { return download_test::sourceRoot(); }

}  // namespace startup_test
