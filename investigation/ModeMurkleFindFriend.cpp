// The timeline's flow: opening and building, the item bar, the event lists
// with their captures, the completion and the ways out.

#include "investigation/ModeMurkleFindFriend.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxTrigger2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "investigation/FeaturePicture.h"
#include "investigation/ModeExit.h"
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

// Runs one play or review of the timeline from opening to exit. Setup takes the record and calls
// Build, which fills an event list per post, comment and profile entry, clones the rows and opens
// the home feed. Rows then offer their lists through StartEvent, one at a time; captured evidence
// fills the item bar, and once the count is reached OnEventsEnd starts the chain Complete,
// CompAnimeEnd, CompleteEnd and EndRoutine. canControl gates input throughout, and routines that
// outlast a wait compare their session number before touching the mode. ExitMode clears what Build
// made, so Setup can run again.
void setShown(const eng::Handle<eng::Object>& o, bool shown) {
    if (eng::Object* object = o.get()) object->setActive(shown);
}

// The search resumes behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again and cannot loop.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

}  // namespace

// Copies the references set on the template and leaves running state (rows, record, lists, page
// stack, counters) at the defaults given in the class. The copied handles still point into the
// source's tree until remapReferences moves them to the clone's objects.
ModeMurkleFindFriend::ModeMurkleFindFriend(const ModeMurkleFindFriend& o)
    : TimelineMode(o),
      ModeMurkleBase(o),
      autoStart(o.autoStart),
      autoIsGame(o.autoIsGame),
      backBtn(o.backBtn),
      homeBtn(o.homeBtn),
      friendBtn(o.friendBtn),
      headerText(o.headerText),
      btnExit(o.btnExit),
      footer(o.footer),
      itemArea(o.itemArea),
      itemCountText(o.itemCountText),
      itemPrefab(o.itemPrefab),
      contentItem(o.contentItem),
      photoScreen(o.photoScreen),
      photoImg(o.photoImg),
      commonSrcBtn(o.commonSrcBtn),
      photoSrcBtn(o.photoSrcBtn),
      compAnimePrefab(o.compAnimePrefab),
      unknownImg(o.unknownImg),
      objProfileList(o.objProfileList),
      objFriendList(o.objFriendList),
      scollPostList(o.scollPostList),
      scollFriendList(o.scollFriendList),
      contentFriendList(o.contentFriendList),
      contentPostList(o.contentPostList),
      contentProfile(o.contentProfile),
      contentUnuse(o.contentUnuse),
      prefabPost(o.prefabPost),
      prefabComment(o.prefabComment),
      prefabProfileItem(o.prefabProfileItem),
      prefabCharalink(o.prefabCharalink),
      prefabTimelineTop(o.prefabTimelineTop),
      gameScreen(o.gameScreen),
      gameMessage(o.gameMessage),
      triggerZone(o.triggerZone) {}

// The second argument is accepted for the callers' sake but has no influence on the picture.
eng::SpritePtr ModeMurkleFindFriend::LoadImg(const std::string& name, int) const {
    return FeaturePicture(ffSpriteAtlas, name, interpreter.get());
}

// The pointer leads into data->charaList, so it lasts only as long as that vector is neither
// replaced nor resized. If two characters share an ID, the first wins. With withTimeline set, a
// character whose mobflag is not 0 counts as not found.
DataFindFriendChara* ModeMurkleFindFriend::CharaOf(int charaID, bool withTimeline) const {
    if (!data) return nullptr;
    for (DataFindFriendChara& c : data->charaList)
        if (c.charaID == charaID && (!withTimeline || c.mobflag == 0)) return &c;
    return nullptr;
}

// The key is the record's address, not an ID. After Build each post, comment and profile entry has
// a list, possibly an empty one; another address gives null. Map nodes do not move, so the
// returned pointer holds until m_lists is cleared.
MurkleEventSet* ModeMurkleFindFriend::EventSetOf(const void* record) {
    auto it = m_lists.find(record);
    return it != m_lists.end() ? &it->second : nullptr;
}

void ModeMurkleFindFriend::Setup(std::shared_ptr<DataModeFindFriend> record, std::string name, ModeView view) {
    // The interpreter refuses a file without a record or that this mode could
    // not play, so no built-in sample stands in for one; the developer start
    // is off in the shipping template.
    BeginSession();
    // Without a footer set on the template, the exit button's parent serves as one.
    if (!footer)
        if (eng::Button* exit = btnExit.get()) footer = exit->object().parent();
    if (MemoService* memo = engine().manager<MemoService>())
        if (MemoView* note = memo->note(); note && note->object().activeInHierarchy()) note->closeNote();
    if (GameScreen* screen = gameScreen.get()) screen->SetColor(eng::Color::black());
    isGame = view == ModeView::Play;
    // Both flags are used up here, so the next Setup follows the view it is given.
    if (autoStart) {
        autoStart = false;
        isGame = autoIsGame;
        autoIsGame = false;
        eng::log::info("debug auto start");
    }
    if (eng::Image* photo = photoImg.get()) {
        photo->object().setLocalPosition({0, 0, 0});
        photo->object().setLocalScale({1, 1, 1});
    }
    // Input stays off until the home feed's opening routine has uncovered the page.
    canControl = false;
    AudioManager::PlayBGM(kMusic);
    ffSpriteAtlas = FileManager::LoadSpriteAtlas(kAtlas);
    // The record, its name and isGame must be in place before Build: the rows point into data, the
    // item bar depends on isGame, and Tutorial compares dataName.
    data = std::move(record);
    dataName = std::move(name);
    m_completing = false;
    m_runningList = nullptr;
    object().setActive(true);
    object().setAsLastSibling();
    if (data) Build();

    GameInterpreter* in = interpreter.get();
    const GameEvent* stage = in ? in->gameEvent.get() : nullptr;
    // Leaving is barred only in play during an event whose epID is 0. A review, a play with
    // another epID, or one without a current event keeps the button usable.
    const bool exitUsable = !(isGame && stage && stage->epID == 0);
    if (eng::Button* exit = btnExit.get()) {
        exit->interactable = exitUsable;
        if (exitUsable) {
            const eng::Handle<eng::Button> press(exit);
            // The back key goes through the button itself, so it obeys the same interactable flag
            // as a tap. The handle turns the call into nothing if the button is gone by then.
            AndroidBackManager::instance()->Push_withCall(&object(), [press] {
                if (eng::Button* b = press.get(); b && b->interactable) b->click();
            });
        }
    }
    setShown(footer, true);
}

// Expects data to be set. The lists, rows and character builders keep addresses of records inside
// data, so its vectors must not grow or shrink while the mode is open.
void ModeMurkleFindFriend::Build() {
    if (GameInterpreter* in = interpreter.get()) in->SetFooterVisible(false);
    setShown(backBtn, false);
    allposts.clear();
    allcharas.clear();
    m_lists.clear();
    itemImages.clear();
    lastPageStates.clear();
    // The lists first, so that the rows find theirs.
    for (DataFindFriendPost& post : data->postList) {
        // A non-empty return is an error text. It is logged and building goes on, so one bad event
        // script does not keep the other rows from appearing.
        if (std::string why = AppendEventSet(m_lists[&post], post.eventRaw); !why.empty()) eng::log::error(why);
        for (DataFindFriendComment& c : post.comments)
            if (std::string why = AppendEventSet(m_lists[&c], c.eventRaw); !why.empty()) eng::log::error(why);
    }
    for (DataFindFriendChara& chara : data->charaList)
        for (DataFindFriendProfile& entry : chara.profile)
            if (std::string why = AppendEventSet(m_lists[&entry], entry.eventRaw); !why.empty()) eng::log::error(why);

    eng::Object* posts = contentPostList.get();
    if (eng::Object* prefab = prefabTimelineTop.get(); prefab && posts) {
        eng::Object* top = prefab->clone(posts);
        top->setLocalScale({1, 1, 1});
        timelineTop = top->getComponent<WindowFFTimelineTop>();
        // The header card starts hidden, since the home feed has none; SetupTimelineTop shows it
        // for a character's timeline.
        top->setActive(false);
    }
    if (eng::Object* prefab = prefabPost.get(); prefab && posts) {
        for (DataFindFriendPost& post : data->postList) {
            eng::Object* row = prefab->clone(posts);
            row->setLocalScale({1, 1, 1});
            row->setActive(true);
            if (auto* p = row->getComponent<PrefabFFPost>()) {
                p->Init(this, &post);
                allposts.emplace_back(p);
            }
        }
    }
    for (DataFindFriendChara& chara : data->charaList) {
        auto builder = std::make_unique<PrefabFFChara>();
        builder->Init(this, &chara);
        allcharas.push_back(std::move(builder));
    }
    // Needs the filled lists, because the bar's slots are counted from their evidence events.
    if (isGame) MakeItemBar();
    step = StepName::timeline;
    if (eng::Image* mask = osMask.get()) {
        eng::Button* tap = mask->object().getOrAddComponent<eng::Button>();
        // The mask outlives a session, so earlier listeners are dropped first; otherwise one tap
        // would call EndOS more than once.
        tap->onClick.removeAll();
        const eng::Handle<ModeMurkleFindFriend> self(this);
        tap->onClick.add([self] {
            if (ModeMurkleFindFriend* m = self.get()) m->EndOS();
        });
    }
    OpenBase();
}

// Collects evidence in a fixed order: each post followed by its comments, then the profile
// entries. The position in evSetHaveItem is also the slot number in itemImages. The raw pointers
// are kept for comparing addresses; the lists own the events.
void ModeMurkleFindFriend::MakeItemBar() {
    evSetHaveItem.clear();
    auto collect = [this](const void* record) {
        if (MurkleEventSet* set = EventSetOf(record))
            for (const auto& e : *set)
                if (e->type == GameMurkleEvent::kEvidence) evSetHaveItem.push_back(e.get());
    };
    for (const DataFindFriendPost& post : data->postList) {
        collect(&post);
        for (const DataFindFriendComment& c : post.comments) collect(&c);
    }
    for (const DataFindFriendChara& chara : data->charaList)
        for (const DataFindFriendProfile& entry : chara.profile) collect(&entry);
    allItems = int(evSetHaveItem.size());
    gotItems = 0;
    setShown(itemArea, true);
    eng::Object* content = contentItem.get();
    eng::Object* prefab = itemPrefab.get();
    for (int j = 0; j < allItems && content && prefab; ++j) {
        eng::Object* slot = prefab->clone(content);
        // Slots are laid out by hand in steps of 59: slot 0 stands at 0, slot 1 at 59, slot 2 at
        // 118.
        slot->setLocalPosition({kSlotStep * float(j), 0, 0});
        slot->setLocalScale({1, 1, 1});
        slot->setActive(true);
        eng::Image* image = slot->getComponentInChildren<eng::Image>(true);
        if (image) image->sprite = unknownImg;
        // Added even when the slot has no image, so that indexes stay in step with evSetHaveItem.
        itemImages.emplace_back(image);
    }
    if (eng::Text* count = itemCountText.get()) count->fontSize = kItemFontSize;
    WriteItemCount();
}

// With 2 of 5 captured the text reads 2 / 5, the 2 in red.
void ModeMurkleFindFriend::WriteItemCount() {
    eng::Text* count = itemCountText.get();
    if (!count) return;
    count->text = replaced(replaced(kItemCountFormat, "{0}", std::to_string(gotItems)), "{1}", std::to_string(allItems));
}

// Finds the slot by the event's address, which survives StartEvent moving the list, as only the
// container moves and not the events. The cast is valid because MakeItemBar collected only events
// of type kEvidence.
void ModeMurkleFindFriend::RefreshItemBar(const GameMurkleEvent* event) {
    auto slot = std::find(evSetHaveItem.begin(), evSetHaveItem.end(), event);
    if (slot != evSetHaveItem.end()) {
        const size_t index = size_t(slot - evSetHaveItem.begin());
        const auto* evidence = static_cast<const GameMurkleEventEvidence*>(event);
        if (index < itemImages.size())
            if (eng::Image* image = itemImages[index].get()) image->sprite = LoadImg(evidence->itemIconName);
    }
    ++gotItems;
    WriteItemCount();
}

void ModeMurkleFindFriend::CloseItemBar() {
    for (auto& image : itemImages)
        if (eng::Image* i = image.get()) i->sprite = nullptr;
    itemImages.clear();
    if (eng::Object* content = contentItem.get())
        for (size_t i = content->childCount(); i-- > 0;) content->child(i)->destroy();
    setShown(itemArea, false);
}

void ModeMurkleFindFriend::CustomUpdate() {
    UpdateEvents();
    if (eng::Object* zone = triggerZone.get())
        if (auto* box = zone->getComponent<eng::BoxTrigger2D>()) AlignBoxToRect(*box);
}

// Claims the single running place. Input goes off here and comes back in OnEventsEnd, so no second
// list can start in between.
bool ModeMurkleFindFriend::StartEvent(MurkleEventSet* eventSet) {
    if (m_runningList || !canControl || !eventSet) return false;
    m_runningList = eventSet;
    canControl = false;
    // The record keeps its list: playing takes the events out of it, so it plays once.
    MurkleEventSet events = std::move(*eventSet);
    // A moved-from container has no guaranteed content; clearing it makes the kept list certainly
    // empty.
    eventSet->clear();
    RunEvents(std::move(events));
    return true;
}

void ModeMurkleFindFriend::OnEventsEnd() {
    // EventSetOver.
    m_runningList = nullptr;
    canControl = true;
    // Counts captures, not lists: with 3 pieces, the list that brings gotItems to 3 triggers the
    // completion when it ends. A file without evidence compares 0 with 0 and completes after its
    // first list. m_completing keeps a second completion from starting.
    if (isGame && gotItems >= allItems && !m_completing) {
        m_completing = true;
        // Takes back the input given just above, so nothing can be opened while the completion
        // waits and plays.
        canControl = false;
        startRoutine(Complete(session()));
    }
}

eng::Routine ModeMurkleFindFriend::StartNote(std::string note) {
    Tutorial(5);
    return NoteBanner(std::move(note));
}

eng::Routine ModeMurkleFindFriend::StartOS(std::string os) { return Monologue(std::move(os)); }

// Offers one capture button, depending on where the player is: the photo's own while the photo
// screen is open, the common one otherwise. The tutorial step belongs to the photo case only.
void ModeMurkleFindFriend::StartWaitGetItem(std::string itemImgName) {
    ModeMurkleBase::StartWaitGetItem(std::move(itemImgName));
    const eng::Object* photo = photoScreen.get();
    if (photo && photo->activeSelf()) {
        Tutorial(3);
        setShown(photoSrcBtn, true);
    } else {
        setShown(commonSrcBtn, true);
    }
}

// Captures at once, without a flash. An empty waitingItem() means no event is asking for a
// capture, and the tap is ignored.
void ModeMurkleFindFriend::SavePhoto() {
    if (waitingItem().empty()) return;
    Tutorial(4);
    setShown(commonSrcBtn, false);
    setShown(photoSrcBtn, false);
    CaptureItem();
}

// The buttons are hidden before the flash starts, so they cannot be tapped again during it; the
// capture itself follows in ShotAfterFlash.
void ModeMurkleFindFriend::StartScreenShot() {
    if (waitingItem().empty()) return;
    AudioManager::PlaySE(kCaptureSound);
    setShown(commonSrcBtn, false);
    setShown(photoSrcBtn, false);
    if (GameScreen* screen = gameScreen.get()) screen->StartFlash(kFlashSteps);
    startRoutine(ShotAfterFlash(session()));
}

eng::Routine ModeMurkleFindFriend::ShotAfterFlash(uint64_t session) {
    const eng::Handle<GameScreen> overlay = gameScreen;
    auto flashing = [overlay] {
        const GameScreen* s = overlay.get();
        return s && s->isBusy();
    };
    // Also ends if the overlay is destroyed, because the test then reports not busy.
    co_await eng::waitWhile(flashing);
    // The player may have left during the flash; the old session's capture must not reach a newly
    // opened file.
    if (IsLive(session)) CaptureItem();
}

void ModeMurkleFindFriend::OnItemGetEnd() {
    // EndItemGet: the base hides the item-get display and takes the next event.
    RefreshItemBar(currentEvent());
}

// The completion takes one second of waiting, the animation, then another second in CompleteEnd
// before the fade out.
eng::Routine ModeMurkleFindFriend::Complete(uint64_t session) {
    co_await eng::waitSeconds(kCompleteWait);
    if (!IsLive(session)) co_return;
    eng::log::info("event complete");
    eng::Object* anime = compAnimePrefab.get();
    AnimeADVuse* receiver = anime ? anime->getComponent<AnimeADVuse>() : nullptr;
    auto* animation = anime ? anime->getComponent<eng::FrameAnimation>() : nullptr;
    // Both parts are needed, one to report the end and one to play. Without them the flow skips
    // the animation, so the scenario still goes on.
    if (!receiver || !animation) {
        eng::log::error("the timeline has no completion animation");
        CompAnimeEnd();
        co_return;
    }
    const eng::Handle<ModeMurkleFindFriend> self(this);
    // Set before playing, so that the end of the clip finds its receiver.
    receiver->callback = [self] {
        if (ModeMurkleFindFriend* m = self.get()) m->CompAnimeEnd();
    };
    anime->setActive(true);
    if (!animation->play(animation->defaultClip)) CompAnimeEnd();
}

void ModeMurkleFindFriend::CompAnimeEnd() {
    // Lets the end count once, whether it comes from the animation's callback or from a clip that
    // did not start.
    if (!m_completing) return;
    m_completing = false;
    startRoutine(CompleteEnd(session()));
}

eng::Routine ModeMurkleFindFriend::CompleteEnd(uint64_t session) {
    setShown(compAnimePrefab, false);
    co_await eng::waitSeconds(kCompleteWait);
    if (!IsLive(session)) co_return;
    isGame = false;
    EndGameMode();
    eng::log::info("comp anime complete");
}

void ModeMurkleFindFriend::EndGameMode() { startRoutine(EndRoutine()); }

eng::Routine ModeMurkleFindFriend::EndRoutine() {
    const eng::Handle<GameScreen> overlay = gameScreen;
    if (GameScreen* s = overlay.get()) s->FadeOutCommon(eng::Color::black(), kFadeSteps);
    auto fading = [overlay] {
        const GameScreen* s = overlay.get();
        return s && s->isBusy();
    };
    // The page stays in place until the screen is black, so its removal is not seen.
    co_await eng::waitWhile(fading);
    // Copied to a local before ExitMode tears the mode down. The follow-up routine runs on the
    // interpreter because this object is inactive by then.
    const eng::Handle<GameInterpreter> in = interpreter;
    ExitMode();
    if (GameInterpreter* i = in.get()) i->startRoutine(i->EndFindFriendMode());
}

void ModeMurkleFindFriend::ReturnMyPage() { mode_exit::ExitThen(*this, &GameInterpreter::ReturnMyPage); }

void ModeMurkleFindFriend::PrepareExitMode() { mode_exit::AskToLeave(*this, kExitQuestion); }

// Drops the row handles and builders, then destroys the cloned children under the four content
// objects; the templates stay for the next Setup.
void ModeMurkleFindFriend::ExitMode() {
    CloseItemBar();
    allposts.clear();
    allcharas.clear();
    for (const eng::Handle<eng::Object>* h : {&contentFriendList, &contentPostList, &contentProfile, &contentUnuse})
        if (eng::Object* o = h->get())
            for (size_t i = o->childCount(); i-- > 0;) o->child(i)->destroy();
    timelineTop.reset();
    evSetHaveItem.clear();
    setShown(photoScreen, false);
    setShown(commonSrcBtn, false);
    setShown(photoSrcBtn, false);
    setShown(compAnimePrefab, false);
    setShown(footer, false);
    if (eng::Image* mask = osMask.get())
        if (auto* tap = mask->getComponent<eng::Button>()) tap->onClick.removeAll();
    // A new session hides the monologue screen and stops what the last one left waiting.
    BeginSession();
    m_runningList = nullptr;
    m_lists.clear();
    lastPageStates.clear();
    nowPost.reset();
    // Points into data, which a later Setup replaces.
    nowChara = nullptr;
    canControl = false;
    object().setActive(false);
    if (GameInterpreter* in = interpreter.get()) in->CloseFindFriend();
}

// Plays the steps strictly in order. A hook acts only when the counter stands right below it: at
// 2, hook 3 shows the hand and moves the counter to 3, while hook 4 or a repeated hook 2 does
// nothing. The counter lives in TutorialStates, so reopening the mode does not reset it.
void ModeMurkleFindFriend::Tutorial(int hook) {
    if (!isGame || dataName != kTutorialName) return;
    int& counter = TutorialStates::current().ff1;
    if (counter != hook - 1) return;
    TutorialManager* coach = hook == 1 || hook == 5 ? TutorialManager::instance() : TutorialManager::existing();
    // Advances even without a manager, so a missing display does not block the later hooks.
    ++counter;
    if (!coach) return;
    switch (hook) {
        case 1:
            coach->ShowHelpCommon("tutorial_ff0", 0, [] {
                // Looked up afresh in each callback, because the manager may be gone by the time
                // the callback runs.
                TutorialManager* t = TutorialManager::existing();
                if (!t) return;
                t->ShowHelpCommon("tutorial_ff1", 0, [] {
                    if (TutorialManager* u = TutorialManager::existing()) {
                        u->ShowHandCommon(7, 77, -65, true);
                        u->ShowTouchMask("bg_tutorial_mask_ff1", kHelpSeason);
                    }
                }, 0, 0, kHelpSeason);
            }, 0, 0, kHelpSeason);
            break;
        case 3: coach->ShowHandCommon(3, 188, -293, true); break;
        case 5:
            coach->ShowHelpCommon("tutorial_ff2", 0, [] {
                if (TutorialManager* t = TutorialManager::existing()) t->ShowHandCommon(7, -301, 502, false);
            }, 0, 0, kHelpSeason);
            break;
        // Hooks 2, 4 and 6 mean the player did what was shown, so the help is removed.
        default: coach->CloseAll(); break;
    }
}

// A new object reference on the template needs an entry both here and in the copy constructor;
// otherwise a clone is left without it or acts on the source's object. unknownImg is a shared
// sprite, not part of the tree, and needs no remapping.
void ModeMurkleFindFriend::remapReferences(const eng::CloneMap& map) {
    remapEventParts(map);
    for (auto* h : {&backBtn, &homeBtn, &friendBtn, &footer, &itemArea, &itemPrefab, &contentItem, &photoScreen,
                    &commonSrcBtn, &photoSrcBtn, &compAnimePrefab, &objProfileList, &objFriendList, &contentFriendList,
                    &contentPostList, &contentProfile, &contentUnuse, &prefabPost, &prefabComment, &prefabProfileItem,
                    &prefabCharalink, &prefabTimelineTop})
        map.remap(*h);
    map.remap(headerText);
    map.remap(btnExit);
    map.remap(itemCountText);
    map.remap(photoImg);
    map.remap(textProfileNoData);
    map.remap(scollPostList);
    map.remap(scollFriendList);
    map.remap(gameScreen);
    map.remap(gameMessage);
    map.remap(triggerZone);
}
