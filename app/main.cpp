#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Client.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/core/RunLog.h"
#include "engine/desktop/CommandLineDeepLinks.h"
#include "engine/desktop/DesktopExternalLinks.h"
#include "engine/desktop/DesktopWebView.h"
#include "engine/device/Devices.h"
#include "server/BuildSettings.h"
#include "server/ServerUtil.h"
#include "engine/image/ImageCodec.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace {

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

// A window when there is a display to put it on, otherwise the same drawing
// into memory; false only when a picture was asked for and none can be made.
bool openRenderer(eng::Renderer& renderer, const app::Options& opts) {
    if (!opts.headless && opts.screenshot.empty() && hasDisplay()) {
        eng::Renderer::Options window;
        window.mode = eng::Renderer::Mode::Window;
        const auto opened = renderer.open(window);
        if (opened) return true;
        eng::log::warn("murkle: no window (", opened.error(), "); running headless");
    }
    eng::Renderer::Options headless;
    headless.mode = eng::Renderer::Mode::Headless;
    // Only a screenshot is ever seen of a headless run.
    headless.drawing = eng::Renderer::Drawing::WhenRead;
    const auto opened = renderer.open(headless);
    if (opened) return true;
    if (!opts.screenshot.empty()) {
        std::fprintf(stderr, "murkle: cannot draw the screenshot: %s\n", opened.error().c_str());
        return false;
    }
    eng::log::warn("murkle: running without drawing: ", opened.error());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto opts = app::parseOptions(args, std::getenv("HOME"), std::getenv("XDG_DATA_HOME"));
    if (!opts) {
        app::printUsage();
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(opts->dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "murkle: cannot make the data folder %s\n", opts->dataDir.c_str());
        return 1;
    }

    std::optional<app::ScriptRunner> runner;
    std::vector<app::ScriptStep> scriptSteps;
    if (!opts->script.empty()) {
        std::ifstream in(opts->script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "murkle: cannot read the script %s\n", opts->script.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        auto parsed = app::parseScript(ss.str());
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "murkle: %s: %s\n", opts->script.c_str(), parsed.error.c_str());
            return 2;
        }
        scriptSteps = std::move(parsed.steps);
    }

    eng::Engine engine(app::engineConfig(*opts));
    // What the client does goes to the data folder and to standard error, also
    // after the first scene switched the platform log's own output off.
    auto& runLog = engine.service<eng::RunLog>();
    runLog.setStandardError(true);
    std::string logReason;
    if (!runLog.openFile(opts->dataDir / app::kRunLogFile, logReason)) eng::log::warn("murkle: ", logReason);
    eng::runLog("start", "murkle", opts->headless ? " headless" : "", opts->script.empty() ? "" : ", script ",
                opts->script.string());
    if (!opts->script.empty()) {
        // Scripted taps and typing take the same input paths as a person's.
        app::ScriptRunner::Actions actions;
        actions.tap = [&engine](eng::Object& o) { eng::scriptedTap(engine, o); };
        actions.type = [](eng::Object& o, const std::string& text) {
            auto* field = o.getComponent<eng::InputField>();
            if (!field) return false;
            field->typeText(text);
            return true;
        };
        actions.screenshot = [&engine](const std::string& file) -> std::string {
            const auto frame = engine.service<eng::Renderer>().readFrame();
            if (!frame) return "no frame was drawn";
            if (!eng::writePngFile(*frame, file)) return "cannot write it";
            return {};
        };
        runner.emplace(std::move(scriptSteps), std::move(actions));
    }
    eng::Renderer& renderer = engine.service<eng::Renderer>();
    if (!openRenderer(renderer, *opts)) return 1;
    if (renderer.mode() == eng::Renderer::Mode::Window) {
        // Headless runs stay silent and keep the recording backend.
        std::string reason;
        if (auto sound = eng::SdlMixerBackend::open(reason))
            engine.service<eng::AudioSystem>().setBackend(std::move(sound));
        else
            eng::log::warn("murkle: ", reason, "; running without sound");
    }
    app::installClient(engine);
    // The desktop's own devices: the browser for web pages, the page panel and
    // the command line's deep link.
    auto& devices = engine.service<eng::device::Devices>();
    devices.setExternalLinks(std::make_unique<eng::desktop::DesktopExternalLinks>());
    auto webView = std::make_unique<eng::desktop::DesktopWebView>(engine);
    if (!opts->trustCa.empty()) webView->setExtraCaFile(opts->trustCa.string());
    devices.setWebView(std::move(webView));
    devices.setDeepLinks(std::make_unique<eng::desktop::CommandLineDeepLinks>(opts->deepLink));
    if (!opts->gateway.empty()) {
        ServerUtil::SetGatewayOverride(opts->gateway, opts->gateway, opts->trustCa.string());
    } else if (!opts->trustCa.empty()) {
        // The gateways stay the ones of the build settings; only the extra trust is added.
        ServerUtil::SetGatewayOverride("https://" + build_settings::gateway_host() + "/",
                                       "https://" + build_settings::audit_gateway_host() + "/", opts->trustCa.string());
    }
    engine.loadScene(app::kFirstScene);

    eng::FramePacer pacer;
    const double fixedDt = 1.0 / 60.0;
    // Between frames the time left goes to the network, so that a download is
    // not held to what a frame can take in.
    eng::HttpClient& http = engine.service<eng::HttpClient>();
    const auto moveArrivedData = [&http](double seconds) { return http.idle(seconds); };
    constexpr double kReplyWaitSeconds = 5;
    bool waitOnReplies = true;
    for (long frame = 0;; ++frame) {
        if (opts->frames && frame >= *opts->frames) break;
        if (runner) {
            const auto st = runner->beforeFrame(engine);
            if (st == app::ScriptRunner::Status::Failed) {
                eng::runLog("script", opts->script.string(), ": ", runner->error());
                return 3;
            }
            if (st == app::ScriptRunner::Status::Finished) break;
        }
        // A counted run steps a fixed time per frame; a frame with requests in
        // flight first waits until their replies have come, so that a reply
        // takes the same frames in every run however busy the machine is. A
        // server that keeps a reply back costs one long wait, not one a frame:
        // the frames go on without waiting until nothing is in flight again.
        if (opts->frames && http.inFlight() > 0) {
            if (waitOnReplies) waitOnReplies = http.waitForReplies({}, kReplyWaitSeconds);
        } else {
            waitOnReplies = true;
        }
        const double dt = opts->frames ? fixedDt : pacer.waitForNextFrame(moveArrivedData);
        // Events that came in while waiting count in this frame.
        renderer.pumpEvents();
        engine.step(dt);
        if (engine.service<eng::Input>().quitRequested()) break;
    }
    if (!opts->screenshot.empty()) {
        const auto frame = renderer.readFrame();
        if (!frame) {
            std::fprintf(stderr, "murkle: no frame was drawn\n");
            return 1;
        }
        if (!eng::writePngFile(*frame, opts->screenshot)) {
            std::fprintf(stderr, "murkle: cannot write %s\n", opts->screenshot.c_str());
            return 1;
        }
    }
    return 0;
}
