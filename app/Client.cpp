/*
 * Joins the client's subsystems by handing lower layers the functions and objects with which they
 * reach the managers above them. ClientRun::start calls installClient once the renderer is open
 * and before it loads the first scene. installClient registers templates, has installNeighbours
 * install the roles, fills the hook tables and ends with the scenes. Most of what it installs
 * looks its manager up at the moment of the call, so the lambdas and free functions here keep no
 * manager pointers of their own.
 */
#include "app/Client.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/TestArea.h"
#include "boot/AssetBundleLookup.h"
#include "boot/AssetBundleManager.h"
#include "boot/DeepLinkHooks.h"
#include "boot/webView_manager.h"
#include "boot/DevelopmentPublisherSdk.h"
#include "boot/preinit.h"
#include "boot/roles/LeftoverPopups.h"
#include "boot/templates/AdTemplates.h"
#include "boot/templates/BannerTemplates.h"
#include "boot/roles/BannerPictures.h"
#include "boot/templates/DownloadTemplates.h"
#include "boot/templates/StartScenes.h"
#include "boot/pevoSDK_interface.h"
#include "boot/templates/VideoTemplates.h"
#include "cards/OtokoZukanManager.h"
#include "economy/gift_manager.h"
#include "economy/help_manager.h"
#include "economy/motedoMission_manager.h"
#include "economy/TicketManager.h"
#include "economy/TicketGachaManagerInMyPage.h"
#include "economy/mission_manager.h"
#include "economy/shopManager.h"
#include "economy/templates/EconomyTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "engine/core/Templates.h"
#include "engine/device/Devices.h"
#include "home/MyPageMode.h"
#include "investigation/AchievementManager.h"
#include "investigation/templates/AchievementTemplates.h"
#include "investigation/note_manager.h"
#include "investigation/templates/InvestigationTemplates.h"
#include "investigation/templates/MemoTemplates.h"
#include "home/MyPageScene.h"
#include "home/status_manager.h"
#include "love_routes/Lovepart_EndinfoManager.h"
#include "love_routes/Lovepart_GaugeManager.h"
#include "love_routes/Lovepart_OpenManager.h"
#include "love_routes/templates/LoveRouteTemplates.h"
#include "love_routes/StoryMap_LovepartManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "engine/video/FilmPlayer.h"
#include "scenario/ADVManager.h"
#include "scenario/ImagePopManager.h"
#include "scenario/changeStory_debug.h"
#include "scenario/GameEvent.h"
#include "scenario/ScenarioHooks.h"
#include "scenario/StoryProgressHooks.h"
#include "scenario/TutorialManager.h"
#include "scenario/templates/AdventureTemplates.h"
#include "scenario/templates/PictureViewerTemplates.h"
#include "scenario/roles/StoryEndInfo.h"
#include "scenario/templates/TutorialTemplates.h"
#include "server/ServerResCache.h"
#include "server/roles/EpisodeCaptionTables.h"
#include "server/ServerUiHooks.h"
#include "home/endInfo_manager.h"
#include "home/episodePOPUP_manager.h"
#include "home/templates/EpisodeTemplates.h"
#include "shell/AndroidBackManager.h"
#include "shell/DialogHooks.h"
#include "shell/DialogServiceWiring.h"
#include "shell/FileManager.h"
#include "shell/SceneChange.h"
#include "shell/command_handler.h"
#include "shell/header_controller.h"
#include "shell/templates/DialogTemplates.h"
#include "shell/templates/EffectTemplates.h"
#include "shell/templates/LoadingTemplates.h"
#include "shell/templates/PageTemplates.h"

namespace app {
namespace {

constexpr const char* kTitleScene = "Title";

// The maintenance notice's OK: back to the title scene behind the overlay.
void loadTitleScene() { SceneChange::LoadScene(kTitleScene); }

// Gives nullopt when the cache holds no story-start record. A record whose command is an empty
// string is still a command, so callers can tell the two cases apart.
std::optional<std::string> storyStartCommand() {
    const auto& record = ServerResCache::StoryStartData();
    if (!record) return std::nullopt;
    return record->command;
}

std::optional<header_controller::RunningChapter> runningChapter() {
    ADVManager* page = ADVManager::existing();
    // Either link may be missing, the page or its event, and both cases end as nullopt. The raw
    // pointer is used only within this call, because the page's smart pointer owns the event.
    const GameEvent* stage = page ? page->gameEvent.get() : nullptr;
    if (!stage) return std::nullopt;
    return header_controller::RunningChapter{stage->seriesID, stage->epID, stage->IsCardStory()};
}

// A chapter on the story page or the tutorial's coach marks: deep links wait.
bool storyOrTutorialRunning() {
    // A page that exists but is inactive in the hierarchy does not count as running, so a hidden
    // story page alone does not hold a link back. The tutorial is asked only when the page has not
    // already answered yes.
    const ADVManager* page = ADVManager::existing();
    return (page && page->object().activeInHierarchy()) || TutorialManager::IsShown();
}

// Installed as a DialogHooks entry, as is setWebViewVisibility. When the lookup gives null, the
// request is dropped without a message.
void openWebView(const std::string& url, eng::Object* container) {
    if (webView_manager* web = webView_manager::GetInstance()) web->openWebView(url, container);
}

// Asks instance(), where openWebView asks GetInstance(). It is the same kind of lookup
// closeLeftoverPopups uses to reach only managers that exist, so a change of visibility without a
// web view does nothing.
void setWebViewVisibility(bool visible) {
    if (webView_manager* web = webView_manager::instance()) web->SetVisibility(visible);
}


// The publisher SDK bridge as the dialogs reach it: its session for web
// pages and its event log.
void installPublisherSdk(eng::Engine& engine) {
    // This machine has no publisher SDK; the development one stands in for it.
    engine.service<eng::device::Devices>().setPublisherSdk(std::make_unique<DevelopmentPublisherSdk>(
        DevelopmentPublisherSdk::deviceSession(engine.dataDir(), engine.random())));
    // The lambdas below capture nothing, neither the engine nor a bridge, so no reference in them
    // can go stale while the hook tables hold them.
    DialogHooks& dialogs = DialogHooks::of(engine);
    // With no bridge the dialogs get an empty session, so they need no check of their own for a
    // missing bridge.
    dialogs.publisherSession = [] {
        pevoSDK_interface* bridge = pevoSDK_interface::instance();
        return bridge ? bridge->session : std::string();
    };
    dialogs.logPublisherEvent = [](const std::string& event, const std::map<std::string, std::string>& params) {
        pevoSDK_interface::GetInstance()->logEvent(event, params);
    };
    // Story progress has its own hook table, and its events are a bare name without the parameter
    // map that dialogs send.
    StoryProgressHooks::of(engine).logSdkEvent = [](const std::string& event) {
        pevoSDK_interface::GetInstance()->logEvent(event);
    };
}

// What the managers above the start-up may still show when the title scene
// runs again; only managers that exist are asked.
struct ManagersLeftOpen final : LeftoverPopups {
    void closeLeftoverPopups() override;
};

// The banners' pictures open in the story layer's paged viewer.
struct BannerPictureViewer final : BannerPictures {
    // Both lists go to the viewer unchanged and in the same order. Without a viewer nothing opens
    // and the caller is not told.
    void showBannerPictures(const std::vector<std::string>& urls, const std::vector<std::string>& links) override {
        if (ImagePopManager* viewer = ImagePopManager::instance()) viewer->Show(urls, links);
    }
};

// Each lookup is tested on its own, so a manager that does not exist skips only its own calls and
// the ones after it are still closed. A manager added to the client with pop-ups of its own needs
// an entry here to be closed on the return to the title.
void ManagersLeftOpen::closeLeftoverPopups() {
    if (status_manager* status = status_manager::instance()) status->CloseAll();
    if (shopManager* shop = shopManager::instance()) {
        shop->visibleShopSelect(false);
        shop->pop_close();
    }
    if (help_manager* help = help_manager::instance()) help->closeHelpALL();
    if (motedoMission_manager* gate = motedoMission_manager::instance()) gate->pop_close();
    if (gift_manager* gifts = gift_manager::instance()) gifts->pop_close();
    if (episodePOPUP_manager* episode = episodePOPUP_manager::instance()) episode->closePOPUP();
    // The end info's page and its pop-up close through separate calls, and both are made here.
    // StoryFooterEndInfo::closeEndInfo closes the page alone.
    if (endInfo_manager* endInfo = endInfo_manager::instance()) {
        endInfo->closeEndInfo();
        endInfo->closeEndInfo_popUP();
    }
}

// The story footer's end-info pages: the home page's end info and the love
// route's pop-up.
struct StoryFooterEndInfo final : StoryEndInfo {
    // The info type and the episode are fixed here, so the story footer gets the game's info for
    // the current episode and cannot ask for another. The callback is moved on, not copied.
    void showEndInfo(eng::Object* root, std::function<void()> onButton) override {
        endInfo_manager::GetInstance()->showEndInfo(root, std::move(onButton), endInfo_manager::info_type::game,
                                                    endInfo_manager::kCurrentEpisode);
    }
    void closeEndInfo() override {
        // Closing asks instance(), so a close that comes before any end info was shown has nothing
        // to do.
        if (endInfo_manager* endInfo = endInfo_manager::instance()) endInfo->closeEndInfo();
    }
    // The love route names its chapter by series and episode, unlike showEndInfo, which relies on
    // the current episode.
    void showLoveEndInfo(int seriesID, int epID) override {
        if (Lovepart_EndinfoManager* love = Lovepart_EndinfoManager::instance()) love->Show(seriesID, epID);
    }
};

}  // namespace

void installNeighbours(eng::Engine& engine) {
    // One object serves six roles, so any state it has is common to them all. It is passed without
    // std::move because StoryMapEntry, further down, needs it again.
    auto home = std::make_shared<MyPageModeRoles>();
    eng::installRole<HomeNavigation>(engine, home);
    eng::installRole<HomeStoryTables>(engine, home);
    eng::installRole<EpisodeCaptionTables>(engine, home);
    eng::installRole<HomeLayers>(engine, home);
    eng::installRole<StoryStart>(engine, home);
    // This form takes two accessors instead of an object, so no manager is fetched here. Their
    // order matters: the second is the lookup for a manager that already exists, the kind also
    // given to AddManagerPopups below.
    eng::installRole<StatusPopup>(engine, &status_manager::GetInstance, &status_manager::instance);
    eng::installRole<HelpPage>(engine, &help_manager::GetInstance, &help_manager::instance);
    // One help_manager answers for both HelpPage and AccountCenter, just as shopManager does for
    // ShopEntry and ShopTabs. A change to either class can therefore touch two roles.
    eng::installRole<AccountCenter>(engine, &help_manager::GetInstance, &help_manager::instance);
    eng::installRole<ShopEntry>(engine, &shopManager::GetInstance, &shopManager::instance);
    eng::installRole<ShopTabs>(engine, &shopManager::GetInstance, &shopManager::instance);
    // Mind the names: in this class instance is the first accessor and existing the second, while
    // in classes that have GetInstance, instance is the second. Copying a line from one family to
    // the other can swap the two roles.
    eng::installRole<CardCollectionPage>(engine, &OtokoZukanManager::instance, &OtokoZukanManager::existing);
    eng::installRole<LoveStoryPage>(engine, &StoryMap_LovepartManager::instance, &StoryMap_LovepartManager::existing);
    eng::installRole<LoveGauge>(engine, &Lovepart_GaugeManager::instance, &Lovepart_GaugeManager::existing);
    eng::installRole<GiftBoxWindow>(engine, &gift_manager::GetInstance, &gift_manager::instance);
    eng::installRole<MissionList>(engine, &mission_manager::GetInstance, &mission_manager::instance);
    eng::installRole<HomeTicketDraw>(engine, &TicketGachaManagerInMyPage::GetInstance,
                                     &TicketGachaManagerInMyPage::instance);
    eng::installRole<LoveRouteOpenedNotice>(engine, &Lovepart_OpenManager::instance, &Lovepart_OpenManager::existing);
    eng::installRole<StoryMapEntry>(engine, home);
    eng::installRole<StoryTicketWindow>(engine, &TicketManager::instance, &TicketManager::existing);
    eng::installRole<CharmPointGate>(engine, &motedoMission_manager::GetInstance, &motedoMission_manager::instance);
    // An adapter object is needed here because the role spans two managers, endInfo_manager and
    // Lovepart_EndinfoManager. The pop-up role that follows needs only the first.
    eng::installRole<StoryEndInfo>(engine, std::make_shared<StoryFooterEndInfo>());
    eng::installRole<EpisodeEndInfoPopup>(engine, [] { return endInfo_manager::GetInstance(); },
                                          [] { return endInfo_manager::instance(); });

    // What the home page closes of the layers above it, in this order.
    using When = MyPageMode::ClosedWhen;
    // Accessors are registered, not managers, so a manager made after this point can still be
    // found when the home page closes its layers.
    MyPageMode::AddManagerPopups(&shopManager::instance, When::Always);
    MyPageMode::AddManagerPopups(&help_manager::instance, When::Always);
    MyPageMode::AddManagerPopups(&motedoMission_manager::instance, When::Always);
    MyPageMode::AddManagerPopups(&gift_manager::instance, When::Always);
    // From here on the entries carry OutsidePrologue instead of Always. Keep each condition with
    // its manager when the order changes.
    MyPageMode::AddManagerPopups(&StoryMap_LovepartManager::existing, When::OutsidePrologue);
    MyPageMode::AddManagerPopups(&Lovepart_EndinfoManager::existing, When::OutsidePrologue);
    MyPageMode::AddManagerPopups(&OtokoZukanManager::existing, When::OutsidePrologue);
}

void installClient(eng::Engine& engine) {
    eng::Templates& templates = engine.service<eng::Templates>();
    registerLoadingTemplates(templates);
    registerEffectTemplates(templates);
    registerDialogTemplates(templates);
    registerPageTemplates(templates);
    registerAdventureTemplates(templates);
    // The builder works on the mode layer and interpreter passed in by reference and hands nothing
    // back, so the hook's caller keeps both.
    AdventureModeHooks::of(engine).buildModes = [](eng::Object& modeLayer, GameInterpreter& interpreter) {
        buildInvestigationModes(modeLayer, interpreter);
    };
    registerTutorialTemplates(templates);
    registerPictureViewerTemplates(templates);
    registerVideoTemplates(templates);
    registerAdTemplates(templates);
    registerBannerTemplates(templates);
    registerEconomyTemplates(templates);
    registerLoveRouteTemplates(templates);
    registerAchievementTemplates(templates);
    registerMemoTemplates(templates);
    registerEpisodeTemplates(templates);
    // The explicit return type makes the lambda yield the interface pointer, whatever derived type
    // Make gives. Function pointers with different return types do not convert to one another.
    EpisodeResultHost::SetMaker([]() -> EpisodeResultHost* { return AchievementManager::Make(); });
    MemoService::SetMaker([]() -> MemoService* { return note_manager::Make(); });
    installNeighbours(engine);
    // Films play through FFmpeg in a window and headless alike.
    engine.service<eng::device::Devices>().setVideoPlayer(std::make_unique<eng::video::FilmPlayer>(engine));
    FileManager::SetAssetLookup(std::make_shared<AssetBundleLookup>());
    // The function is installed, not its present answer, so a story-start record that reaches the
    // cache later is still seen.
    command_handler::SetCommandSource(&storyStartCommand);
    dialog_wiring::install(&loadTitleScene);
    // installPublisherSdk adds its own entries to the same hooks further down. Entries are
    // assigned one by one, so neither place overwrites the other's.
    DialogHooks::of(engine).giftInfoClosed = &TutorialManager::GiftInfoClosed;
    DialogHooks::of(engine).openWebView = &openWebView;
    DialogHooks::of(engine).setWebViewVisibility = &setWebViewVisibility;
    changeStory_debug::Install(engine);
    DeepLinkHooks::of(engine).storyOrTutorialRunning = &storyOrTutorialRunning;
    // Unlike the hooks around it, this one needs its object now: the lookup happens once, and with
    // no back manager at this point nothing is set.
    if (AndroidBackManager* stack = AndroidBackManager::instance()) stack->homeTutorialShown = &TutorialManager::IsShown;
    ScenarioHooks& scenario = ScenarioHooks::of(engine);
    scenario.isBaseStory = &MyPageMode::IsBaseStory;
    scenario.isLoveStory = &MyPageMode::IsLoveStory;
    scenario.isEventStory = &MyPageMode::IsEventStory;
    header_controller::SetRunningChapterSource(&runningChapter);
    installPublisherSdk(engine);
    registerDownloadTemplates(templates);
    eng::installRole<LeftoverPopups>(engine, std::make_shared<ManagersLeftOpen>());
    eng::installRole<BannerPictures>(engine, std::make_shared<BannerPictureViewer>());
    // The token is read each time the hook runs, so one that arrives after start-up is still
    // picked up.
    ServerUiHooks::SetPushTokenHook([] { return preinit::FCMToken(); });
    registerStartScenes(engine);
    registerTestArea(engine);
    // Only the scene's name and its builder function are handed over; nothing of the page is built
    // here.
    engine.registerScene(kMyPageSceneName, buildMyPageScene);
}

}  // namespace app
