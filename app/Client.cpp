#include "app/Client.h"

#include <memory>
#include <optional>
#include <string>

#include "boot/AssetBundleManager.h"
#include "boot/DevelopmentPublisherSdk.h"
#include "boot/TitleHooks.h"
#include "boot/preinit.h"
#include "boot/templates/DownloadTemplates.h"
#include "boot/templates/StartScenes.h"
#include "boot/pevoSDK_interface.h"
#include "boot/templates/VideoTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/device/Devices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "engine/video/FilmPlayer.h"
#include "scenario/ADVManager.h"
#include "scenario/GameEvent.h"
#include "scenario/ScenarioHooks.h"
#include "scenario/StoryProgressHooks.h"
#include "scenario/TutorialManager.h"
#include "scenario/templates/AdventureTemplates.h"
#include "scenario/templates/TutorialTemplates.h"
#include "server/ServerResCache.h"
#include "server/ServerUiHooks.h"
#include "shell/neighbours/MyPageMode.h"
#include "shell/neighbours/endInfo_manager.h"
#include "shell/neighbours/episodePOPUP_manager.h"
#include "shell/neighbours/gift_manager.h"
#include "shell/neighbours/help_manager.h"
#include "shell/neighbours/motedoMission_manager.h"
#include "shell/neighbours/shopManager.h"
#include "shell/neighbours/status_manager.h"
#include "shell/AndroidBackManager.h"
#include "shell/DialogHooks.h"
#include "shell/DialogServiceWiring.h"
#include "shell/FileManager.h"
#include "shell/SceneChange.h"
#include "shell/command_handler.h"
#include "shell/header_controller.h"
#include "shell/templates/DialogTemplates.h"
#include "shell/templates/LoadingTemplates.h"
#include "shell/templates/PageTemplates.h"

namespace app {
namespace {

constexpr const char* kTitleScene = "Title";

// The maintenance notice's OK: back to the title scene behind the overlay.
void loadTitleScene() { SceneChange::LoadScene(kTitleScene); }

std::optional<std::string> storyStartCommand() {
    const auto& record = ServerResCache::StoryStartData();
    if (!record) return std::nullopt;
    return record->command;
}

// The story page for the home page: opened on a chapter, closed when it exists.
void goAdventure(int chapterID, const std::string& label) {
    if (ADVManager* page = ADVManager::instance()) page->Show(chapterID, label);
}

void closeStoryPage() {
    if (ADVManager* page = ADVManager::existing()) page->Close();
}

std::optional<header_controller::RunningChapter> runningChapter() {
    ADVManager* page = ADVManager::existing();
    const GameEvent* stage = page ? page->gameEvent.get() : nullptr;
    if (!stage) return std::nullopt;
    return header_controller::RunningChapter{stage->seriesID, stage->epID, stage->IsCardStory()};
}

// The publisher SDK bridge as the dialogs reach it: its session for web
// pages and its event log.
void installPublisherSdk(eng::Engine& engine) {
    // This machine has no publisher SDK; the development one stands in for it.
    engine.service<eng::device::Devices>().setPublisherSdk(std::make_unique<DevelopmentPublisherSdk>(
        DevelopmentPublisherSdk::deviceSession(engine.dataDir(), engine.random())));
    DialogHooks& dialogs = DialogHooks::of(engine);
    dialogs.publisherSession = [] {
        pevoSDK_interface* bridge = pevoSDK_interface::instance();
        return bridge ? bridge->session : std::string();
    };
    dialogs.logPublisherEvent = [](const std::string& event, const std::map<std::string, std::string>& params) {
        pevoSDK_interface::GetInstance()->logEvent(event, params);
    };
    StoryProgressHooks::of(engine).logSdkEvent = [](const std::string& event) {
        pevoSDK_interface::GetInstance()->logEvent(event);
    };
}

// What the managers above the start-up may still show when the title scene
// runs again; only managers that exist are asked.
void closeLeftoverPopups() {
    if (status_manager* status = status_manager::instance()) status->CloseAll();
    if (shopManager* shop = shopManager::instance()) {
        shop->visibleShopSelect(false);
        shop->pop_close();
    }
    if (help_manager* help = help_manager::instance()) help->closeHelpALL();
    if (motedoMission_manager* gate = motedoMission_manager::instance()) gate->pop_close();
    if (gift_manager* gifts = gift_manager::instance()) gifts->pop_close();
    if (episodePOPUP_manager* episode = episodePOPUP_manager::instance()) episode->closePOPUP();
    if (endInfo_manager* endInfo = endInfo_manager::instance()) {
        endInfo->closeEndInfo();
        endInfo->closeEndInfo_popUP();
    }
}

}  // namespace

void installClient(eng::Engine& engine) {
    eng::Templates& templates = engine.service<eng::Templates>();
    registerLoadingTemplates(templates);
    registerDialogTemplates(templates);
    registerPageTemplates(templates);
    registerAdventureTemplates(templates);
    registerTutorialTemplates(templates);
    registerVideoTemplates(templates);
    // Films play through FFmpeg in a window and headless alike.
    engine.service<eng::device::Devices>().setVideoPlayer(std::make_unique<eng::video::FilmPlayer>(engine));
    FileManager::SetAssetLookup(std::make_shared<AssetBundleLookup>());
    command_handler::SetCommandSource(&storyStartCommand);
    dialog_wiring::install(&loadTitleScene);
    DialogHooks::of(engine).giftInfoClosed = &TutorialManager::GiftInfoClosed;
    if (AndroidBackManager* stack = AndroidBackManager::instance()) stack->homeTutorialShown = &TutorialManager::IsShown;
    ScenarioHooks& scenario = ScenarioHooks::of(engine);
    scenario.isBaseStory = &MyPageMode::IsBaseStory;
    scenario.isLoveStory = &MyPageMode::IsLoveStory;
    scenario.isEventStory = &MyPageMode::IsEventStory;
    MyPageMode::hooks().goAdventure = &goAdventure;
    MyPageMode::hooks().closeStoryPage = &closeStoryPage;
    header_controller::SetRunningChapterSource(&runningChapter);
    installPublisherSdk(engine);
    registerDownloadTemplates(templates);
    TitleHooks::of(engine).closeManagerPopups = &closeLeftoverPopups;
    ServerUiHooks::SetPushTokenHook([] { return preinit::FCMToken(); });
    registerStartScenes(engine);
}

}  // namespace app
