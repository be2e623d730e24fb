#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/net/HttpClient.h"
#include "server/BuildSettings.h"
#include "server/ServerAPIManager.h"
#include "server/ServerUtil.h"
#include "tests/scenario/StoryPageFixture.h"
#include "tools/standin/StandinServer.h"

namespace story_test {

inline std::filesystem::path sourceRoot() {
    const char* root = std::getenv("MURKLE_SOURCE_DIR");
    EXPECT_TRUE(root) << "MURKLE_SOURCE_DIR names the source tree";
    return root ? std::filesystem::path(root) : std::filesystem::path(".");
}

// A data file of the sample content's "eventlist" folder, as plain JSON.
inline Json sampleEventFile(const std::string& name) {
    std::ifstream in(sourceRoot() / "content/sample/eventlist" / (name + ".json"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json j = Json::parse(text.str(), nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << name;
    return j;
}

// The stand-in game server on loopback, following the sample story tables and
// keeping its players in a folder of its own. It is made before the story
// stage and goes after it, so the client's connections close before the
// server waits for its threads.
struct StandinHolder {
    std::shared_ptr<standin::ManualStandinClock> clock = std::make_shared<standin::ManualStandinClock>();
    testing_support::TempDir data;
    std::unique_ptr<standin::StandinServer> server;
    int port = 0;

    StandinHolder() { startServer(0); }

    static standin::Settings settings() {
        std::string error;
        auto s = standin::Settings::fromFile(build_settings::settings_file_path(), error);
        EXPECT_TRUE(s) << error;
        return s ? *s : standin::Settings{};
    }
    void startServer(int onPort) {
        standin::StandinServer::Options options;
        options.clock = clock;
        options.seed = 11;
        options.tcpNoDelay = true;
        options.storyTables = sourceRoot() / "content/sample/clientData/Story";
        options.dataDir = data.path();
        server = std::make_unique<standin::StandinServer>(settings(), options);
        const auto bound = server->start(onPort);
        EXPECT_TRUE(bound);
        port = bound.value_or(0);
    }
    std::string gateway() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
};

// A story page whose chapters report to the stand-in, with a player logged in.
struct StoryServerStage : StandinHolder, StoryStage {
    explicit StoryServerStage(const std::map<std::string, Json>& chapters, ModeBuilder realModes = {})
        : StoryStage(chapters, Server::Real, std::move(realModes)) {
        ServerUtil::SetGatewayOverride(gateway(), gateway(), "");
    }

    // One frame, after waiting a little on the sockets so replies can arrive.
    void frame() {
        engine().service<eng::HttpClient>().waitForActivity(5);
        h.step(1);
    }
    template <class F>
    bool pumpUntil(F&& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // Frames until nothing of the client has waited on the server for a few
    // frames, so a reply that sends the next request has sent it.
    bool settle() {
        int quiet = 0;
        return pumpUntil([&] {
            quiet = engine().service<eng::HttpClient>().inFlight() == 0 ? quiet + 1 : 0;
            return quiet >= 3;
        });
    }

    // A new player, logged in as a guest, whose cached records are the server's.
    void login() {
        bool done = false;
        ServerAPIManager::GetInstance()->Login("guest", "chapter-flow", [&](std::optional<std::string>) { done = true; });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        uid = ServerResCache::UserData()->UID;
    }
    // The player's state of record, changed under the server's lock.
    template <class F>
    auto player(F&& f) {
        return server->withPlayers([&](standin::PlayerStore& store) { return f(*store.find(uid)); });
    }
    // Past the prologue with the first episode open and its first chapter played.
    void inEpisodeOne(std::vector<int> done = {10001001}, int motedo = 0) {
        player([&](standin::Player& p) {
            p.userData["tutorialProgress"] = 2;
            p.motedoData["motedo"] = motedo;
            p.seriesRecords[0]["openEpisode"] = Json::array({0, 1});
            p.seriesRecords[0]["currentEpisodeID"] = 1;
            p.seriesRecords[0]["currentChapterDone"] = done;
            return 0;
        });
        ServerResCache::UserData()->tutorialProgress = 2;
    }

    // The stand-in stops and starts again on the same port, its players read
    // back from its folder; the client makes a new session.
    void restartServer() {
        server->stop();
        startServer(port);
        ServerUtil::ClearSession();
    }

    // "StoryFinish {"chapterID":10001002,"endEvent":2}": what reached the
    // stand-in, without the transport's own keys.
    std::vector<std::string> requests(const std::string& prefix = "Story") const {
        std::vector<std::string> out;
        for (const auto& r : server->requests()) {
            if (r.operation.rfind(prefix, 0) != 0 && r.operation.rfind("Skip", 0) != 0) continue;
            Json params = r.params;
            if (params.is_object()) {
                params.erase("UID");
                params.erase("token");
            }
            out.push_back(r.operation + " " + params.dump());
        }
        return out;
    }
    // Answers an operation with this next step from now on.
    void answer(const std::string& operation, Json storyStart, int errorCode = 0, const std::string& result = "") {
        server->registerOperation(operation, [storyStart, errorCode, result](standin::OperationCall&) {
            Json a = {{"errorCode", errorCode}, {"result", result}};
            if (errorCode == 0) a["StoryStartData"] = storyStart;
            return a;
        });
    }

    std::string uid;
};

// A stored next step as the server writes it.
inline Json nextStep(const std::string& command, int seriesID, int episodeID, int chapterID,
                     const std::string& label = "") {
    return {{"command", command},     {"seriesID", seriesID}, {"episodeID", episodeID},       {"chapterID", chapterID},
            {"labelID", label},       {"motedoRequest", 0},   {"currentPenaltyScore", 0}};
}

}  // namespace story_test
