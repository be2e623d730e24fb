#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cassert>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "server/BuildSettings.h"
#include "server/DeEncode.h"
#include "server/ServerUtil.h"
#include "tools/standin/StandinServer.h"

namespace {

using Json = nlohmann::json;

// Carries no behaviour of its own; it gives the benchmark a component on which to start the call's
// routine.
class BenchHost final : public eng::Component {
public:
    ENG_COMPONENT(BenchHost)
};

Json echoAnswer() {
    Json answer = {{"errorCode", 0}, {"result", "ok"}};
    // UserData is dumped first, so it travels as a string holding JSON, not as a nested object.
    answer["UserData"] = Json{{"UID", "U1234567890"}, {"firstName", "真"}, {"lastName", "白"}}.dump();
    return answer;
}

// One call through the game's transport (envelope, session scramble, post,
// per-frame polling, reply reading) to the stand-in on loopback, timed against
// a bare cpp-httplib POST of an envelope of the same shape to the same server
// in the same run. The session is made once before the timing starts.
void BM_ServerRoundTrip(benchmark::State& state) {
    eng::log::setEnabled(false);
    std::string error;
    const auto settings = standin::Settings::fromFile(build_settings::settings_file_path(), error);
    assert(settings);
    standin::StandinServer::Options options;
    options.tcpNoDelay = true;
    standin::StandinServer server(*settings, options);
    server.registerOperation("Echo", [](standin::OperationCall&) { return echoAnswer(); });
    // Port 0 leaves the choice of a free port to the system, so both clients must take the number
    // from *port.
    const auto port = server.start(0);
    assert(port);

    eng::EngineConfig config;
    config.wallClock = std::make_unique<eng::ManualWallClock>();
    auto engine = std::make_unique<eng::Engine>(std::move(config));
    const std::string base = "http://127.0.0.1:" + std::to_string(*port) + "/";
    ServerUtil::SetGatewayOverride(base, base, "");
    auto* host = eng::Object::create("bench")->addComponent<BenchHost>();
    auto& http = engine->service<eng::HttpClient>();

    long frames = 0;
    auto ownCall = [&] {
        auto output = std::make_shared<ServerResponseObject>();
        auto handle = host->startRoutine(ServerUtil::RESTCall("Echo", std::make_shared<ServerParams>(), output));
        // Nothing else steps this engine, so the routine only moves on while this loop turns. The
        // 0.001 is engine time; the measured time comes from the real clock.
        while (handle.running()) {
            http.waitForActivity(1);
            engine->step(0.001);
            ++frames;
        }
        return !output->IsFailed;
    };
    if (!ownCall()) {
        state.SkipWithError("the first call failed");
        return;
    }
    const auto session = ServerUtil::GetSession(base);
    httplib::Client bare("127.0.0.1", *port);
    bare.set_keep_alive(true);
    bare.set_tcp_nodelay(true);
    const httplib::Headers headers = {{"X-Parse-Application-Id", build_settings::sid()},
                                      {"X-Parse-REST-API-Key", build_settings::rest_id()}};
    int32_t bareToken = 1;

    eng::SteadyRealClock clock;
    double own = 0, reference = 0;
    for (auto _ : state) {
        const double t0 = clock.seconds();
        const bool ok = ownCall();
        // Sealing the parameters falls between t1 and t2, so the reference pays for its envelope
        // as well as for the post.
        const double t1 = clock.seconds();
        // A new token each time, so the server runs the operation as it does for the client.
        const std::string param = Json{{"token", bareToken++}}.dump();
        const std::string body =
            Json{{"sessionID", session->ID},
                 {"param", DeEncode::EncryptFast(param, session->Key, DeEncode::Compression::None).value}}
                .dump();
        auto res = bare.Post("/Echo", headers, body, "application/json;charset=utf-8");
        const double t2 = clock.seconds();
        // A failed pair leaves before the sums, so neither total gains a half without its partner.
        if (!ok || !res || res->status != 200) {
            state.SkipWithError("a round trip failed");
            break;
        }
        own += t1 - t0;
        reference += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    // The added 1 is the untimed first call, whose frames are counted too: 1000 iterations share
    // the frames of 1001 calls.
    state.counters["frames_per_call"] = double(frames) / double(state.iterations() + 1);
    state.counters["ratio_to_bare_httplib_post"] = reference > 0 ? own / reference : 0;
    // The engine goes before the server, the same order in which the early returns destroy them;
    // host and http are dangling from here on.
    engine.reset();
    server.stop();
}
BENCHMARK(BM_ServerRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
