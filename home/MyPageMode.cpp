/*
 * Drives navigation around the home page and answers questions about the loaded story tables.
 * GoMyPage is the central path: it closes what lies above the home page, resets the menu and
 * starts the entry routine, while entryRunning keeps a second entry from starting beside it. Pages
 * opened from here are made once, kept in handles and closed again by ClosePageAndPopup. The
 * tables, layers, hooks and registered pop-up services sit in one store per engine, so static
 * methods can use them without a controller. AddStoryTable fills that store, and the series
 * queries read it once IsPrologue says no.
 */
#include "home/MyPageMode.h"

#include <vector>

#include "boot/AdManager.h"
#include "boot/banner.h"
#include "boot/notice_bar.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/CoroutineQueue.h"
#include "shell/PageManager.h"
#include "shell/TC_manager.h"
#include "shell/fade_controller.h"
#include "shell/header_controller.h"
#include "home/endInfo_manager.h"
#include "home/episodePOPUP_manager.h"
#include "home/roles/GiftBoxWindow.h"
#include "home/roles/HomeTicketDraw.h"
#include "home/roles/MissionList.h"
#include "home/status_manager.h"
#include "home/storyMap_manager.h"
#include "scenario/ADVManager.h"
#include "server/ServerResCache.h"
#include "shell/AndroidBackManager.h"
#include "shell/AudioManager.h"
#include "shell/FileManager.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"

namespace {

// The controller's static members: alive across scene changes, one set per
// running engine.
struct HomeStore final : eng::EngineService {
    explicit HomeStore(eng::Engine&) {}
    MyPageMode::Hooks hooks;
    // Keeps a lookup function instead of a pointer, so a service that appears or goes away after
    // registration is judged anew at each closing.
    struct Registered {
        std::function<ManagerPopups*()> existing;
        MyPageMode::ClosedWhen when;
    };
    std::vector<Registered> managerPopups;
    eng::Handle<eng::Object> midUI;
    eng::Handle<eng::Object> backUI;
    std::map<int, MyPageMode::StoryTable> seriesStoryData;
    MyPageMode::StoryTable storyData;
    MyPageMode::StoryTable lovepartData;
    std::array<int, 2> storyDataList{MyPageMode::kDefaultBaseSeries, MyPageMode::kDefaultLoveSeries};
    std::vector<DataOtokoFile> cardData;
    MyPageMode::StoryTable cardBenefitData;
};

HomeStore& store() { return eng::Engine::current().service<HomeStore>(); }

void endOverlay() {
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
}

// The page of kind T that `held` names, made from its template under layer
// when it is not there.
template <class T>
T* pageOnce(eng::Handle<T>& held, const char* templateName, eng::Object* layer) {
    // The handle is set only after the component has been found. A missing template or component
    // therefore leaves nothing half made behind, and the next call tries again.
    if (T* page = held.get()) return page;
    eng::TemplateAssetPtr pageTemplate = FileManager::LoadPrefab(templateName);
    if (!pageTemplate) return nullptr;
    eng::Object* made = pageTemplate->instantiate(layer);
    if (!made) return nullptr;
    T* page = made->getComponent<T>();
    if (!page) {
        eng::log::error("page ", templateName, " has no page component");
        made->destroy();
        return nullptr;
    }
    held = page;
    return page;
}

}  // namespace

MyPageMode::Hooks& MyPageMode::hooks() { return store().hooks; }

void MyPageMode::AddManagerPopups(std::function<ManagerPopups*()> existing, ClosedWhen when) {
    // An empty function is dropped here because closeManagerPOPUP calls each registered one
    // without testing it.
    if (existing) store().managerPopups.push_back({std::move(existing), when});
}

const std::array<std::string, 5>& MyPageMode::GetLovepartFlags() {
    static const std::array<std::string, 5> flags = {"lovepart_openEP6", "lovepart_openEP7", "lovepart_openEP8",
                                                     "lovepart_openEP9", "lovepart_openEP10"};
    return flags;
}

MyPageMode::MyPageMode() = default;

// A copy keeps the scene's parts, not an entry under way.
MyPageMode::MyPageMode(const MyPageMode& o)
    : eng::Component(o),
      menu(o.menu),
      Block(o.Block),
      giftBox_numOBJ(o.giftBox_numOBJ),
      mission_numOBJ(o.mission_numOBJ),
      banner_(o.banner_),
      notice(o.notice),
      btnStart(o.btnStart),
      appealtime_btn(o.appealtime_btn),
      header(o.header),
      appealTime_page(o.appealTime_page),
      storyMap_page(o.storyMap_page) {}

MyPageMode::~MyPageMode() = default;

MyPageMode* MyPageMode::instance() { return eng::existingSingleton<MyPageMode>(); }

MyPageMode* MyPageMode::GetInstance() {
    if (MyPageMode* home = instance()) return home;
    return eng::Object::create(kObjectName)->addComponent<MyPageMode>();
}

void MyPageMode::awake() {
    // The first controller keeps the registration; a second one that wakes beside it does not take
    // over.
    if (!instance()) engine().setManager<MyPageMode>(this);
}

void MyPageMode::onDestroy() {
    // Only the registered controller clears the entry, so destroying a spare one leaves instance()
    // working for the other.
    if (instance() == this) engine().setManager<MyPageMode>(nullptr);
}

// Covers each handle the copy constructor carries over. A new scene reference has to be added in
// both places, or a clone keeps pointing at the source's objects.
void MyPageMode::remapReferences(const eng::CloneMap& map) {
    map.remap(appealTime_page);
    map.remap(storyMap_page);
    map.remap(menu);
    map.remap(Block);
    map.remap(giftBox_numOBJ);
    map.remap(mission_numOBJ);
    map.remap(banner_);
    map.remap(notice);
    map.remap(btnStart);
    map.remap(appealtime_btn);
    map.remap(header);
    map.remap(adventureGame);
}

void MyPageMode::start() {
    first_in = true;
    AudioManager::PlayBGM(kMusic);
    closeManagerPOPUP();
    resetMenu();
    GoMyPage();
    eng::Object& root = engine().sceneRoot();
    // These two handles live in the engine's store, not in this object, so the scene is searched
    // only when they no longer name anything.
    if (!back_UI().get()) back_UI() = root.findDescendant("back_UI");
    if (!mid_UI().get()) mid_UI() = root.findDescendant("mid_UI");
    if (!header.get()) header = root.getComponentInChildren<header_controller>();
}

bool MyPageMode::entryRunning() const {
    // Both parts count: the entry routine may have finished while the queue it filled is still
    // showing pop-ups. The queue pointer is tested first because it is null until a queue exists.
    return m_entry.running() || (m_popupQueue && m_popupQueue->isWorking());
}

void MyPageMode::resetMenu() {
    if (eng::Object* block = Block.get()) block->setActive(true);
    if (eng::Object* panel = menu.get()) {
        if (auto* rt = panel->getComponent<eng::RectTransform>()) {
            // Only x is replaced, so the menu keeps its height: a panel at (0, 40) goes to (-605,
            // 40).
            eng::Vec2 at = rt->anchoredPosition();
            at.x = kMenuHiddenX;
            rt->setAnchoredPosition(at);
        }
    }
    clearTicker();
    PageManager::pageState() = PageManager::PageState::None;
    fade_controller::blockScreen(true);
}

void MyPageMode::loadServerData() {
    // GoMyPage makes the same test, but this method is public and can be called directly, so it
    // guards itself as well.
    if (entryRunning()) {
        eng::log::warn("home page: an entry is running already; no second one starts");
        return;
    }
    if (!object().activeInHierarchy()) object().setActive(true);
    // Storing the handle is what makes entryRunning() true for later calls.
    m_entry = startRoutine(entrySequence());
}

void MyPageMode::reloadAds() {
    if (AdManager* ads = AdManager::instance())
        ads->Reload();
    else
        eng::log::warn("home page: there is no ad manager, so no rewarded ad is loaded");
}

void MyPageMode::setUpBannerAndTicker() {
    if (banner* carousel = banner_.get()) carousel->init();
    if (notice_bar* ticker = notice.get()) ticker->setting();
}

void MyPageMode::clearTicker() {
    if (notice_bar* ticker = notice.get()) ticker->clear();
}

eng::Handle<eng::Object>& MyPageMode::mid_UI() { return store().midUI; }

eng::Handle<eng::Object>& MyPageMode::back_UI() { return store().backUI; }

std::map<int, MyPageMode::StoryTable>& MyPageMode::seriesStoryData() { return store().seriesStoryData; }

MyPageMode::StoryTable& MyPageMode::storyData() { return store().storyData; }

MyPageMode::StoryTable& MyPageMode::lovepartData() { return store().lovepartData; }

std::array<int, 2>& MyPageMode::storyDataList() { return store().storyDataList; }

std::vector<DataOtokoFile>& MyPageMode::cardData() { return store().cardData; }

MyPageMode::StoryTable& MyPageMode::cardBenefitData() { return store().cardBenefitData; }

// Tables are shared pointers, so a reader that still holds one keeps it after this. As
// storyDataList is untouched, GetSeriesID goes on giving the former ids while GetSeriesStoryData
// finds no table until the load adds them again.
void MyPageMode::ClearStoryTables() {
    HomeStore& s = store();
    s.seriesStoryData.clear();
    s.storyData.reset();
    s.lovepartData.reset();
}

bool MyPageMode::AddStoryTable(int seriesID, nlohmann::json table) {
    if (!table.is_object()) {
        eng::log::error("story table of series ", seriesID, " is not a JSON object");
        return false;
    }
    HomeStore& s = store();
    // The table is parsed data moved into one shared, read-only object; the map and the current
    // slot then point at the same one without copying it.
    auto shared = std::make_shared<const nlohmann::json>(std::move(table));
    s.seriesStoryData[seriesID] = shared;
    // The table is already stored by id at this point, so a missing player record or another
    // season costs it only the current slot. With currentSeason 2, series 201 passes since 201 /
    // 100 is 2, and a "Love" type then makes it the current love series; series 301 stays
    // reachable by id alone.
    const auto& user = ServerResCache::UserData();
    if (!user || user->currentSeason != seriesID / 100) return true;
    const auto type = shared->find("type");
    // A table without a text "type" still counts as added; it just becomes neither the base nor
    // the love table.
    if (type == shared->end() || !type->is_string()) return true;
    if (*type == "Base") {
        s.storyDataList[0] = seriesID;
        s.storyData = shared;
    } else if (*type == "Love") {
        s.storyDataList[1] = seriesID;
        s.lovepartData = shared;
    }
    return true;
}

bool MyPageMode::IsPrologue() {
    const Hooks& h = hooks();
    // The hook is tested before it is called because it may never have been set. A missing player
    // record also counts as the prologue, so the queries below hold back until there is player
    // data.
    if (h.isGoPrologue && h.isGoPrologue()) return true;
    const auto& user = ServerResCache::UserData();
    return !user || user->tutorialProgress < 2;
}

int MyPageMode::GetSeriesID(int type) {
    // Checked before the prologue, so a wrong type gives 0 even then, and it keeps the array index
    // below within 0 and 1.
    if (type != 0 && type != 1) {
        eng::log::error("no story type ", type);
        return 0;
    }
    if (IsPrologue()) {
        eng::log::error(kPrologueError);
        // Type 1 gets the base id 100 here too, not the love default 101.
        return kDefaultBaseSeries;
    }
    return store().storyDataList[size_t(type)];
}

MyPageMode::StoryTable MyPageMode::GetSeriesStoryData(int seriesID) {
    const auto& tables = store().seriesStoryData;
    // These three cases share the prologue's message; only a failed lookup in a filled map names
    // the series.
    if (seriesID == 0 || IsPrologue() || tables.empty()) {
        eng::log::error(kPrologueError);
        return nullptr;
    }
    auto it = tables.find(seriesID);
    if (it == tables.end()) {
        eng::log::error("no story table for series ", seriesID);
        return nullptr;
    }
    return it->second;
}

bool MyPageMode::IsBaseStory(int seriesID) {
    // The order matters: ids up to 100 and the prologue are settled before GetSeriesID is asked,
    // which would log an error during the prologue. In the prologue every id therefore counts as
    // base.
    return seriesID <= 100 || IsPrologue() || seriesID == GetSeriesID(0);
}

bool MyPageMode::IsLoveStory(int seriesID) {
    return seriesID > 100 && !IsPrologue() && seriesID == GetSeriesID(1);
}

bool MyPageMode::IsEventStory(int seriesID) {
    // Whatever is neither current series is an event. With current ids 200 and 201, series 205 is
    // an event, and so is 101 from an earlier season, while 100 stays a base story by its low
    // number.
    return seriesID > 100 && !IsPrologue() && seriesID != GetSeriesID(0) && seriesID != GetSeriesID(1);
}

void MyPageMode::GoMyPage() {
    MyPageMode* home = GetInstance();
    // The running entry leads to the home page already; a second would queue
    // the server's pop-ups (the login bonus among them) once more.
    if (home->entryRunning()) {
        // The refusal comes before anything is closed, so a call during an entry leaves open
        // pages, the back-key stack and the menu as they are.
        eng::log::warn("home page: an entry is running already; no second one starts");
        return;
    }
    if (AndroidBackManager* back = AndroidBackManager::existing()) back->ClearAll();
    ClosePageAndPopup();
    // The menu goes out of sight before the entry starts, because the slide that follows the entry
    // brings it in from there.
    home->resetMenu();
    home->loadServerData();
}

void MyPageMode::GoStoryMap() { GoStoryMap({}, kCurrentEpisode, false); }

void MyPageMode::GoStoryMap(Callback afterGo, int presetPOS, bool) {
    loading_manager::GetInstance()->startLoading(false, 0);
    storyMap_manager* page = pageOnce(storyMap_page, kStoryMapTemplate, mid_UI().get());
    if (page) {
        page->Close({}, {});
        eng::log::warn("story map: its set-up is not available yet (episode ", presetPOS, ")");
    }
    // Placed outside the page test so that the overlay raised above also comes down when the page
    // could not be made.
    endOverlay();
    // The caller's next step runs even though the map could not be set up, so
    // nothing waits for it forever.
    if (afterGo) afterGo(&object());
}

void MyPageMode::GoAppealTime() {
    loading_manager::GetInstance()->startLoading(false, 0);
    PageBase* page = pageOnce(appealTime_page, kAppealTimeTemplate, mid_UI().get());
    if (!page) {
        // With no page to open, nothing else would end the overlay started above.
        endOverlay();
        return;
    }
    page->Open({}, {});
}

void MyPageMode::ClosePageAndPopup() {
    // Uses instance() rather than GetInstance() so that closing never creates a controller. The
    // story page and the pop-ups are closed even when there is none.
    MyPageMode* home = instance();
    if (home) {
        if (PageBase* page = home->appealTime_page.get()) page->Close({}, {});
    }
    if (ADVManager* story = ADVManager::existing()) story->Close();
    if (home) {
        if (storyMap_manager* page = home->storyMap_page.get()) page->Close({}, {});
    }
    closeManagerPOPUP();
}

void MyPageMode::closeManagerPOPUP() {
    // Taken as a copy: a service's closing may register another.
    const std::vector<HomeStore::Registered> registered = store().managerPopups;
    // Goes through the whole list once per group and keeps the registered order within it. With A
    // and C as Always and B as OutsidePrologue, registered A, B, C, the closing order is A, C,
    // then the dialogs and built-in pop-ups, then B. A lookup that returns null is passed over.
    auto closeRegistered = [&registered](ClosedWhen when) {
        for (const HomeStore::Registered& r : registered) {
            if (r.when != when) continue;
            if (ManagerPopups* popups = r.existing()) popups->closeManagerPopups();
        }
    };
    if (status_manager* status = status_manager::instance()) status->CloseAll();
    closeRegistered(ClosedWhen::Always);
    if (popUP_manager* dialogs = popUP_manager::instance()) dialogs->pop_close();
    if (episodePOPUP_manager* episode = episodePOPUP_manager::instance()) episode->closePOPUP();
    if (endInfo_manager* endInfo = endInfo_manager::instance()) {
        endInfo->closeEndInfo();
        endInfo->closeEndInfo_popUP();
    }
    // Everything above is closed in the prologue as well; only the last group is held back.
    if (IsPrologue()) return;
    closeRegistered(ClosedWhen::OutsidePrologue);
}

// ---------------------------------------------------------------------------
// The home buttons

void MyPageMode::GoLovepart() { PageManager::instance()->OpenLovePart(false); }

void MyPageMode::GoZukan() { PageManager::instance()->OpenZukan(); }

void MyPageMode::GoShop() { PageManager::instance()->OpenShop(); }

void MyPageMode::GoHelp() { PageManager::instance()->OpenHelp(); }

void MyPageMode::openGiftBox() {
    // The window is reached through a role, so this code needs only its interface; where none is
    // installed, the press leaves just a log line.
    if (GiftBoxWindow* gifts = eng::role<GiftBoxWindow>())
        gifts->openGiftBox();
    else
        eng::log::warn("home page: there is no gift box to open");
}

void MyPageMode::openMission() {
    if (MissionList* missions = eng::role<MissionList>())
        missions->openMission();
    else
        eng::log::warn("home page: there is no mission list to open");
}

void MyPageMode::openNews() {
    const auto& info = ServerResCache::ClientInfo();
    // Missing client information and an empty address both stop here, before the dialog service is
    // asked for.
    if (!info || info->news_url.empty()) {
        eng::log::warn("home page: the client information names no news page");
        return;
    }
    if (popUP_manager* dialogs = popUP_manager::GetInstance()) dialogs->show_webView_NEW_popUp(info->news_url);
}

void MyPageMode::popChangeStory() {
    AudioManager::PlaySE_FromResources("se_01");
    const auto& user = ServerResCache::UserData();
    const auto& series = ServerResCache::StorySeriesRecords();
    const int season = user ? user->currentSeason : 0;
    // A season's record is looked up under season * 100, so season 2 reads series 200. With no
    // record, or a record whose current episode is 0, the pop-up is given episode 1.
    const SeriesRecord* record = series ? series->GetSeriesRecord(season * 100) : nullptr;
    const int episode = record ? record->currentEpisodeID : 0;
    episodePOPUP_manager::GetInstance()->popUP(season, episode == 0 ? 1 : episode);
}

void MyPageMode::OpenTicketGacha() {
    AudioManager::PlaySE_FromResources("se_01");
    popUP_manager* dialogs = popUP_manager::GetInstance();
    if (!dialogs) return;
    // The callback captures nothing and looks up the ticket draw only when it runs, so it does not
    // depend on this controller still existing by then.
    dialogs->show_small_popUp(TC_manager::GetInstance()->GetTC_value(kTicketGachaText),
                              popUP_setting::buttonType::onlyYesNo,
                              [](eng::Object*) {
                                  if (HomeTicketDraw* draw = eng::role<HomeTicketDraw>())
                                      draw->openTicketDraw();
                                  else
                                      eng::log::warn("home page: there is no ticket draw to open");
                              },
                              {});
}

void MyPageMode::BtnGoEventMypage() {
    // The overlay and the screen block go up before the pages close, so the change happens behind
    // them. Event_Mypage::Open then starts the fade-in and ends the overlay.
    loading_manager::GetInstance()->startLoading(false, 0);
    fade_controller::blockScreen(true);
    ClosePageAndPopup();
    AudioManager::PlaySE_FromResources("se_01");
    PageManager::instance()->OpenEvMypage({}, {});
}
