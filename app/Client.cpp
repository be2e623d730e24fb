#include "app/Client.h"

#include <memory>
#include <optional>
#include <string>

#include "boot/AssetBundleLookup.h"
#include "boot/AssetBundleManager.h"
#include "boot/DevelopmentPublisherSdk.h"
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
#include "server/StoryTables.h"
#include "shell/AndroidBackManager.h"
#include "shell/DialogHooks.h"
#include "shell/DialogServiceWiring.h"
#include "shell/FileManager.h"
#include "shell/SceneChange.h"
#include "shell/command_handler.h"
#include "shell/header_controller.h"
#include "shell/neighbours/MyPageMode.h"
#include "shell/templates/DialogTemplates.h"
#include "shell/templates/LoadingTemplates.h"
#include "shell/templates/PageTemplates.h"

namespace app {
namespace {

constexpr const char* kTitleScene = "Title";

// A first picture while the client starts; later work replaces it.
void buildFirstScene(eng::Engine& engine) {
    eng::shapes::Page page = eng::shapes::makePage(nullptr, "preInit");
    auto line = [&](const char* name, const char* text, float size, float y, float height) {
        eng::Object* o = eng::Object::create(name, page.root);
        auto* rt = o->addComponent<eng::RectTransform>();
        rt->sizeDelta = {640, height};
        rt->setAnchoredPosition({0, y});
        auto* t = o->addComponent<eng::Text>();
        t->text = text;
        t->fontSize = size;
        t->alignment = eng::Alignment::MiddleCenter;
        return t;
    };
    line("title", "Murkle", 96, 60, 140)->bold = true;
    line("status", "載入中…", 32, -60, 50)->color = eng::Color{0.72f, 0.75f, 0.82f, 1};
    // The dialog service lives in the first scene with its layers and the name dialog.
    engine.service<eng::Templates>().instantiate(kPlacedDialogServiceTemplate);
}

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

// The home page's story tables, for the lower layers that caption episodes.
class HomeStoryTables final : public StoryTables {
public:
    bool IsLoveStory(int seriesID) override { return MyPageMode::IsLoveStory(seriesID); }
    Table GetSeriesStoryData(int seriesID) override { return MyPageMode::GetSeriesStoryData(seriesID); }
};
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
    StoryTables::install(engine, std::make_shared<HomeStoryTables>());
    installPublisherSdk(engine);
    engine.registerScene(kFirstScene, buildFirstScene);
}

}  // namespace app
