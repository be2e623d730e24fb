// The chat's flow: opening, the scripted messages with their waits and
// events, the captures, the completion and the ways out.

#include "investigation/ModeMurkleTalkTime.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "investigation/FeaturePicture.h"
#include "investigation/ModeExit.h"
#include "investigation/PrefabTalkTime.h"
#include "scenario/ADVDatabase.h"
#include "scenario/AnimeADVuse.h"
#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessageMini.h"
#include "scenario/GameScreen.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "scenario/modes/MemoService.h"
#include "shell/AndroidBackManager.h"
#include "shell/AudioManager.h"
#include "shell/FileManager.h"
#include "shell/popUP_manager.h"
#include "shell/popUP_setting.h"

namespace {

// An empty or expired handle is passed over, so the callers need no checks for optional parts of
// the screen.
void setShown(const eng::Handle<eng::Object>& o, bool shown) {
    if (eng::Object* object = o.get()) object->setActive(shown);
}

bool shown(const eng::Handle<eng::Object>& o) {
    const eng::Object* object = o.get();
    return object && object->activeSelf();
}

}  // namespace

// The size of readWait is the wait and its sign tells whether a read mark follows. Both 3 and -3
// wait three seconds, but only 3 shows the mark. The value kNoReadMark waits one second without a
// mark.
double ModeMurkleTalkTime::ReadWaitSeconds(int readWait) { return readWait == kNoReadMark ? 1.0 : std::abs(readWait); }

bool ModeMurkleTalkTime::ShowsReadMark(int readWait) { return readWait > 0 && readWait != kNoReadMark; }

eng::SpritePtr ModeMurkleTalkTime::LoadImg(const std::string& name) const {
    return FeaturePicture(ttSpriteAtlas, name, interpreter.get());
}

// Opens the chat for a new record. The old screens are cleared before data is replaced, because
// the message states point into the old record.
void ModeMurkleTalkTime::Setup(std::shared_ptr<DataModeTalkTime> record, std::string name, ModeView view) {
    // The interpreter refuses a file without a record or that this mode
    // could not play, so no built-in sample stands in for one.
    ClearAll();
    // Routines started for the previous chat carry its session number, and their IsLive check ends
    // them once a new session has begun.
    BeginSession();
    if (MemoService* memo = engine().manager<MemoService>())
        if (MemoView* note = memo->note(); note && note->object().activeInHierarchy()) note->closeNote();
    GameScreen* screen = gameScreen.get();
    if (screen) screen->SetColor(eng::Color::black());
    AudioManager::PlayBGM(kMusic);
    if (eng::Image* photo = photoImg.get()) {
        photo->object().setLocalPosition({0, 0, 0});
        photo->object().setLocalScale({1, 1, 1});
    }
    // LoadImg draws on this atlas, so it is set before the screens are built.
    ttSpriteAtlas = FileManager::LoadSpriteAtlas(kAtlas);
    object().setActive(true);
    object().setAsLastSibling();
    GameInterpreter* in = interpreter.get();
    if (in) in->SetFooterVisible(false);

    data = std::move(record);
    isGame = view == ModeView::Play;
    dataName = std::move(name);
    if (eng::Text* total = backBtnUnreadCount.get()) total->text.clear();
    canOpenPhoto = isMsgSend = canSendMsg = isEventActioning = false;
    actionMsgData = nullptr;
    actionMsgIndex = 0;
    m_completing = false;
    step = kList;
    if (data) BuildScreens();
    if (screen) screen->FadeInCommon(eng::Color::black(), kOpenFadeSteps);

    // In the prologue the chat has no way out in play: the story waits for it.
    const GameEvent* stage = in ? in->gameEvent.get() : nullptr;
    // In play in episode 0 the button is off. Any other view of the same episode, or a chat with
    // no running event, leaves it usable.
    const bool exitUsable = !(isGame && stage && stage->epID == 0);
    if (eng::Button* exit = btnExit.get()) {
        exit->interactable = exitUsable;
        // A footer that was not assigned is taken to be the exit button's parent.
        if (!footer) footer = exit->object().parent();
        if (exitUsable) {
            const eng::Handle<eng::Button> press(exit);
            // The back key presses the exit button itself. The handle and the interactable test
            // are checked at the time of the press, so a button that is gone or switched off is
            // not clicked.
            AndroidBackManager::instance()->Push_withCall(&object(), [press] {
                if (eng::Button* b = press.get(); b && b->interactable) b->click();
            });
        }
    }
    setShown(footer, true);
}

// Messages are matched by address, not by content, so two messages with the same text stay
// distinct. The returned pointer is valid only until m_messages is changed or cleared.
ModeMurkleTalkTime::MessageState* ModeMurkleTalkTime::StateOf(const DataTalkTimeMsg* message) {
    for (auto& partner : m_messages)
        for (MessageState& state : partner)
            if (state.message == message) return &state;
    return nullptr;
}

PrefabTalkTimeMessage* ModeMurkleTalkTime::BubbleOf(const DataTalkTimeMsg* message) const {
    for (const auto& partner : m_messages)
        for (const MessageState& state : partner)
            if (state.message == message) return state.ttMsg.get();
    return nullptr;
}

// The row's sortIndex counts from 1. With three partners, 1 to 3 give the entries 0 to 2, while 0
// or 4 gives null.
DataTalkTimeChara* ModeMurkleTalkTime::PartnerOf(const PrefabTalkTimeChara* row) const {
    if (!row || !data || row->sortIndex < 1 || size_t(row->sortIndex) > data->charaList.size()) return nullptr;
    return &data->charaList[size_t(row->sortIndex - 1)];
}

// m_messages and m_screens run in parallel, one entry per partner. The loop stops at the shorter
// of the two.
PrefabTalkTimeChatScreen* ModeMurkleTalkTime::ScreenOf(const DataTalkTimeMsg* message) const {
    for (size_t p = 0; p < m_messages.size() && p < m_screens.size(); ++p)
        for (const MessageState& state : m_messages[p])
            if (state.message == message) return m_screens[p].get();
    return nullptr;
}

// Drives the script: once the running message is done, it starts the working partner's next unread
// one. The typing box is updated before the early return, since it has to go on typing while a
// message is running.
void ModeMurkleTalkTime::CustomUpdate() {
    // One box types both the monologues and the heroine's lines.
    if (GameMessageMini* box = gameMessage.get()) box->CustomUpdate();
    const GameScreen* screen = gameScreen.get();
    PrefabTalkTimeChara* row = onWorkingChara.get();
    // A set actionMsgData means that a message is under way, so only one runs at a time. Outside
    // play isGame is false and no script runs.
    if (actionMsgData || (screen && screen->isBusy()) || !row || !isGame || !row->actionFlag) return;
    DataTalkTimeChara* partner = PartnerOf(row);
    if (!partner) return;
    auto unread = std::find_if(partner->messagesRaw.begin(), partner->messagesRaw.end(),
                               [](const DataTalkTimeMsg& m) { return !m.readFlag; });
    // The file check makes a scripted partner's last message unread.
    if (unread == partner->messagesRaw.end()) return;
    // With the flags read, read, unread the index is 2. The pointer goes into the partner's own
    // list, so that list must not be resized while the message runs.
    actionMsgIndex = int(unread - partner->messagesRaw.begin());
    actionMsgData = &*unread;
    isEventActioning = true;
    startRoutine(MessageRoutine(actionMsgData, session()));
}

bool ModeMurkleTalkTime::PhotoShown() const { return shown(photoScreen); }

// Asks about the running message, so the answer is false when none is running.
bool ModeMurkleTalkTime::HasPhoto() const { return actionMsgData && !actionMsgData->photoName.empty(); }

// Plays one message: waits for an open photo to close, then for the send wait, has the player send
// an own line, shows the bubble and goes on to the events or the read wait.
eng::Routine ModeMurkleTalkTime::MessageRoutine(DataTalkTimeMsg* message, uint64_t session) {
    const eng::Handle<ModeMurkleTalkTime> self(this);
    auto photoUp = [self] {
        const ModeMurkleTalkTime* m = self.get();
        return m && m->PhotoShown();
    };
    co_await eng::waitWhile(photoUp);
    co_await eng::waitSeconds(message->sendWait);
    if (!IsLive(session)) co_return;
    // A message with text but no charaName is the player's own line. It is typed into the input
    // field and waits for Send, while the others go straight to their bubble.
    if (message->charaName.empty() && !message->msg.empty()) {
        GameMessageMini* box = gameMessage.get();
        if (box) {
            // The box is shared with the monologues, so it is pointed at the input field before
            // this line is typed.
            box->windowMsg = msgInput;
            box->initMsg(message->msg, {});
        }
        const eng::Handle<GameMessageMini> typing(box);
        auto busy = [typing] {
            const GameMessageMini* b = typing.get();
            return b && b->isBusy();
        };
        co_await eng::waitWhile(busy);
        // Send is opened only after the typing has finished; SendMsg ignores taps before that.
        canSendMsg = true;
        if (eng::Object* send = sendBtn.get())
            if (auto* anim = send->getComponent<eng::FrameAnimation>(); anim && !anim->play(anim->defaultClip))
                eng::log::warn("the chat's Send control has no animation");
        // A mode that is gone counts as sent, so the wait can end.
        auto sent = [self] {
            const ModeMurkleTalkTime* m = self.get();
            return !m || m->isMsgSend;
        };
        co_await eng::waitUntil(sent);
        // Reset here so that the next own line waits for a tap of its own.
        isMsgSend = false;
    }
    if (MessageState* state = StateOf(message); state && state->ttMsg) PutBubbleAtEnd(*state);
    StartReadWait(message);
}

// The bubble already exists and is only shown and moved to the end of its list. The screen is told
// last, when the bubble is active and in place. Running this again for the same message does no
// harm.
void ModeMurkleTalkTime::PutBubbleAtEnd(MessageState& state) {
    PrefabTalkTimeMessage* bubble = state.ttMsg.get();
    PrefabTalkTimeChatScreen* screen = ScreenOf(state.message);
    if (!bubble) return;
    eng::Object& o = bubble->object();
    o.setLocalScale({1, 1, 1});
    o.setActive(true);
    o.setAsLastSibling();
    if (screen) screen->OnValueChange();
}

// Sets the flag that MessageRoutine is waiting for. As canSendMsg is cleared as well, a second tap
// on the same line has no effect.
void ModeMurkleTalkTime::SendMsg() {
    if (!canSendMsg) return;
    isMsgSend = true;
    if (eng::Object* send = sendBtn.get()) {
        if (auto* anim = send->getComponent<eng::FrameAnimation>()) anim->stop();
        // The animation may have stopped at any point of its clip, so the colour of the control's
        // first child is put back to white.
        if (send->childCount() > 0)
            if (auto* g = send->child(0)->getComponent<eng::Image>()) g->color = eng::Color::white();
    }
    canSendMsg = false;
    if (eng::Text* input = msgInput.get()) input->text.clear();
}

// A message with events is completed through OnEventsEnd, and one without them through ReadWait.
void ModeMurkleTalkTime::StartReadWait(DataTalkTimeMsg* message) {
    MessageState* state = StateOf(message);
    if (state && !state->eventSet.empty()) {
        RunEvents(std::move(state->eventSet));
        // A moved-from list has no guaranteed content, so it is emptied explicitly. If the message
        // runs again it finds no events here and takes the read wait.
        state->eventSet.clear();
        return;
    }
    startRoutine(ReadWait(message, session()));
}

eng::Routine ModeMurkleTalkTime::ReadWait(DataTalkTimeMsg* message, uint64_t session) {
    co_await eng::waitSeconds(ReadWaitSeconds(message->readWait));
    if (IsLive(session)) CompleteMessage(message);
}

// An event of a message without a photo plays at once. With a photo, opening it is allowed first
// and the event waits until the player has done so.
void ModeMurkleTalkTime::BeginEvent(GameMurkleEvent& event) {
    if (!HasPhoto()) {
        event.Play(*this);
        return;
    }
    canOpenPhoto = true;
    TutorialStep(0);
    startRoutine(EventAfterPhoto(&event, session()));
}

eng::Routine ModeMurkleTalkTime::EventAfterPhoto(GameMurkleEvent* event, uint64_t session) {
    // When the photo is already up, as it can be for a later event of the same message, there is
    // neither a wait nor a settling pause.
    if (!PhotoShown()) {
        const eng::Handle<ModeMurkleTalkTime> self(this);
        auto opened = [self] {
            const ModeMurkleTalkTime* m = self.get();
            return !m || m->PhotoShown();
        };
        co_await eng::waitUntil(opened);
        co_await eng::waitSeconds(kPhotoSettle);
    }
    // The event must still be the current one after the wait, as another may have taken its place
    // or the chat may have ended.
    if (IsLive(session) && currentEvent() == event) event->Play(*this);
}

void ModeMurkleTalkTime::OnEventsEnd() {
    DataTalkTimeMsg* message = actionMsgData;
    if (!message) return;
    // With the photo still open the message is not completed. Its readFlag stays false, so
    // CustomUpdate finds the same message again once actionMsgData is null.
    if (!PhotoShown()) {
        CompleteMessage(message);
        return;
    }
    // The message runs again once the photo closes: its send wait, then its
    // read wait, its list being empty now.
    actionMsgData = nullptr;
}

eng::Routine ModeMurkleTalkTime::StartNote(std::string note) { return NoteBanner(std::move(note)); }

eng::Routine ModeMurkleTalkTime::StartOS(std::string os) { return Monologue(std::move(os)); }

// Offers one of two capture controls: the photo's own when the running message has a photo, and
// the common one otherwise.
void ModeMurkleTalkTime::StartWaitGetItem(std::string itemImgName) {
    ModeMurkleBase::StartWaitGetItem(std::move(itemImgName));
    if (HasPhoto()) {
        TutorialStep(2);
        setShown(photoSrcBtn, true);
    } else {
        setShown(commonSrcBtn, true);
    }
}

void ModeMurkleTalkTime::StartScreenShot() {
    // Without an awaited item there is nothing to capture, and the tap is ignored.
    if (waitingItem().empty()) return;
    AudioManager::PlaySE(kCaptureSound);
    // Both controls disappear before the flash starts, so a second tap cannot begin another
    // capture while it lasts.
    setShown(commonSrcBtn, false);
    setShown(photoSrcBtn, false);
    if (GameScreen* screen = gameScreen.get()) screen->StartFlash(kFlashSteps);
    startRoutine(ShotAfterFlash(session()));
}

// The capture waits for the overlay to finish. If the overlay is gone the wait ends at once and
// the item is still captured.
eng::Routine ModeMurkleTalkTime::ShotAfterFlash(uint64_t session) {
    const eng::Handle<GameScreen> overlay = gameScreen;
    auto flashing = [overlay] {
        const GameScreen* s = overlay.get();
        return s && s->isBusy();
    };
    co_await eng::waitWhile(flashing);
    if (IsLive(session)) CaptureItem();
}

// The photo's way to capture: it takes the item directly, with no flash and no wait. Tutorial step
// 3 closes the coach's displays.
void ModeMurkleTalkTime::SavePhoto() {
    if (waitingItem().empty()) return;
    TutorialStep(3);
    setShown(commonSrcBtn, false);
    setShown(photoSrcBtn, false);
    CaptureItem();
}

void ModeMurkleTalkTime::OnItemGetEnd() {
    // The end-of-event step follows in the base.
    TutorialStep(4);
}

// Marks the message as read, which lets CustomUpdate move on to the next one, and ends the
// partner's script after the last.
void ModeMurkleTalkTime::CompleteMessage(DataTalkTimeMsg* message) {
    canOpenPhoto = false;
    message->readFlag = true;
    if (PrefabTalkTimeMessage* bubble = BubbleOf(message); bubble && ShowsReadMark(message->readWait))
        setShown(bubble->readed, true);
    actionMsgData = nullptr;
    ++actionMsgIndex;
    PrefabTalkTimeChara* row = onWorkingChara.get();
    DataTalkTimeChara* partner = PartnerOf(row);
    // The last message is recognised by its address. The check for an empty list comes first
    // because back() on an empty list is undefined.
    if (!partner || partner->messagesRaw.empty() || &partner->messagesRaw.back() != message) return;
    // Both flags are needed: the row's stops CustomUpdate, and the partner's is what Completion
    // reads to see whether scripts are left.
    row->actionFlag = false;
    partner->actionFlag = false;
    partner->unreadCount = 0;
    startRoutine(PartnerEnd(session()));
}

eng::Routine ModeMurkleTalkTime::PartnerEnd(uint64_t session) {
    co_await eng::waitSeconds(kPartnerEndWait);
    if (!IsLive(session)) co_return;
    actionMsgIndex = 0;
    if (PrefabTalkTimeChara* row = onWorkingChara.get()) setShown(row->unreadMark, false);
    // With no working row, CustomUpdate starts nothing until another partner is chosen.
    onWorkingChara.reset();
    eng::Object* anime = compAnimePrefab.get();
    AnimeADVuse* receiver = anime ? anime->getComponent<AnimeADVuse>() : nullptr;
    auto* animation = anime ? anime->getComponent<eng::FrameAnimation>() : nullptr;
    isEventActioning = false;
    // Has to be set before any of the calls to CompAnimeEnd below, which returns at once while it
    // is false.
    m_completing = true;
    if (!receiver || !animation) {
        // Nothing would raise the animation's end; the chat goes on without it.
        eng::log::error("the chat has no completion animation");
        CompAnimeEnd();
        co_return;
    }
    const eng::Handle<ModeMurkleTalkTime> self(this);
    // The callback is in place before the clip starts, so an end reported early is not lost.
    receiver->callback = [self] {
        if (ModeMurkleTalkTime* m = self.get()) m->CompAnimeEnd();
    };
    anime->setActive(true);
    if (!animation->play(animation->defaultClip)) CompAnimeEnd();
}

void ModeMurkleTalkTime::CompAnimeEnd() {
    // Runs once per partner's end, whichever way the animation reports it.
    if (!m_completing) return;
    // Cleared before the routine starts, so if the callback and the failed play both report an
    // end, only the first counts.
    m_completing = false;
    startRoutine(Completion(session()));
}

eng::Routine ModeMurkleTalkTime::Completion(uint64_t session) {
    setShown(compAnimePrefab, false);
    co_await eng::waitSeconds(kAfterCompletion);
    if (!IsLive(session) || !data) co_return;
    // With the flags false, true, false one script is left, and the chat steps back so the player
    // can go on with it. When all are false the mode ends.
    const bool scriptsLeft = std::any_of(data->charaList.begin(), data->charaList.end(),
                                         [](const DataTalkTimeChara& c) { return c.actionFlag; });
    if (scriptsLeft) {
        BackStep();
        co_return;
    }
    // Turned off before leaving, so neither the script nor the tutorial can go on during the exit.
    isGame = false;
    EndGameMode();
}

void ModeMurkleTalkTime::ItemAnimeEnd() { eng::log::info("item anime end"); }

// Advances the tutorial chat by one step, and only when the counter stands exactly at the expected
// value. At 2, a call with 2 shows the hand and leaves 3; repeating the call does nothing.
void ModeMurkleTalkTime::TutorialStep(int expected) {
    if (!isGame || dataName != kTutorialName) return;
    int& counter = TutorialStates::current().tt1;
    if (counter != expected) return;
    TutorialManager* coach = expected == 0 ? TutorialManager::instance() : TutorialManager::existing();
    // The counter advances even without a coach, so the later steps are not held up by a missing
    // display.
    ++counter;
    if (!coach) return;
    switch (expected) {
        case 0:
            coach->ShowHelpCommon(kHelp, 1, [] {
                // The hand waits for the help's callback. The coach is looked up again then, since
                // it may be gone by that time.
                if (TutorialManager* t = TutorialManager::existing()) t->ShowHandCommon(7, 105, -425, true);
            }, 0, 0, kHelpSeason);
            break;
        case 2: coach->ShowHandCommon(3, 186, -290, true); break;
        case 4: coach->ShowHandCommon(7, -301, 502, false); break;
        default: coach->CloseAll(); break;
    }
}

// This and ReturnMyPage share one way out and differ only in the interpreter call that follows.
void ModeMurkleTalkTime::EndGameMode() { mode_exit::ExitThen(*this, &GameInterpreter::EndTalkTimeMode); }

void ModeMurkleTalkTime::ReturnMyPage() { mode_exit::ExitThen(*this, &GameInterpreter::ReturnMyPage); }

void ModeMurkleTalkTime::PrepareExitMode() { mode_exit::AskToLeave(*this, kExitQuestion); }

// Destroys what the last chat built and empties the lists. It runs on both opening and leaving,
// and a second call finds the lists empty and does nothing to them.
void ModeMurkleTalkTime::ClearAll() {
    // A tap handler left over from a monologue would otherwise still answer in the next chat.
    if (eng::Image* mask = osMask.get())
        if (auto* tap = mask->getComponent<eng::Button>()) tap->onClick.removeAll();
    for (auto& partner : m_messages)
        for (MessageState& state : partner)
            if (PrefabTalkTimeMessage* bubble = state.ttMsg.get()) bubble->object().destroy();
    m_messages.clear();
    for (auto& row : m_rows)
        if (row) row->object().destroy();
    for (auto& screen : m_screens)
        if (screen) screen->object().destroy();
    m_rows.clear();
    m_screens.clear();
}

// Hides the parts of the chat, clears its objects and resets its flags. The interpreter is told
// last, when the mode's own object is already inactive.
void ModeMurkleTalkTime::ExitMode() {
    setShown(backBtn, false);
    setShown(msgBox, false);
    setShown(sendBtn, false);
    if (eng::Text* input = msgInput.get()) input->text.clear();
    setShown(footer, false);
    ClearAll();
    setShown(commonSrcBtn, false);
    setShown(photoSrcBtn, false);
    setShown(photoScreen, false);
    setShown(compAnimePrefab, false);
    step = kList;
    // A new session stops what the last one left waiting.
    BeginSession();
    if (eng::Text* text = gameMessage ? gameMessage->windowMsg.get() : nullptr) text->text.clear();
    actionMsgData = nullptr;
    onWorkingChara.reset();
    canSendMsg = isMsgSend = canOpenPhoto = isEventActioning = false;
    object().setActive(false);
    if (GameInterpreter* in = interpreter.get()) in->CloseTalkTime();
}

// After cloning, the copied handles are mapped through the clone map. A handle member added to
// this class has to be added here too, or a clone would keep pointing at the source's object.
void ModeMurkleTalkTime::remapReferences(const eng::CloneMap& map) {
    remapEventParts(map);
    for (auto* h : {&charaPrefab, &charaContent, &backBtn, &chatScreenPrefab, &chatRoot, &otherPrefab, &selfPrefab,
                    &msgBox, &sendBtn, &footer, &photoScreen, &commonSrcBtn, &photoSrcBtn, &compAnimePrefab})
        map.remap(*h);
    map.remap(headerText);
    map.remap(backBtnUnreadCount);
    map.remap(msgInput);
    map.remap(btnExit);
    map.remap(photoImg);
    map.remap(gameScreen);
    map.remap(gameMessage);
}
