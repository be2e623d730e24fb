#include "boot/preinit.h"

#include "boot/pevoSDK_interface.h"
#include "boot/video_manager.h"
#include "boot/webView_manager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/device/Devices.h"
#include "server/fake_player.h"
#include "shell/AudioManager.h"
#include "shell/SceneChange.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"
#include "shell/setting_popUp.h"

namespace {

// The token lives with the running engine, so a test's fresh engine has none.
struct PushToken final : eng::EngineService {
    explicit PushToken(eng::Engine&) {}
    std::string token;
};

}  // namespace

std::string& preinit::FCMToken() { return eng::Engine::current().service<PushToken>().token; }

void preinit::OnTokenReceived(const std::string& token) {
    // The token identifies the device to the push service: its arrival is logged, never the token.
    eng::log::info("Received Registration Token (", token.size(), " characters)");
    FCMToken() = token;
}

void preinit::start() {
    eng::device::Devices& devices = engine().service<eng::device::Devices>();
    devices.keepAwake().setNeverSleep(true);
    eng::log::setEnabled(false);
    // Before any wait, so that the SDK starts in the first frame.
    pevoSDK_interface::GetInstance()->initSDK();
    devices.pushService().setTokenListener(&preinit::OnTokenReceived);
    startRoutine(init());
}

eng::Routine preinit::init() {
    eng::Engine& e = engine();
    e.service<eng::Prefs>().setInt("autoTicket_on", 0);
    auto noOverlay = [] { return !loading_manager::isInit(); };
    co_await eng::waitWhile(noOverlay);
    loading_manager::GetInstance()->startLoading(false, 0);
    // The first scene places each of these; a scene built without one keeps
    // the start waiting here behind the overlay.
    auto noWebView = [] { return !webView_manager::isInit(); };
    co_await eng::waitWhile(noWebView);
    auto noDialogs = [] { return !popUP_manager::isInit(); };
    co_await eng::waitWhile(noDialogs);
    auto noFilmPlayer = [] { return !video_manager::isInit(); };
    co_await eng::waitWhile(noFilmPlayer);
    auto noPlayerStatus = [] { return fake_player::instanse() == nullptr; };
    co_await eng::waitWhile(noPlayerStatus);

    setting_popUp::ApplyStoredSound(e);
    loading_manager::GetInstance()->DoneLoading();
    work_sceneChange(kTitleScene);
}

void preinit::work_sceneChange(const std::string& sceneName) { SceneChange::LoadScene(sceneName); }
