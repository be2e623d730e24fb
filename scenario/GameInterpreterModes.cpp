// The interpreter's side of the investigation modes and the in-story choice:
// hand-over, stepping and hand-back, and the check points of the decisions.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "scenario/ADVChoiceManager.h"
#include "scenario/ADVDatabase.h"
#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMsgLog.h"
#include "scenario/GameScreen.h"
#include "scenario/StoryProgressHooks.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "scenario/footer_Game_controller.h"
#include "scenario/modes/ChatMode.h"
#include "scenario/modes/CulpritSelectionMode.h"
#include "scenario/modes/DeductionChoiceWindow.h"
#include "scenario/modes/EvidenceBoxMode.h"
#include "scenario/modes/RoomSearchMode.h"
#include "scenario/modes/TimelineMode.h"
#include "shell/loading_manager.h"

namespace {

using Mode = ModeDataNames::Mode;

// The end of the timeline and the room search fades in from black over this many steps.
constexpr int kModeEndFadeSteps = 12;

void endOverlay() {
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
}

// The record of a mode's data file; nothing (logged) when the chapter names
// no such file or the file gives no record.
template <class T>
std::shared_ptr<T> modeRecord(const ModeDataNames& names, Mode mode) {
    const std::optional<std::string> file = names.LoaderName(mode);
    if (!file) {
        eng::log::error("the chapter names no data file for this mode");
        return nullptr;
    }
    // The template argument picks the record type and the mode picks the file, and nothing ties
    // the two together. Callers pair them by hand, as StartSelectMode does with DataModeSelect and
    // Mode::Select.
    ModeDataResult<T> loaded = LoadModeData<T>(*file);
    return loaded.value;
}

// Whether a chat or timeline can be played to its end; logs why not.
template <class T>
bool Playable(const T& data) {
    // The text serves as both verdict and log message: an empty reason means the data can be
    // played.
    const std::string why = WhyUnplayable(data);
    if (!why.empty()) eng::log::error("the mode data cannot be played: ", why);
    return why.empty();
}

}  // namespace

// The name is resolved before anything is changed, so an unknown mode is logged and the running
// block stays as it was. From there on each Start method reports through its bool whether its mode
// took over.
void GameInterpreter::ChangeGameMode(const std::string& name) {
    const std::optional<Mode> mode = ModeDataNames::ModeByName(name);
    if (!mode) {
        eng::log::error("unknown game mode \"", name, "\"");
        return;
    }
    // The hand-over: everything of the block goes, control passes to the mode.
    gameMode = name;
    if (GameMsgLog* log = msgLog()) log->ClearLog();
    StopAutoAndForward();
    // The block is gone before a Start method checks its data, so after a failed start there is
    // nothing left to resume.
    ClaerScenarioBlock();
    // It starts as false, so a Mode value without a case below would count as not opened and stop
    // the chapter.
    bool opened = false;
    switch (*mode) {
        case Mode::Select: opened = StartSelectMode(); break;
        case Mode::CharaSelect: opened = StartCharaSelectMode(); break;
        case Mode::TalkTime: opened = StartTalkTimeMode(); break;
        case Mode::FindFriend: opened = StartFindFriendMode(); break;
        case Mode::Evidence: opened = StartEvidenceMode(); break;
        case Mode::SearchRoom: opened = StartSearchRoomMode(); break;
    }
    // A mode that cannot open would never hand back; the chapter stops instead.
    if (!opened) StopWithBrokenChapter("the mode " + name + " cannot open");
}

// Window, record and labels are all checked before Setup, so a failed start leaves the window
// untouched. Once open, the window is stepped by UpdateOtherMode and answers through
// EndSelectMode.
bool GameInterpreter::StartSelectMode() {
    DeductionChoiceWindow* window = selectModeObj.get();
    auto data = modeRecord<DataModeSelect>(modeDataNames, Mode::Select);
    // The order of the tests matters: JumpLabels reads the record, so a null record has to be
    // caught first.
    if (!window || !data || !HasJumpLabels(JumpLabels(*data))) return false;
    window->Setup(data, modeDataNames.LoaderName(Mode::Select).value_or(std::string()));
    return true;
}

// Compares the labels a mode's record can jump to with the chapter's labeledScenarios. It guards
// the deduction choice and the evidence box, whose answers both end in the JumpLabel of
// ServerAfterSelect.
bool GameInterpreter::HasJumpLabels(const std::vector<std::string>& labels) const {
    // Checked before the mode opens: a missing label found after the check
    // point would have reported a decision the chapter cannot follow.
    if (const std::optional<std::string> missing = MissingLabel(labels, labeledScenarios)) {
        eng::log::error("the mode file jumps to the label \"", *missing, "\", which the chapter does not have");
        return false;
    }
    return true;
}

// No labels are checked here, because the answer ends the chapter through EndCharaSelectMode
// instead of jumping. Setup is given Name(), where the select, chat, timeline and evidence modes
// pass LoaderName().
bool GameInterpreter::StartCharaSelectMode() {
    CulpritSelectionMode* screen = charaSelectModeObj.get();
    auto data = modeRecord<DataModeCharaSelect>(modeDataNames, Mode::CharaSelect);
    if (!screen || !data) return false;
    screen->Setup(data, modeDataNames.Name(Mode::CharaSelect).value_or(std::string()));
    return true;
}

bool GameInterpreter::StartTalkTimeMode() {
    ChatMode* chat = ttMode.get();
    auto data = modeRecord<DataModeTalkTime>(modeDataNames, Mode::TalkTime);
    // Playable comes last because it reads the record. A chat that could not reach its end would
    // not hand control back through EndTalkTimeMode.
    if (!chat || !data || !Playable(*data)) return false;
    // CloseEvidence itself finishes with ChangePauseMode(-1), so the +1 for the chat has to follow
    // it and be the last word on the pause.
    CloseEvidence();
    ChangePauseMode(1);
    chat->Setup(data, modeDataNames.LoaderName(Mode::TalkTime).value_or(std::string()), ModeView::Play);
    return true;
}

bool GameInterpreter::StartFindFriendMode() {
    TimelineMode* timeline = ffMode.get();
    auto data = modeRecord<DataModeFindFriend>(modeDataNames, Mode::FindFriend);
    if (!timeline || !data || !Playable(*data)) return false;
    CloseEvidence();
    ChangePauseMode(1);
    timeline->Setup(data, modeDataNames.LoaderName(Mode::FindFriend).value_or(std::string()), ModeView::Play);
    return true;
}

// The jump labels are checked because a confirmed piece of evidence makes the chapter jump.
// OpenEvidence loads the same record for the Review view without this check.
bool GameInterpreter::StartEvidenceMode() {
    EvidenceBoxMode* box = eviMode.get();
    auto data = modeRecord<DataModeEvidence>(modeDataNames, Mode::Evidence);
    if (!box || !data || !HasJumpLabels(JumpLabels(*data))) return false;
    ChangePauseMode(1);
    box->Setup(data, modeDataNames.LoaderName(Mode::Evidence).value_or(std::string()), ModeView::Play);
    return true;
}

// A given name is loaded directly as the data file; without one, as when ChangeGameMode calls, the
// chapter's own file is used. gameMode is not set here, and UpdateOtherMode steps the room only
// while it reads "SearchRoom".
bool GameInterpreter::StartSearchRoomMode(const std::optional<std::string>& name) {
    RoomSearchMode* room = searchRoomMode.get();
    std::shared_ptr<DataModeSearchRoom> data;
    if (name) {
        data = LoadModeData<DataModeSearchRoom>(*name).value;
    } else {
        data = modeRecord<DataModeSearchRoom>(modeDataNames, Mode::SearchRoom);
    }
    if (!room || !data) return false;
    ChangePauseMode(1);
    SetFooterVisible(false);
    room->object().setActive(true);
    room->Setup(data);
    // The touch area stays off for the whole search. EndSearchRoomMode passes true for
    // restoreTouch so that EndStepMode switches it on again, together with the footer hidden
    // above.
    SetTouchArea(false);
    return true;
}

// Steps the two modes that are driven from here by comparing gameMode with the name ChangeGameMode
// stored. With another value, kAdvMode for example, nothing happens.
void GameInterpreter::UpdateOtherMode() {
    if (gameMode == "Select") {
        if (DeductionChoiceWindow* window = selectModeObj.get()) window->CustomUpdate();
    } else if (gameMode == "SearchRoom") {
        if (RoomSearchMode* room = searchRoomMode.get()) room->CustomUpdate();
    }
}

void GameInterpreter::EndTalkTimeMode() {
    ToNextBlock();
    gameMode = kAdvMode;
    ChangePauseMode(-1);
    SetFooterVisible(true);
}

// The false leaves the touch area alone, since StartFindFriendMode did not switch it off. The
// chapter number decides which help may follow the timeline.
eng::Routine GameInterpreter::EndFindFriendMode() { return EndStepMode(false, kEvidenceTutorialChapter); }

eng::Routine GameInterpreter::EndSearchRoomMode() { return EndStepMode(true, kMemoTutorialChapter); }

// Runs as a coroutine: the step to the next block and the fade start at once, while mode, pause
// and footer are given back once the fade is over. Until then gameMode still names the finished
// mode.
eng::Routine GameInterpreter::EndStepMode(bool restoreTouch, int tutorialChapter) {
    ToNextBlock();
    if (GameScreen* screen = gameScreen.get()) screen->FadeInCommon(eng::Color::black(), kModeEndFadeSteps);
    // The wait holds a handle, not a raw pointer: if the screen goes away in mid-fade, the handle
    // yields null and the wait ends instead of lasting for good.
    const eng::Handle<GameScreen> overlay = gameScreen;
    auto fading = [overlay] {
        const GameScreen* s = overlay.get();
        return s && s->isBusy();
    };
    co_await eng::waitWhile(fading);
    gameMode = kAdvMode;
    ChangePauseMode(-1);
    SetFooterVisible(true);
    if (restoreTouch) SetTouchArea(true);
    if (!gameEvent || gameEvent->chID != tutorialChapter) co_return;
    if (tutorialChapter == kEvidenceTutorialChapter)
        ShowEvidenceTutorial();
    else
        ShowMemoTutorial();
}

void GameInterpreter::ShowEvidenceTutorial() {
    // The help's mask leaves only the footer's evidence button to touch, and
    // that button opens nothing without an evidence file: the player would be
    // held for good, so without one the help is not shown.
    if (!modeDataNames.eviDataName) {
        eng::log::warn("chapter ", kEvidenceTutorialChapter, " names no evidence file: the evidence box's help is left out");
        return;
    }
    // A reference into the shared tutorial state, so the increment outlives this call. 0 means the
    // help has not been shown, 1 that it has; OpenEvidence then raises 1 to 2.
    int& step = TutorialStates::current().evidence1;
    // The manager is asked for only while the step is 0. If there is none, the step stays 0 and
    // the help can still be shown another time.
    TutorialManager* coach = step == 0 ? TutorialManager::instance() : nullptr;
    if (!coach) return;
    ++step;
    coach->ShowHelpCommon("tutorial_evibox1", 0, [] {
        // The manager is looked up again when the callback runs, so the hand and the mask are left
        // out if it no longer exists.
        if (TutorialManager* t = TutorialManager::existing()) {
            t->ShowHandCommon(2, 0, -350, true);
            t->ShowTouchMask("bg_tutorial_mask_evidence", kTutorialSeason);
        }
    }, 0, 0, kTutorialSeason);
}

// Two help pages are chained: the callback of the first opens the second, and the callback of the
// second shows the hand and the mask. The memo1 counter is raised before the first page, so a
// later call finds 1 and returns.
void GameInterpreter::ShowMemoTutorial() {
    int& step = TutorialStates::current().memo1;
    TutorialManager* coach = step == 0 ? TutorialManager::instance() : nullptr;
    if (!coach) return;
    ++step;
    coach->ShowHelpCommon("tutorial_memo1", 0, [] {
        TutorialManager* t = TutorialManager::existing();
        if (!t) return;
        t->ShowHelpCommon("tutorial_memo2", 0, [] {
            if (TutorialManager* u = TutorialManager::existing()) {
                u->ShowHandCommon(2, -161, -350, true);
                u->ShowTouchMask("bg_tutorial_mask_memo1", kTutorialSeason);
            }
        }, 0, 0, kTutorialSeason);
    }, 0, 0, kTutorialSeason);
}

// The reply method takes no arguments, so label and index are parked in labelPlan and
// selectIndexPlan for ServerAfterSelect to pick up. They must be stored before the check point is
// sent. The overlay started here is ended there too.
void GameInterpreter::sendDecision(int index, const std::string& label, int penaltyScore) {
    labelPlan = label;
    selectIndexPlan = index;
    loading_manager::GetInstance()->startLoading(false, 0);
    sendCheckPoint(label, penaltyScore, &GameInterpreter::ServerAfterSelect);
}

// The caller hands over only label and score, so the index is read from the window; without a
// window 0 is reported.
void GameInterpreter::EndSelectMode(const std::string& label, int penaltyScore) {
    const DeductionChoiceWindow* window = selectModeObj.get();
    sendDecision(window ? window->selectIndex : 0, label, penaltyScore);
}

void GameInterpreter::ConfirmEvidence(int index, const std::string& label, int penaltyScore) {
    ADVDatabase::Sound::PlaySE_OK();
    sendDecision(index, label, penaltyScore);
}

// Carries out the parked decision once the check point is answered: the jump comes first, then the
// ending number is taken over and the plan emptied, and last the normal story mode returns and the
// overlay ends.
void GameInterpreter::ServerAfterSelect() {
    const std::string label = labelPlan.value_or(std::string());
    JumpLabel(label);
    endNumber = selectIndexPlan;
    labelPlan.reset();
    // -1 means that no answer is pending. ConfirmADVChoice tests for this value and would refuse
    // the next choice if the old index stayed.
    selectIndexPlan = -1;
    eng::log::info("結束編號設為: ", endNumber);
    gameMode = kAdvMode;
    ChangePauseMode(-1);
    endOverlay();
}

void GameInterpreter::EndCharaSelectMode(int index, int penaltyScore) {
    eng::log::info("結束編號設為: ", index + 1);
    // The index counts from 0 and the endings from 1: picking index 2 stores 3, and
    // ServerAfterCharaSelect passes that 3 to EndEvent. The label sent below is empty because no
    // jump follows.
    selectIndexPlan = index + 1;
    sendCheckPoint("", penaltyScore, &GameInterpreter::ServerAfterCharaSelect);
}

void GameInterpreter::ServerAfterCharaSelect() {
    const int ending = selectIndexPlan;
    selectIndexPlan = 0;
    EndEvent(ending);
}

// Setting gameMode to kChoiceMode is what lets ConfirmADVChoice accept an answer. The pause raised
// here is lowered by WaitADVChoiceResult after the answer.
void GameInterpreter::ShowADVChoice(const std::vector<DataADVChoice>& choices) {
    if (GameMsgLog* log = msgLog()) log->ClearLog();
    StopAutoAndForward();
    ChangePauseMode(1);
    gameMode = kChoiceMode;
    if (ADVChoiceManager* list = ADVChoiceManager::instance()) list->Setup(choices);
}

void GameInterpreter::ConfirmADVChoice(int index, const std::string& label, int score) {
    // Only the choice on show can be answered, and only once.
    if (gameMode != kChoiceMode || selectIndexPlan != -1) return;
    if (GameMsgLog* log = msgLog()) {
        log->ClearLog();
        log->UnLockWarp();
    }
    // Cleared before the request goes out, because WaitADVChoiceResult waits for it to turn true.
    // A true left over from an earlier choice would end that wait early.
    isADVChoiceResult = false;
    ADVDatabase::Sound::PlaySE_OK();
    labelPlan = label;
    selectIndexPlan = index;
    // The answers are only locked here and stay on show until WaitADVChoiceResult disposes of
    // them.
    if (ADVChoiceManager* list = ADVChoiceManager::existing()) list->LockAllChoice();
    StopAutoAndForward();
    sendCheckPoint(label, score, &GameInterpreter::ServerAfterADVChoice);
    startRoutine(WaitADVChoiceResult());
}

// Two waits in a row: at least one second passes, then the answer flag must be set. A reply after
// 0.3 seconds is acted on at about 1.0, one after 2.5 seconds at about 2.5.
eng::Routine GameInterpreter::WaitADVChoiceResult() {
    co_await eng::waitSeconds(1.0);
    const eng::Handle<GameInterpreter> self(this);
    auto answered = [self] {
        const GameInterpreter* i = self.get();
        return !i || i->isADVChoiceResult;
    };
    co_await eng::waitUntil(answered);
    // Both values are copied before the plan is emptied, since the jump and the ending number
    // below still need them.
    const std::string label = labelPlan.value_or(std::string());
    const int chosen = selectIndexPlan;
    labelPlan.reset();
    selectIndexPlan = -1;
    gameMode = kAdvMode;
    ChangePauseMode(-1);
    if (ADVChoiceManager* list = ADVChoiceManager::existing()) list->Dispose();
    JumpLabel(label);
    endNumber = chosen;
    eng::log::info("結束編號設為: ", endNumber);
}

// The review counterpart of StartTalkTimeMode. A chapter without a chat file is a normal case and
// returns silently, while a named file that gives no record is logged. Playable is not asked here.
void GameInterpreter::OpenTalkTime() {
    if (!modeDataNames.ttDataName) return;
    ChatMode* chat = ttMode.get();
    auto data = modeRecord<DataModeTalkTime>(modeDataNames, Mode::TalkTime);
    if (!chat || !data) {
        eng::log::error("the chat cannot open");
        return;
    }
    // Runs after the checks, so a chat that cannot open leaves the talk and the answers on show as
    // they are.
    OpenReview();
    chat->Setup(data, modeDataNames.LoaderName(Mode::TalkTime).value_or(std::string()), ModeView::Review);
}

void GameInterpreter::OpenFindFriend() {
    if (!modeDataNames.ffDataName) return;
    TimelineMode* timeline = ffMode.get();
    auto data = modeRecord<DataModeFindFriend>(modeDataNames, Mode::FindFriend);
    if (!timeline || !data) {
        eng::log::error("the timeline cannot open");
        return;
    }
    OpenReview();
    timeline->Setup(data, modeDataNames.LoaderName(Mode::FindFriend).value_or(std::string()), ModeView::Review);
}

void GameInterpreter::OpenReview() {
    // The answers on show go; closing the view replays the block, which asks again.
    if (ADVChoiceManager* list = ADVChoiceManager::instance()) list->Dispose();
    CloseEvidence();
    ChangePauseMode(1);
    EndTalk();
}

// Setting cmdIndex to 0 makes the block start again from its first command. A choice that was on
// show is therefore asked anew, and gameMode has to be back at kAdvMode for that.
void GameInterpreter::CloseTalkTime() {
    if (footer_Game_controller* footer = footerController.get()) footer->RefreshModeBtn();
    ChangePauseMode(-1);
    SetFooterVisible(true);
    gameMode = kAdvMode;
    cmdIndex = 0;
    ClaerScenarioBlock();
}

void GameInterpreter::CloseFindFriend() { CloseTalkTime(); }

void GameInterpreter::OpenEvidence() {
    if (!modeDataNames.eviDataName) return;
    EvidenceBoxMode* box = eviMode.get();
    auto data = modeRecord<DataModeEvidence>(modeDataNames, Mode::Evidence);
    if (!box || !data) {
        eng::log::error("the evidence box cannot open");
        return;
    }
    ChangePauseMode(1);
    box->Setup(data, modeDataNames.LoaderName(Mode::Evidence).value_or(std::string()), ModeView::Review);
    int& step = TutorialStates::current().evidence1;
    // Opening the box is what the help asked for, so the help is closed and the step goes from 1
    // to 2. A later opening finds 2 and skips this.
    if (gameEvent && gameEvent->chID == kEvidenceTutorialChapter && step == 1) {
        if (TutorialManager* coach = TutorialManager::existing()) coach->CloseAll();
        ++step;
    }
}

// The pause is lowered whether or not there was a box to close. Code that needs the pause
// afterwards, such as OpenReview, raises it after this call.
void GameInterpreter::CloseEvidence() {
    if (EvidenceBoxMode* box = eviMode.get()) box->ExitMode();
    ChangePauseMode(-1);
}

// A flag of 1 opens, -1 closes and 0 toggles. With 0, a visible box turns the flag into -1, and a
// hidden or absent one into 1. Other values do nothing.
void GameInterpreter::ChangeEvidence(int flag) {
    if (flag == 0) {
        const EvidenceBoxMode* box = eviMode.get();
        flag = box && box->object().activeInHierarchy() ? -1 : 1;
    }
    if (flag == -1) {
        CloseEvidence();
    } else if (flag == 1) {
        ADVDatabase::Sound::PlaySE_OK();
        OpenEvidence();
    }
}
