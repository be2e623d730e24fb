#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "boot/roles/StoryStart.h"
#include "home/DataOtokoFile.h"
#include "home/ManagerPopups.h"
#include "scenario/roles/StoryMapEntry.h"
#include "server/roles/EpisodeCaptionTables.h"
#include "shell/PageBase.h"
#include "shell/roles/HomeLayers.h"
#include "shell/roles/HomeNavigation.h"
#include "shell/roles/HomeStoryTables.h"

namespace eng {
class Button;
class Image;
class Object;
}  // namespace eng

class CoroutineQueue;
class banner;
class header_controller;
class notice_bar;
class storyMap_manager;

// The home controller and navigation hub of the home scene "MyPage": its
// entry (user data, story page, client texts and tables on the first entry,
// home data, fade-in), the pop-ups the server queues for it, the menu's
// slide-in with its one-time helps and the love-route announcements; the
// ways back to the home page, to the story map, the mini-game and into a
// chapter; the story and card tables with their queries. The story map's
// set-up is not built yet.
//
// The controller itself is a scene object of the home scene, made anew with
// each load of the scene. Its static members (layers, tables, hooks) belong
// to the running engine and outlive scene changes, so a test's fresh engine
// starts with none.
class MyPageMode final : public eng::Component {
public:
    ENG_COMPONENT(MyPageMode)

    // Receives the home controller's scene object.
    using Callback = std::function<void(eng::Object*)>;
    // A parsed story table; shared, so a reader may keep it past the next load.
    using StoryTable = HomeStoryTables::StoryTable;

    static constexpr const char* kObjectName = "MyPageMode";
    static constexpr const char* kSceneName = "MyPage";
    static constexpr const char* kPrologueError = "序章狀態不可使用";
    static constexpr const char* kStoryMapTemplate = "storyMap";
    static constexpr const char* kAppealTimeTemplate = "appealTime";
    // The story map's preset episode meaning "the current one".
    static constexpr int kCurrentEpisode = -99;
    static constexpr int kDefaultBaseSeries = 100;
    static constexpr int kDefaultLoveSeries = 101;
    static constexpr const char* kMusic = "bgm01";
    // The menu's local x while it is out of sight; its animation slides it in.
    static constexpr float kMenuHiddenX = -605;
    static constexpr const char* kMenuSlideClip = "menuSlideIn";
    // The refusal of the prologue's start.
    static constexpr const char* kPrologueRefusal = "伺服器資料有更動\n\n即將返回My Page 頁面";
    // The chapter that begins the prologue's second part.
    static constexpr int kPrologueSecondPart = 10000912;
    static constexpr const char* kTicketGachaText = "mypage_ticket_gacha";
    static constexpr const char* kGiftHelpFlag = "tutorial_gift1";
    static constexpr const char* kEpisodeClearFlag = "tutorial_epClear1";
    static constexpr const char* kBadgeMany = "9+";

    // What the home controller needs of the title scene; a missing hook reads as "no".
    struct Hooks {
        // The title scene's prologue-only flag (TitleMode::isGoPrologue).
        std::function<bool()> isGoPrologue;
    };
    static Hooks& hooks();

    // When a registered service's pop-ups are closed.
    enum class ClosedWhen { Always, OutsidePrologue };
    // Registers a service above the home page whose pop-ups closeManagerPOPUP
    // closes; `existing` gives it only when it exists. Closed in the order
    // registered.
    static void AddManagerPopups(std::function<ManagerPopups*()> existing, ClosedWhen when);

    // The server flags of the love-route announcements, one per man in order.
    static const std::array<std::string, 5>& GetLovepartFlags();

    // The controller if there is one; never makes one.
    static MyPageMode* instance();
    // The controller; without one, a scene object "MyPageMode" carrying a new
    // one, which goes with the scene.
    static MyPageMode* GetInstance();

    // The home scene's middle layer (parent of the story map, the mini-game
    // and the story page) and back layer (parent of the event home page).
    static eng::Handle<eng::Object>& mid_UI();
    static eng::Handle<eng::Object>& back_UI();

    // The story tables, filled by the home page's load. Every loaded table by
    // series id; the current season's tables of type "Base" and "Love"; and
    // the ids of those two series ({100, 101} until a load finds them).
    static std::map<int, StoryTable>& seriesStoryData();
    static StoryTable& storyData();
    static StoryTable& lovepartData();
    static std::array<int, 2>& storyDataList();
    // The start of a load: no table, no current tables (the two ids stay).
    static void ClearStoryTables();
    // Adds one loaded table under its series id; when the series belongs to
    // the player's current season (id / 100) it becomes the current table of
    // its "type", replacing an earlier one. A table that is not a JSON object
    // is refused with a log line.
    [[nodiscard]] static bool AddStoryTable(int seriesID, nlohmann::json table);
    // The card definitions of "card.json" in file order, and the
    // collection-level table of "card_benefit.json" (none before a load).
    static std::vector<DataOtokoFile>& cardData();
    static StoryTable& cardBenefitData();

    static constexpr const char* kStoryFolder = "Story";
    static constexpr const char* kCardFile = "card.json";
    static constexpr const char* kCardBenefitFile = "card_benefit.json";
    // Loads every story table of the client data's story folder and the two
    // card tables, behind the loading overlay, which it leaves up. A file name
    // that is no series id is skipped with a log line. Any file that cannot
    // be read, is empty, cannot be deciphered or parsed, or is not the table
    // it should be takes the client data's way back to the title scene, and
    // then this routine never ends.
    static eng::Routine loadstoryData();

    // Queries of the story tables.
    // The title's prologue-only flag is set, or the player record is missing
    // or its tutorial progress is below 2.
    static bool IsPrologue();
    // type 0 the base series, 1 the love series; 100 during the prologue;
    // 0 (with a log line) for any other type.
    static int GetSeriesID(int type);
    // The loaded table of the series, or nothing (with a log line) for the
    // series 0, during the prologue, with no table loaded, or for a series
    // that has no table.
    static StoryTable GetSeriesStoryData(int seriesID);
    static bool IsBaseStory(int seriesID);
    static bool IsLoveStory(int seriesID);
    static bool IsEventStory(int seriesID);

    // Navigation.
    // Back to the home page without a scene load: the back-key stack is
    // emptied, every page and pop-up above the home page closed, the menu
    // reset and the entry started. While an entry (or the pop-ups and the
    // menu slide after it) is still running, a second one is not started.
    static void GoMyPage();
    // The story map centred on the current episode, with a fade-in.
    void GoStoryMap();
    // The story map page is made under the middle layer once and closed; its
    // set-up (centred on presetPOS) is not built yet. afterGo then runs with
    // the controller's object, whether or not the map could be made.
    void GoStoryMap(Callback afterGo, int presetPOS, bool noFadeIn);
    // Behind the overlay: the mini-game page, made under the middle layer
    // once, opened (its opening ends the overlay).
    void GoAppealTime();
    // The story page shown and the chapter started on it behind the loading
    // overlay with the confirm sound; during the prologue, first the one-time
    // question whether to skip the prologue's part, whose yes asks the server
    // and hands its answer to the story page's routing.
    void GoAdventure(int chapterID, const std::string& label);
    // Closes the mini-game page, the story page and the story map where they
    // exist, then every manager pop-up.
    static void ClosePageAndPopup();
    // Closes every manager pop-up and window that exists: the status pop-up,
    // the registered services of ClosedWhen::Always, the dialogs, the episode
    // pop-up and the end-info page; outside the prologue also the registered
    // services of ClosedWhen::OutsidePrologue (the love-story page, its
    // end-info pop-up and the card collection). Nothing is made to be closed.
    static void closeManagerPOPUP();
    // Shows or hides the two badges by the home data's counts.
    void giftBox_update();
    // Starts the entry, as GoMyPage does after its closing.
    void loadServerData();

    // The home buttons.
    void GoLovepart();
    void GoZukan();
    void GoShop();
    void GoHelp();
    void openHelp() { GoHelp(); }
    void openGiftBox();
    void openMission();
    void openNews();
    void popChangeStory();
    void OpenTicketGacha();
    void BtnGoEventMypage();

    // The scene's parts (set on the scene; any may be missing).
    eng::Handle<eng::Object> menu;
    eng::Handle<eng::Object> Block;
    eng::Handle<eng::Object> giftBox_numOBJ;
    eng::Handle<eng::Object> mission_numOBJ;
    eng::Handle<banner> banner_;
    eng::Handle<notice_bar> notice;
    eng::Handle<eng::Image> btnStart;
    eng::Handle<eng::Button> appealtime_btn;
    eng::Handle<header_controller> header;
    // The story page's object, taken by the first entry.
    eng::Handle<eng::Object> adventureGame;
    // The pop-ups of the first entry have been queued.
    bool isMypage_queneDone = false;
    // Set at scene start; cleared just before the first fetch of the home data.
    bool first_in = false;

    // An entry, its pop-ups or the menu slide is running.
    bool entryRunning() const;

    // The pages this controller made, once made. The mini-game page is of the
    // mini-game layer, above this one, and is reached as a page.
    eng::Handle<PageBase> appealTime_page;
    eng::Handle<storyMap_manager> storyMap_page;

    MyPageMode();
    MyPageMode(const MyPageMode& o);
    ~MyPageMode() override;
    void remapReferences(const eng::CloneMap& map) override;

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void resetMenu();
    eng::Routine entrySequence();
    eng::Routine startPrologue();
    void routePrologueAnswer();
    void refusePrologue(const std::string& why);
    void showPopupQueue();
    eng::Routine slideMenu();
    void showOneTimeHelps();
    eng::Routine announceLoveRoutes();
    void startChapter(int chapterID, const std::string& label);
    // The start-up services the entry uses: the rewarded ads, the banner
    // carousel and the news ticker.
    void reloadAds();
    void setUpBannerAndTicker();
    void clearTicker();

    eng::RoutineHandle m_entry;
    std::unique_ptr<CoroutineQueue> m_popupQueue;
};

// The controller's static side as the layers below reach it: the ways to the
// main pages, the story tables, the layers, the start of a chapter and the
// story map after one. The app installs one for each of the six roles.
class MyPageModeRoles final : public HomeNavigation,
                              public HomeStoryTables,
                              public EpisodeCaptionTables,
                              public HomeLayers,
                              public StoryStart,
                              public StoryMapEntry {
public:
    void goAdventure(int chapterID) override { MyPageMode::GetInstance()->GoAdventure(chapterID, {}); }

    void goMyPage() override { MyPageMode::GoMyPage(); }
    void goStoryMap() override { MyPageMode::GetInstance()->GoStoryMap(); }
    void goAppealTime() override { MyPageMode::GetInstance()->GoAppealTime(); }
    void closePageAndPopup() override { MyPageMode::ClosePageAndPopup(); }
    void GoStoryMap(std::function<void()> afterGo, int presetPOS, bool noFadeIn) override {
        MyPageMode::GetInstance()->GoStoryMap(
            [afterGo = std::move(afterGo)](eng::Object*) {
                if (afterGo) afterGo();
            },
            presetPOS, noFadeIn);
    }

    bool isPrologue() override { return MyPageMode::IsPrologue(); }
    int seriesID(int type) override { return MyPageMode::GetSeriesID(type); }
    MyPageMode::StoryTable seriesStoryData(int seriesID) override { return MyPageMode::GetSeriesStoryData(seriesID); }
    bool isLoveStory(int seriesID) override { return MyPageMode::IsLoveStory(seriesID); }

    eng::Object* midLayer() override { return MyPageMode::mid_UI().get(); }
    eng::Object* backLayer() override { return MyPageMode::back_UI().get(); }
};
