#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "scenario/ModeData.h"
#include "scenario/ScenarioData.h"

namespace eng {
class Image;
class Object;
}  // namespace eng
struct ResStoryStartData;
class GameBackground;
class GameEvent;
class GameMessage;
class GameMsgLog;
class GameScreen;
class CulpritSelectionMode;
class EvidenceBoxMode;
class TimelineMode;
class RoomSearchMode;
class ChatMode;
class InvestigationSplash;
class ParticleBase;
class ParticleDrop;
class ParticleRain;
class DeductionChoiceWindow;
class footer_Game_controller;
class header_controller;

// Runs one chapter at a time on the story page: loads the chapter file,
// resets and preloads the stage, and once per frame advances the scenario.
// Inside a block the present commands run in a fixed order of 38 places;
// the message window types, waits and item animations hold the block, and
// the player's touch, auto or skip mode, or the block itself moves on to the
// next block or label. An investigation mode or an in-story choice takes
// control when a block asks for it and hands it back through a label jump,
// the next block or the chapter end. At its end the chapter is reported to
// the server, and the interpreter carries out the next step the server
// answers with: another chapter, a ticket window, the charm-point gate, the
// episode result, the story map, the love-story page, the card collection or
// the home page.
//
// One instance, on the story page's template; the references below are set
// there. Scene objects are held by handle only, so a part the template lacks
// or that has gone is skipped.
class GameInterpreter final : public eng::Component {
public:
    ENG_COMPONENT(GameInterpreter)

    static constexpr int kCommandCount = 38;
    static constexpr const char* kAdvMode = "ADV";
    static constexpr const char* kChoiceMode = "ADVChoice";
    // The end-of-block pause, and the longer one after an upper overlay.
    static constexpr float kBlockEndWait = 0.25f;
    static constexpr float kOverlayBlockEndWait = 0.75f;
    // The scenario fades: 2 seconds, 60 steps of the step clock each.
    static constexpr int kScenarioFadeSeconds = 2;
    static constexpr int kStepsPerSecond = 60;
    // The first prologue chapter, which sends the tutorial flag.
    static constexpr int kFirstPrologueChapter = 10000902;
    static constexpr const char* kTutorialFlag = "pevo_tutorial";
    // Sent once at the first chapter end after the tutorial; from then on a
    // chapter end notices a day change.
    static constexpr const char* kTutorialOverFlag = "pevo_over";
    static constexpr const char* kDayChangeText = "因為日期變化，即將回My Page。";
    static constexpr const char* kEpisodeNotOpened = "error_episode_isnt_opened";
    // The local preference that spends a story ticket without asking (1).
    static constexpr const char* kAutoTicketKey = "autoTicket_on";
    // The first chapter of the prologue's second half.
    static constexpr int kPrologueSecondHalf = 10000912;
    // The prologue chapters whose first timeline and first room search end
    // with the coach marks of the evidence box and of the memo.
    static constexpr int kEvidenceTutorialChapter = 10000902;
    static constexpr int kMemoTutorialChapter = 10000904;
    static constexpr int kTutorialSeason = 100;
    // Where stands and overlays wait off stage.
    static constexpr float kParkedY = 100000;
    static constexpr float kStageWidth = 720;
    static constexpr float kStageHeight = 1280;

    // The command order.
    static const std::array<std::string_view, kCommandCount>& cmdOrder();

    // Auto mode moves on without a touch; skip mode types everything at once.
    bool autoMode = false;
    bool forwardMode = false;

    bool isMsgAuto() const { return autoMode; }
    bool isMsgForward() const { return forwardMode; }
    bool isPause() const { return pauseFlag; }

    // Set on the template.
    eng::Handle<GameScreen> gameScreen;
    eng::Handle<GameBackground> gameBG;
    eng::Handle<GameMessage> gameMessage;
    eng::Handle<GameEvent> gameEvent;
    eng::Handle<eng::Object> msgForwardObj;
    eng::Handle<eng::Object> msgAutoObj;
    eng::Handle<eng::Object> imgLayer1;  // lower overlays
    eng::Handle<eng::Object> imgLayer2;  // stands
    eng::Handle<eng::Object> imgLayer3;  // upper overlays
    eng::Handle<eng::Object> noteMother;  // banners
    eng::Handle<eng::Object> memoLayer;
    eng::Handle<eng::Object> popUPLayer;
    eng::Handle<eng::Object> itemGetObj;
    eng::Handle<eng::Object> windowLog;
    eng::Handle<eng::Object> NotePrefab;
    eng::Handle<ParticleRain> rainObj;
    eng::Handle<ParticleDrop> dropObj;
    eng::Handle<ParticleBase> smokeObj;
    eng::Handle<ParticleBase> fireObj;
    eng::Handle<ParticleBase> sparkObj;
    eng::Handle<DeductionChoiceWindow> selectModeObj;
    eng::Handle<CulpritSelectionMode> charaSelectModeObj;
    eng::Handle<EvidenceBoxMode> eviMode;
    eng::Handle<ChatMode> ttMode;
    eng::Handle<TimelineMode> ffMode;
    eng::Handle<RoomSearchMode> searchRoomMode;
    eng::Handle<InvestigationSplash> murkleStartObj;
    eng::Handle<header_controller> headerController;
    eng::Handle<footer_Game_controller> footerController;
    eng::Handle<eng::Image> clickArea;
    // Developer hook: the next frame restarts with the chapter named by testStory.
    eng::TextAssetPtr testStory;
    bool startTestStory = false;
    // Written by the developer story-change tool; not read here.
    static std::vector<std::string>& testScenarioNames();

    // Script state.
    std::shared_ptr<ScenarioData> advData;
    int scenarioBlockIndex = 0;
    // The place in the command order of the next command to look at.
    int cmdIndex = 0;
    std::map<std::string, int> labeledScenarios;
    int nowNoteIndex = 0;
    // The index last chosen in a deduction, evidence or in-story choice.
    int endNumber = 0;
    std::optional<std::string> labelPlan;
    int selectIndexPlan = -1;
    ModeDataNames modeDataNames;
    std::array<eng::Handle<eng::Object>, 2> footerLayers;
    eng::Handle<GameMsgLog> gameMsgLog;

    // Flags and timers.
    bool isRunning = false;
    float absoluteWait = 0;
    float wait = 0;
    bool isWaitEnter = false;
    bool ignoreWaitEnter = false;
    bool isWaitItemGet = false;
    bool pauseFlag = false;
    bool screenTouchFlag = false;
    std::string gameMode = kAdvMode;
    bool isADVChoiceResult = false;

    // The chapter's blocks; empty before the first chapter.
    const std::vector<GameScenarioBlock>& scenarios() const;

    // Chapter start.
    void GameStart(int chID, const std::string& label);

    // The touch area's press.
    void TouchScreen();
    // -1 off, 0 toggle, any other value on.
    void ChangeAutoMode(int flag);
    void ChangeForwardMode(int flag);
    void ChangePauseMode(int flag);
    void StopAutoAndForward();
    void PressMenuButton() { StopAutoAndForward(); }
    // Developer hook: a press of either Control key toggles skip mode. Nothing calls it.
    void UpdateDebugMode();

    void JumpLabel(const std::string& label);
    void ReplaySenarioBlock();
    void ToNextBlock();
    void ScenarioBlockEnd();
    void ClaerScenarioBlock();
    void Dispose();
    bool CanMsgAutoEnd() const;

    // Stage operations the modes use.
    // Makes the stand of that name once (a ".png" picture, else a vector
    // animation of the chapter's series), parked off stage.
    void PreloadStand(const std::string& name);
    // Makes the upper overlay `name`, a vector animation of the chapter's
    // series whose path is the name without ".swf", once, parked at height parkedY.
    void PreloadUpperAnimation(const std::string& name, float parkedY);
    void EndTalk();
    void EraseStand();
    void ChangeBG(const std::string& name);
    void SetStand(const std::string& name, int index);
    void EndAcc();
    void EndItemGet();
    void StartBGFlash(int time);

    // Backlog.
    void OpenLog();
    void CloseLog();
    void WarpLog();

    // Header and footer.
    void SetFooterVisible(bool visible);
    void OpenBar();
    void CloseBar();
    footer_Game_controller* CreateSelfFooter(const std::string& name);
    void MoveToFooterLayer(eng::Object& footer);

    // For animation events and controls on templates.
    void StartWaitEnter() { isWaitEnter = true; }
    void EndWaitEnter() {
        isWaitEnter = false;
        ignoreWaitEnter = false;
    }
    void AddAbsouluWait(float time) { absoluteWait = time; }
    void CommonAddAbsouluWait() { absoluteWait = 1; }

    // The commands. True: go on with the next place in this frame.
    bool ProcessCommand(std::string_view cmd, const GameScenarioBlock& block);
    void EndEvent(int endNum);
    void ChangeModeDataNames(const ModeDataNames& names);
    void PlayBGM(const std::string& name);
    void PlayMovie(const std::string& name);
    void EndMovie();
    void OpenMurkleStart(const std::string& name);
    void CloseMurkleStart();
    void StartParticleEffect(ParticleBase& layer, const std::vector<std::string>& data);
    void StartScreenFadeInFromSenario(const std::string& tag);
    void StartScreenFadeOutFromSenario(const std::string& tag);
    void StartScreenFadeIn(const std::string& colorName, int time);
    void StartScreenFadeOut(const std::string& colorName, int time);
    void PlaySE(const std::string& name);
    void PlayVoice(const std::string& name);
    void StartTalk(const std::string& text, int msgMode, const std::optional<std::string>& movie);
    void StartTalkAnime(const std::string& key);
    void StartDeviceShake();
    void StartItemGet(const std::string& name);
    void StartNote(int index, const std::string& str);
    void ChangeGameMode(const std::string& name);
    void ShowADVChoice(const std::vector<DataADVChoice>& choices);

    // The modes' starts, with the data file the chapter names for each; false
    // (logged) when the mode's object is missing or its file gives no record.
    [[nodiscard]] bool StartSelectMode();
    [[nodiscard]] bool StartCharaSelectMode();
    [[nodiscard]] bool StartTalkTimeMode();
    [[nodiscard]] bool StartFindFriendMode();
    [[nodiscard]] bool StartEvidenceMode();
    // The room of the name, or of the chapter's room-search name when none is given.
    [[nodiscard]] bool StartSearchRoomMode(const std::optional<std::string>& name = std::nullopt);

    // Whether the chapter has every label of a mode file; logs the first it lacks.
    [[nodiscard]] bool HasJumpLabels(const std::vector<std::string>& labels) const;

    // Particle layers at a block change.
    void EndRainEffect();
    void EndDropEffect();
    void EndSmokeEffect();
    void EndFireEffect();
    void EndSparkEffect();
    void EndAllEffect();

    // Investigation modes and in-story choices.
    void UpdateOtherMode();
    void ReturnADV() { gameMode = kAdvMode; }
    void EndTalkTimeMode();
    eng::Routine EndFindFriendMode();
    eng::Routine EndSearchRoomMode();
    void EndSelectMode(const std::string& label, int penaltyScore);
    void ConfirmEvidence(int index, const std::string& label, int penaltyScore);
    void ServerAfterSelect();
    void EndCharaSelectMode(int index, int penaltyScore);
    void ServerAfterCharaSelect();
    void ConfirmADVChoice(int index, const std::string& label, int score);
    void ServerAfterADVChoice() { isADVChoiceResult = true; }
    // The footer's read-only views of the chat and the timeline.
    void OpenTalkTime();
    void OpenFindFriend();
    void CloseTalkTime();
    void CloseFindFriend();
    void OpenEvidence();
    void CloseEvidence();
    void ChangeEvidence(int flag);
    // Leaves the story page for the home page.
    void ReturnMyPage();

    // The reply of every story operation of the story flow (a chapter's end,
    // the next chapter, a replay, a prologue skip, the ending choice):
    // errorlog is null on success, else the refusal. A day change or a
    // refusal goes home behind a dialog; otherwise the stored next step runs.
    void ServerAfterEndEvent(std::optional<std::string> errorlog);
    // Starts the chapter the stored next step names, at its label; while the
    // prologue runs, first asks once whether to skip its half.
    void NextStory();
    // The loading overlay is ended and the story-ticket window opens before
    // the next chapter or before a replay; ok or cancel runs when it closes.
    void OpenTicketWindow(std::function<void()> okCallback, std::function<void()> cancelCallback);
    void OpenTicketWindowForReplay(std::function<void()> okCallback, std::function<void()> cancelCallback);
    // The chapter cannot go on (a broken file, a label it lacks): a log
    // line, the broken-chapter dialog and, on its OK, the home page. The
    // chapter stops at once and is never reported as played.
    void StopWithBrokenChapter(const std::string& why);

    // Whether a love-story chapter started with this label shows the love gauge.
    static bool NeedLovepartGauge(const ResStoryStartData* storyStartData, const std::string& label, int storyType);

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void update() override;

private:
    // One frame of the scenario, from the running test on (steps 5 to 17).
    void runScenarioFrame();
    void runCommands();
    void Preload();
    void PreloadOverlay(const std::string& name, bool upper);
    void PreloadNote(GameScenarioBlock& block);
    void MakeFooterLayers();
    void LogMessage(const GameScenarioBlock& block, const std::string& text);
    void SetIndicator(const eng::Handle<eng::Object>& indicator, bool on);
    bool ReturnKeyDown() const;
    void ShowPage();
    void SetTouchArea(bool receives);
    eng::Routine WaitADVChoiceResult();
    eng::Routine EndStepMode(bool restoreTouch, int tutorialChapter);
    // The coach marks after the prologue's first timeline and first room search.
    void ShowEvidenceTutorial();
    void ShowMemoTutorial();
    // What a footer-opened view does first: answers gone, evidence box closed,
    // pause on, message window closed.
    void OpenReview();

    // Each chapter run has its own token: a new chapter and the way home end
    // the run, and a reply the server sends for an earlier run is dropped, so
    // it can neither start nor end a chapter over another page.
    uint64_t m_runToken = 0;
    void EndRun() { ++m_runToken; }
    // f wrapped so that it runs only within this run and while the page exists.
    template <class F>
    auto ForThisRun(F f);
    // Carries out the stored next step; an unknown one goes home.
    void RouteStoryCommand();
    // A step that cannot be taken: the loading overlay ends and the player goes home.
    void GoHomeInstead(const std::string& why);
    // The top-most OK-only dialog whose OK goes home; home at once when it cannot show.
    void ShowGoHomeDialog(const std::string& text);
    // The day changed since the player's login bonus, by the server's clock.
    static bool DayChangedSinceLoginBonus();
    void OpenTicket(int mode, std::function<void()> okCallback, std::function<void()> cancelCallback);
    void DeveloperRestart();
    // The block at scenarioBlockIndex, if there is one.
    const GameScenarioBlock* currentBlock() const;
    // Ends the layer unless the current block names that effect.
    void EndParticle(ParticleBase* layer, GameScenarioBlock::Texts GameScenarioBlock::*effect);
    // Sends a decision's check point; the reply runs the operation if the page is still there.
    void sendCheckPoint(const std::string& label, int penaltyScore, void (GameInterpreter::*reply)());
    // A deduction or evidence pick: its label and index wait, behind the
    // loading overlay, for the server's answer to its check point.
    void sendDecision(int index, const std::string& label, int penaltyScore);
    GameMsgLog* msgLog();
};
