#include "app/ClientRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Client.h"
#include "app/ScriptRunner.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RunLog.h"
#include "engine/desktop/CommandLineDeepLinks.h"
#include "engine/desktop/DesktopExternalLinks.h"
#include "engine/desktop/DesktopWebView.h"
#include "engine/device/Devices.h"
#include "engine/image/ImageCodec.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "server/BuildSettings.h"
#include "server/ServerUtil.h"

namespace app {
namespace {

constexpr double kFixedDt = 1.0 / 60.0;
// Real seconds a counted frame waits at most on the replies in flight.
constexpr double kReplyWaitSeconds = 5;

}  // namespace

ClientRun::ClientRun(Options options, WindowSize window) : m_options(std::move(options)), m_window(window) {}

ClientRun::~ClientRun() = default;

eng::Renderer& ClientRun::renderer() { return m_engine->service<eng::Renderer>(); }

std::optional<int> ClientRun::start() {
    const Options& opts = m_options;
    std::error_code ec;
    std::filesystem::create_directories(opts.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "murkle: cannot make the data folder %s\n", opts.dataDir.c_str());
        return 1;
    }

    std::vector<ScriptStep> scriptSteps;
    if (!opts.script.empty()) {
        std::ifstream in(opts.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "murkle: cannot read the script %s\n", opts.script.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        auto parsed = parseScript(ss.str());
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "murkle: %s: %s\n", opts.script.c_str(), parsed.error.c_str());
            return 2;
        }
        scriptSteps = std::move(parsed.steps);
    }

    m_engine = std::make_unique<eng::Engine>(engineConfig(opts));
    eng::Engine& engine = *m_engine;
    // What the client does goes to the data folder and to standard error, also
    // after the first scene switched the platform log's own output off.
    auto& runLog = engine.service<eng::RunLog>();
    runLog.setStandardError(true);
    std::string logReason;
    if (!runLog.openFile(opts.dataDir / kRunLogFile, logReason)) eng::log::warn("murkle: ", logReason);
    eng::runLog("start", "murkle", opts.headless ? " headless" : "", opts.script.empty() ? "" : ", script ",
                opts.script.string());
    if (!opts.script.empty()) {
        // Scripted taps and typing take the same input paths as a person's.
        ScriptRunner::Actions actions;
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
        m_runner = std::make_unique<ScriptRunner>(std::move(scriptSteps), std::move(actions));
    }
    if (!openRenderer()) return m_status;
    eng::Renderer& renderer = engine.service<eng::Renderer>();
    if (renderer.mode() == eng::Renderer::Mode::Window) {
        // Headless runs stay silent and keep the recording backend.
        std::string reason;
        if (auto sound = eng::SdlMixerBackend::open(reason))
            engine.service<eng::AudioSystem>().setBackend(std::move(sound));
        else
            eng::log::warn("murkle: ", reason, "; running without sound");
    }
    installClient(engine);
    // The desktop's own devices: the browser for web pages, the page panel and
    // the command line's deep link.
    auto& devices = engine.service<eng::device::Devices>();
    devices.setExternalLinks(std::make_unique<eng::desktop::DesktopExternalLinks>());
    auto webView = std::make_unique<eng::desktop::DesktopWebView>(engine);
    if (!opts.trustCa.empty()) webView->setExtraCaFile(opts.trustCa.string());
    devices.setWebView(std::move(webView));
    devices.setDeepLinks(std::make_unique<eng::desktop::CommandLineDeepLinks>(opts.deepLink));
    if (!opts.gateway.empty()) {
        ServerUtil::SetGatewayOverride(opts.gateway, opts.gateway, opts.trustCa.string());
    } else if (!opts.trustCa.empty()) {
        // The gateways stay the ones of the build settings; only the extra trust is added.
        ServerUtil::SetGatewayOverride("https://" + build_settings::gateway_host() + "/",
                                       "https://" + build_settings::audit_gateway_host() + "/", opts.trustCa.string());
    }
    engine.loadScene(kFirstScene);
    return std::nullopt;
}

// A window when there is a display to put it on (or SDL was asked for a
// driver by name), otherwise the same drawing into memory when something
// drives the run; false, with m_status set, when the run cannot go on.
bool ClientRun::openRenderer() {
    const Options& opts = m_options;
    eng::Renderer& renderer = m_engine->service<eng::Renderer>();
    const bool wantsWindow = !opts.headless && opts.screenshot.empty();
    std::string noWindow;
    if (wantsWindow) {
        if (eng::Renderer::windowCanBeTried()) {
            eng::Renderer::Options window;
            window.mode = eng::Renderer::Mode::Window;
            window.width = m_window.width;
            window.height = m_window.height;
            const auto opened = renderer.open(window);
            if (opened) return true;
            noWindow = opened.error();
        } else {
            noWindow = "no display to show a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
        }
        if (m_runner == nullptr && !opts.frames) {
            // Nobody could see or touch a window-less run of its own: it would
            // wait on the title for ever.
            eng::runLog("error", "murkle: ", noWindow);
            std::fprintf(stderr,
                         "murkle: %s.\n"
                         "Without a display the client runs headless, driven by a script (the README describes\n"
                         "the scripts), for example from the source folder:\n"
                         "    scripts/run --headless --script scripts/demo/new-player.txt\n"
                         "or draws one picture:\n"
                         "    scripts/run --headless --frames 600 --screenshot shot.png\n",
                         noWindow.c_str());
            m_status = kNoDisplayStatus;
            return false;
        }
        eng::log::warn("murkle: no window (", noWindow, "); running headless");
    }
    eng::Renderer::Options headless;
    headless.mode = eng::Renderer::Mode::Headless;
    // Only a screenshot is ever seen of a headless run.
    headless.drawing = eng::Renderer::Drawing::WhenRead;
    const auto opened = renderer.open(headless);
    if (opened) return true;
    if (!opts.screenshot.empty()) {
        std::fprintf(stderr, "murkle: cannot draw the screenshot: %s\n", opened.error().c_str());
        m_status = 1;
        return false;
    }
    eng::log::warn("murkle: running without drawing: ", opened.error());
    return true;
}

bool ClientRun::frame() {
    const Options& opts = m_options;
    eng::Engine& engine = *m_engine;
    if (opts.frames && m_frame >= *opts.frames) return false;
    if (m_runner) {
        const auto st = m_runner->beforeFrame(engine);
        if (st == ScriptRunner::Status::Failed) {
            eng::runLog("script", opts.script.string(), ": ", m_runner->error());
            m_status = 3;
            return false;
        }
        if (st == ScriptRunner::Status::Finished) return false;
    }
    // A counted run steps a fixed time per frame; a frame with requests in
    // flight first waits until their replies have come, so that a reply
    // takes the same frames in every run however busy the machine is. A
    // server that keeps a reply back costs one long wait, not one a frame:
    // the frames go on without waiting until nothing is in flight again.
    eng::HttpClient& http = engine.service<eng::HttpClient>();
    if (opts.frames && http.inFlight() > 0) {
        if (m_waitOnReplies) m_waitOnReplies = http.waitForReplies({}, kReplyWaitSeconds);
    } else {
        m_waitOnReplies = true;
    }
    // Between frames the time left goes to the network, so that a download is
    // not held to what a frame can take in.
    const double dt = opts.frames ? kFixedDt
                                  : m_pacer.waitForNextFrame([&http](double seconds) { return http.idle(seconds); });
    // Events that came in while waiting count in this frame.
    renderer().pumpEvents();
    engine.step(dt);
    ++m_frame;
    return !engine.service<eng::Input>().quitRequested();
}

int ClientRun::finish() {
    if (m_status != 0 || m_options.screenshot.empty()) return m_status;
    const auto frame = renderer().readFrame();
    if (!frame) {
        std::fprintf(stderr, "murkle: no frame was drawn\n");
        return 1;
    }
    if (!eng::writePngFile(*frame, m_options.screenshot)) {
        std::fprintf(stderr, "murkle: cannot write %s\n", m_options.screenshot.c_str());
        return 1;
    }
    return 0;
}

}  // namespace app
