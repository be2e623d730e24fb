#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "server/BuildSettings.h"
#include "server/DeEncode.h"
#include "server/ServerUiHooks.h"
#include "server/ServerUtil.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "tools/standin/StandinServer.h"

namespace server_test {

using Json = nlohmann::json;
using testing_support::LogCapture;

// Runs routines for a test; the tests own nothing else in the scene.
class RoutineHost final : public eng::Component {
public:
    ENG_COMPONENT(RoutineHost)
};

// The dialog service as the shell gives it to the server: one connection-
// failure dialog whose newest OK action wins, and a kept maintenance dialog
// that refuses further top-most dialogs while it is open.
class FakeDialogs {
public:
    void install() {
        ServerUiHooks::SetConnectionFailureHook([this](const std::string& text, std::function<void()> onOk) {
            if (maintenanceOpen) return false;
            ++connectionShows;
            connectionOpen = true;
            connectionText = text;
            m_onOk = std::move(onOk);
            return true;
        });
        ServerUiHooks::SetMaintenanceHook([this](const std::string& text) {
            ++maintenanceShows;
            maintenanceOpen = true;
            maintenanceText = text;
        });
    }
    // The player presses OK on the connection-failure dialog.
    void pressOk() {
        ASSERT_TRUE(connectionOpen) << "no connection-failure dialog is open";
        connectionOpen = false;
        auto ok = std::move(m_onOk);
        m_onOk = {};
        ok();
    }

    int connectionShows = 0;
    bool connectionOpen = false;
    std::string connectionText;
    int maintenanceShows = 0;
    bool maintenanceOpen = false;
    std::string maintenanceText;

private:
    std::function<void()> m_onOk;
};

// The stand-in speaks with the credentials the client is built with.
inline standin::Settings buildSettings() {
    std::string error;
    auto s = standin::Settings::fromFile(build_settings::settings_file_path(), error);
    EXPECT_TRUE(s) << error;
    return s ? *s : standin::Settings{};
}

inline std::string baseOf(int port, const char* scheme = "http") {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + "/";
}

// A fresh engine with the client pointed at a stand-in server on loopback.
// Frames run with a small real-time delta, so only the steps a test takes on
// purpose move the resend clocks far.
class ServerWorld {
public:
    static constexpr double kFrame = 0.001;

    // The stand-in runs with these options, on a manual clock and a fixed seed.
    explicit ServerWorld(standin::StandinServer::Options options = {}) : harness(kFrame) {
        clock = std::make_shared<standin::ManualStandinClock>();
        options.clock = clock;
        options.seed = 7;
        options.tcpNoDelay = true;
        server = std::make_unique<standin::StandinServer>(buildSettings(), options);
        const auto bound = server->start(0);
        EXPECT_TRUE(bound);
        port = bound.value_or(0);
        gateway = baseOf(port);
        ServerUtil::SetGatewayOverride(gateway, gateway, "");
        host = eng::Object::create("tests")->addComponent<RoutineHost>();
        dialogs.install();
    }

    eng::Engine& engine() { return harness.engine(); }
    eng::HttpClient& http() { return engine().service<eng::HttpClient>(); }

    // One frame, waiting a little on the sockets first so replies can arrive.
    void frame(double dt = kFrame) {
        http().waitForActivity(5);
        harness.step(1, dt);
    }
    template <class F>
    bool pumpUntil(F&& cond, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            frame();
        }
        return cond();
    }
    // Runs a routine on the host and steps until it ends.
    bool run(eng::Routine routine, int maxFrames = 4000) {
        auto handle = host->startRoutine(std::move(routine));
        return pumpUntil([&] { return !handle.running(); }, maxFrames);
    }
    // One transport call to the normal gateway, run to its end.
    std::shared_ptr<ServerResponseObject> call(const std::string& fn, ServerParams params = {}) {
        auto output = std::make_shared<ServerResponseObject>();
        EXPECT_TRUE(run(ServerUtil::RESTCall(fn, std::make_shared<ServerParams>(std::move(params)), output)));
        return output;
    }
    // Every request that reached the stand-in for an operation.
    std::vector<standin::ReceivedRequest> requestsOf(const std::string& op) const {
        std::vector<standin::ReceivedRequest> out;
        for (auto& r : server->requests()) {
            if (r.operation == op) out.push_back(r);
        }
        return out;
    }
    // The plain parameters of a request, deciphered with the client's session key.
    std::string paramText(const standin::ReceivedRequest& r) const {
        const Json envelope = Json::parse(r.body);
        const auto session = ServerUtil::GetSession(gateway);
        if (!session) return {};
        const auto plain =
            DeEncode::DecryptFast(envelope.at("param").get<std::string>(), session->Key, DeEncode::Compression::None);
        return plain.value;
    }

    // The server outlives the engine, so the client's connections are closed
    // before the server waits for its threads.
    std::shared_ptr<standin::ManualStandinClock> clock;
    std::unique_ptr<standin::StandinServer> server;
    testing_support::Harness harness;
    int port = 0;
    std::string gateway;
    RoutineHost* host = nullptr;
    FakeDialogs dialogs;
};

}  // namespace server_test
