#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "investigation/GameMurkleEvent.h"
#include "investigation/ModeMurkleBase.h"
#include "scenario/modes/ChatMode.h"

namespace eng {
class Button;
class FrameAnimation;
class Image;
class Object;
class Text;
}  // namespace eng
class GameScreen;
class PrefabTalkTimeChara;
class PrefabTalkTimeChatScreen;
class PrefabTalkTimeMessage;

// The chat: a messaging app on the heroine's phone. The friend list shows the
// partners; a partner's chat shows the history as bubbles. In play a partner
// with a script plays its unread messages one after another when its chat is
// opened, with timed send and read waits; the heroine's lines are typed into
// the input box and sent by the player; a message's events (banners, inner
// monologues, captures) run after it is sent, and a message with a photo
// waits for the player to open the photo first. When every scripted partner
// is done the completion animation plays and the scenario goes on. From the
// footer the same file opens read-only with every message shown.
//
// One instance, on the mode's template in the story page (see
// templates/TalkTimeTemplates.h), which sets the references below.
class ModeMurkleTalkTime final : public ChatMode, public ModeMurkleBase {
public:
    ENG_COMPONENT(ModeMurkleTalkTime)

    static constexpr const char* kTutorialName = "TalkTime_0001";
    static constexpr const char* kAtlas = "advTalkTime";
    static constexpr const char* kMusic = "bgm22";
    static constexpr const char* kCaptureSound = "se_e20";
    static constexpr const char* kExitQuestion = "要中斷TalkTime嗎？";
    static constexpr const char* kFriendsHeader = "好友 {0} 人";
    static constexpr const char* kUnreadTotal = "({0})";
    static constexpr const char* kHeroineIcon = "object_tt_icon_heroin.png";
    static constexpr const char* kHelp = "tutorial_tt1";
    static constexpr int kHelpSeason = 100;
    // readWait's value for a one-second wait without a read mark.
    static constexpr int kNoReadMark = 999;
    static constexpr int kOpenFadeSteps = 30;
    static constexpr int kPageFadeSteps = 12;
    static constexpr int kFlashSteps = 30;
    static constexpr float kPopSpeed = 0.08f;
    static constexpr float kParkedY = 5000;
    static constexpr double kPhotoSettle = 1.0;
    static constexpr double kPartnerEndWait = 1.0;
    static constexpr double kAfterCompletion = 1.0;

    enum Step : int { kList = 0, kChat = 1, kPhoto = 2 };

    // The list.
    eng::Handle<eng::Object> charaPrefab, charaContent;
    eng::Handle<eng::Text> headerText;
    eng::Handle<eng::Object> backBtn;
    eng::Handle<eng::Text> backBtnUnreadCount;
    // The chats.
    eng::Handle<eng::Object> chatScreenPrefab, chatRoot, otherPrefab, selfPrefab, msgBox;
    eng::Handle<eng::Text> msgInput;
    eng::Handle<eng::Object> sendBtn;
    eng::Handle<eng::Button> btnExit;
    eng::Handle<eng::Object> footer;
    // The photo screen (with a buttonEffect) and its picture.
    eng::Handle<eng::Object> photoScreen;
    eng::Handle<eng::Image> photoImg;
    // The capture controls and the completion animation (FrameAnimation and AnimeADVuse).
    eng::Handle<eng::Object> commonSrcBtn, photoSrcBtn, compAnimePrefab;
    eng::Handle<GameScreen> gameScreen;
    eng::Handle<GameMessageMini> gameMessage;
    eng::SpriteAtlasPtr ttSpriteAtlas;

    // The flow.
    std::shared_ptr<DataModeTalkTime> data;
    std::string dataName;
    bool isGame = false;
    int step = kList;
    eng::Handle<PrefabTalkTimeChara> onWorkingChara;
    DataTalkTimeMsg* actionMsgData = nullptr;
    int actionMsgIndex = 0;
    bool isEventActioning = false;
    bool canSendMsg = false;
    bool isMsgSend = false;
    bool canOpenPhoto = false;

    void Setup(std::shared_ptr<DataModeTalkTime> record, std::string name, ModeView view) override;
    void CustomUpdate() override;

    eng::Routine StartNote(std::string note) override;
    eng::Routine StartOS(std::string os) override;
    void StartWaitGetItem(std::string itemImgName) override;
    eng::Component& eventOwner() override { return *this; }

    // The template's controls.
    void SendMsg();
    void PrepareExitMode();
    void BackStep();
    void SavePhoto();
    void StartScreenShot();
    void EndOS() { TouchOSMask(); }
    void OpenCharaChat(PrefabTalkTimeChara* row);
    // The photo thumbnail's control.
    void OpenPhoto(const std::string& photoName);

    // The three ways out.
    void EndGameMode();
    void ReturnMyPage();
    void ExitMode();

    // Without a caller in the flow; templates may raise them.
    void CompAnimeEnd();
    void MsgSendDone() { isMsgSend = false; }
    void ItemAnimeEnd();

    // The partner a row stands for.
    DataTalkTimeChara* PartnerOf(const PrefabTalkTimeChara* row) const;
    // The bubble of a message; null for one without text, sticker and photo.
    PrefabTalkTimeMessage* BubbleOf(const DataTalkTimeMsg* message) const;
    const std::vector<eng::Handle<PrefabTalkTimeChara>>& rows() const { return m_rows; }
    // How long a message waits after it was sent, and whether it then shows its read mark.
    static double ReadWaitSeconds(int readWait);
    static bool ShowsReadMark(int readWait);
    // A picture of the chat: the atlas, else the chapter's story pictures.
    eng::SpritePtr LoadImg(const std::string& name) const;

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void OnEventsEnd() override;
    void BeginEvent(GameMurkleEvent& event) override;
    void OnItemGetEnd() override;

private:
    // What the mode keeps of a message beside its record: its events and its bubble.
    struct MessageState {
        DataTalkTimeMsg* message = nullptr;
        MurkleEventSet eventSet;
        eng::Handle<PrefabTalkTimeMessage> ttMsg;
    };

    void BuildScreens();
    void MakeBubble(const DataTalkTimeChara& partner, MessageState& state, PrefabTalkTimeChatScreen* screen);
    void Refresh();
    void PreparePage();
    void ChangeStep(int n);
    eng::Routine ChangeStepRoutine(int n);
    eng::Routine MessageRoutine(DataTalkTimeMsg* message, uint64_t session);
    void StartReadWait(DataTalkTimeMsg* message);
    eng::Routine ReadWait(DataTalkTimeMsg* message, uint64_t session);
    void CompleteMessage(DataTalkTimeMsg* message);
    eng::Routine PartnerEnd(uint64_t session);
    eng::Routine Completion(uint64_t session);
    eng::Routine EventAfterPhoto(GameMurkleEvent* event, uint64_t session);
    eng::Routine ShotAfterFlash(uint64_t session);
    eng::Routine PhotoIn(uint64_t session);
    eng::Routine PhotoOut(uint64_t session);
    MessageState* StateOf(const DataTalkTimeMsg* message);
    bool PhotoShown() const;
    bool HasPhoto() const;
    void TutorialStep(int expected);
    void PutBubbleAtEnd(MessageState& state);
    PrefabTalkTimeChatScreen* ScreenOf(const DataTalkTimeMsg* message) const;
    void ClearAll();

    std::vector<eng::Handle<PrefabTalkTimeChara>> m_rows;
    std::vector<eng::Handle<PrefabTalkTimeChatScreen>> m_screens;
    // Per partner, per message (a deque, whose elements stay put); a copy of the mode starts without any.
    struct Messages : std::vector<std::deque<MessageState>> {
        Messages() = default;
        Messages(const Messages&) : std::vector<std::deque<MessageState>>() {}
        Messages& operator=(const Messages&) = delete;
    };
    Messages m_messages;
    bool m_completing = false;
};
