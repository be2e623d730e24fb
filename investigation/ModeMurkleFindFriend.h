#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "investigation/GameMurkleEvent.h"
#include "investigation/ModeMurkleBase.h"
#include "investigation/PrefabFF.h"
#include "scenario/modes/TimelineMode.h"

namespace eng {
class Button;
class Image;
class Object;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace eng
class GameScreen;

// The social-network timeline: a home feed, each character's timeline with
// its header card, single posts with their comments, profiles and friend
// lists. In play, rows that carry an event list start it when they pass the
// mode's trigger zone (a post of trigger type 1 when its photo opens); the
// item bar counts the evidence captured, and when all of it is captured the
// completion plays and the scenario goes on. From the footer the same file is
// a review in which no list starts.
//
// One instance, on the mode's template in the story page (see
// templates/FindFriendTemplates.h), which sets the references below.
class ModeMurkleFindFriend final : public TimelineMode, public ModeMurkleBase {
public:
    ENG_COMPONENT(ModeMurkleFindFriend)

    static constexpr const char* kTutorialName = "FindFriend_0001";
    static constexpr const char* kAtlas = "advFindFriend";
    static constexpr const char* kMusic = "bgm22";
    static constexpr const char* kCaptureSound = "se_e20";
    static constexpr const char* kExitQuestion = "要中斷FindFriend嗎？";
    static constexpr const char* kItemCountFormat = "<color=red>{0}</color> / {1}";
    static constexpr const char* kHomeHeader = "首頁";
    static constexpr const char* kTimelineHeader = "動態";
    static constexpr const char* kFriendsHeader = "好友";
    static constexpr const char* kNoProfile = "沒有個人資訊";
    static constexpr const char* kNoCharacter = "link ID : {0} 的角色不存在";
    static constexpr int kHelpSeason = 100;
    static constexpr float kSlotStep = 59;
    static constexpr int kItemFontSize = 19;
    static constexpr int kFadeSteps = 12;
    static constexpr int kFlashSteps = 30;
    static constexpr float kPopSpeed = 0.08f;
    static constexpr eng::Vec2 kFreshPosition{-360, 0};
    static constexpr double kCompleteWait = 1.0;

    enum class StepName : int { timeline = 0, friendlist = 1, photo = 2, profile = 3 };

    // One entry of the back stack: the page being left.
    struct PageState {
        int charaID = 0;
        eng::Vec2 pos{};
        eng::Handle<PrefabFFPost> nowPost;
        bool friendListFlag = false;
        bool baseFlag = false;
    };

    // Set on the template.
    bool autoStart = false;
    bool autoIsGame = false;
    eng::Handle<eng::Object> backBtn, homeBtn, friendBtn;
    eng::Handle<eng::Text> headerText;
    eng::Handle<eng::Button> btnExit;
    eng::Handle<eng::Object> footer;
    eng::Handle<eng::Object> itemArea;
    eng::Handle<eng::Text> itemCountText;
    eng::Handle<eng::Object> itemPrefab, contentItem;
    std::vector<eng::Handle<eng::Image>> itemImages;
    eng::Handle<eng::Object> photoScreen;
    eng::Handle<eng::Image> photoImg;
    eng::Handle<eng::Object> commonSrcBtn, photoSrcBtn, compAnimePrefab;
    eng::SpritePtr unknownImg;
    eng::Handle<eng::Object> objProfileList;
    eng::Handle<eng::Text> textProfileNoData;
    eng::Handle<eng::Object> objFriendList;
    eng::Handle<eng::ScrollRect> scollPostList, scollFriendList;
    eng::Handle<eng::Object> contentFriendList, contentPostList, contentProfile, contentUnuse;
    eng::Handle<eng::Object> prefabPost, prefabComment, prefabProfileItem, prefabCharalink, prefabTimelineTop;
    eng::Handle<GameScreen> gameScreen;
    eng::Handle<GameMessageMini> gameMessage;
    // The zone the rows' triggers meet, with a BoxTrigger2D.
    eng::Handle<eng::Object> triggerZone;

    // State.
    std::vector<eng::Handle<PrefabFFPost>> allposts;
    std::vector<std::unique_ptr<PrefabFFChara>> allcharas;
    std::shared_ptr<DataModeFindFriend> data;
    std::string dataName;
    bool isGame = false;
    StepName step = StepName::timeline;
    bool baseFlag = true;
    bool friendListFlag = false;
    DataFindFriendChara* nowChara = nullptr;
    eng::Handle<PrefabFFPost> nowPost;
    std::vector<PageState> lastPageStates;
    eng::SpriteAtlasPtr ffSpriteAtlas;
    int gotItems = 0;
    int allItems = 0;
    bool canControl = false;
    eng::Handle<WindowFFTimelineTop> timelineTop;
    // The evidence events of the file; index = item-bar slot.
    std::vector<const GameMurkleEvent*> evSetHaveItem;

    ModeMurkleFindFriend() = default;
    ModeMurkleFindFriend(const ModeMurkleFindFriend& o);

    void Setup(std::shared_ptr<DataModeFindFriend> record, std::string name, ModeView view) override;
    void CustomUpdate() override;
    eng::Component& eventOwner() override { return *this; }

    // A row offers its list; false while another runs or input is off.
    bool StartEvent(MurkleEventSet* eventSet);
    // The list the mode keeps for a post, comment or profile entry.
    MurkleEventSet* EventSetOf(const void* record);
    bool isRunningList() const { return m_runningList != nullptr; }

    eng::Routine StartNote(std::string note) override;
    eng::Routine StartOS(std::string os) override;
    void StartWaitGetItem(std::string itemImgName) override;
    void EndOS() { TouchOSMask(); }
    void SavePhoto();
    void StartScreenShot();
    void PrepareExitMode();
    void CompAnimeEnd();

    // Pages.
    void OpenBase(std::optional<PageState> lastState = std::nullopt);
    void OpenTimeline(int linkID, std::optional<PageState> lastState = std::nullopt);
    void OpenPost(int linkID, PrefabFFPost* currentPost, std::optional<PageState> lastState = std::nullopt);
    void OpenProfile();
    void CloseProfile();
    void OpenFriendList(std::optional<PageState> lastState = std::nullopt);
    void CloseFriendList();
    void OpenPhotoScreen(const std::string& charaName, const std::string& photoName, PrefabFFPost* currentPost,
                         MurkleEventSet* eventSet);
    void ClosePhotoScreen();
    void ToLastPage();
    void SetupTimelineTop(DataFindFriendChara* chara);
    void BackBtn();
    void BtnOpenBase();
    void BtnOpenFriendList();

    void ExitMode();
    void ReturnMyPage();
    void EndGameMode();

    DataFindFriendChara* CharaOf(int charaID, bool withTimeline) const;
    eng::SpritePtr LoadImg(const std::string& name, int type = 0) const;
    bool pageBusy() const { return m_pageBusy; }

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void OnEventsEnd() override;
    void OnItemGetEnd() override;

private:
    void Build();
    void MakeItemBar();
    void CloseItemBar();
    void RefreshItemBar(const GameMurkleEvent* event);
    void WriteItemCount();
    void FilterPosts(const DataFindFriendChara* chara);
    void HideProfile();
    void Push(std::optional<PageState>& lastState);
    void PlacePostList(const std::optional<PageState>& lastState);
    void Header(const std::string& text);
    void Tutorial(int hook);
    eng::Routine Cover();
    eng::Routine Uncover();
    eng::Routine OpenBaseRoutine(std::optional<PageState> lastState);
    eng::Routine OpenTimelineRoutine(DataFindFriendChara* chara, std::optional<PageState> lastState);
    eng::Routine OpenPostRoutine(DataFindFriendChara* poster, eng::Handle<PrefabFFPost> post, std::optional<PageState> lastState);
    eng::Routine OpenProfileRoutine();
    eng::Routine CloseProfileRoutine();
    eng::Routine OpenFriendListRoutine(std::optional<PageState> lastState);
    eng::Routine PhotoIn(std::string charaName, std::string photoName, eng::Handle<PrefabFFPost> post, MurkleEventSet* eventSet);
    eng::Routine PhotoOut();
    eng::Routine ShotAfterFlash(uint64_t session);
    eng::Routine Complete(uint64_t session);
    eng::Routine CompleteEnd(uint64_t session);
    eng::Routine EndRoutine();
    eng::Routine Frames(int endsOfFrame);

    // The lists, by the record that holds each; a copy of the mode starts without any.
    struct Lists : std::map<const void*, MurkleEventSet> {
        Lists() = default;
        Lists(const Lists&) : std::map<const void*, MurkleEventSet>() {}
        Lists& operator=(const Lists&) = delete;
    };
    Lists m_lists;
    MurkleEventSet* m_runningList = nullptr;
    bool m_pageBusy = false;
    bool m_completing = false;
};
