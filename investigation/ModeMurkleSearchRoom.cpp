// The room search's data side: setup, the registries of the room's objects,
// the event runner, the item bar and the completion.

#include "investigation/ModeMurkleSearchRoom.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenario/ADVDatabase.h"
#include "scenario/AnimeADVuse.h"
#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessageSearchRoom.h"
#include "scenario/GameMsgLog.h"
#include "scenario/GameScreen.h"
#include "scenario/ModeData.h"
#include "scenario/modes/MemoService.h"
#include "scenario/modes/ModeRecordText.h"
#include "shell/AndroidBackManager.h"
#include "shell/AudioManager.h"
#include "shell/FileManager.h"

namespace {

// The search resumes after the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty, or the loop would match
// forever.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

bool whole(const std::vector<std::string>& list, size_t index, int value) {
    return mode_record::decimal(mode_record::entry(list, index)) == value;
}

}  // namespace

// Members left out of this list start from their in-class defaults: no room, empty registries,
// zero counts and no set running. The handles copied here still point at the source's objects
// until remapReferences runs, so a new template handle belongs in both places.
ModeMurkleSearchRoom::ModeMurkleSearchRoom(const ModeMurkleSearchRoom& o)
    : RoomSearchMode(o),
      testScripts(o.testScripts),
      autoStart(o.autoStart),
      btnExit(o.btnExit),
      footer(o.footer),
      itemCountText(o.itemCountText),
      itemPrefab(o.itemPrefab),
      contentItem(o.contentItem),
      unknownImg(o.unknownImg),
      noteRoot(o.noteRoot),
      notePrefab(o.notePrefab),
      compAnimePrefab(o.compAnimePrefab),
      roomRoot(o.roomRoot),
      unuseRoomRoot(o.unuseRoomRoot),
      interpreter(o.interpreter),
      gameScreen(o.gameScreen),
      gameMessage(o.gameMessage),
      startUI(o.startUI),
      showImgUI(o.showImgUI),
      showImgObj(o.showImgObj),
      helpUI(o.helpUI),
      arrowLeft(o.arrowLeft),
      arrowRight(o.arrowRight),
      arrowDown(o.arrowDown),
      arrowUp(o.arrowUp) {}

void ModeMurkleSearchRoom::remapReferences(const eng::CloneMap& map) {
    // The braced list works because these handles all share one type; the handles of other types
    // are remapped one by one below.
    for (auto* h : {&footer, &itemPrefab, &contentItem, &noteRoot, &notePrefab, &compAnimePrefab, &roomRoot,
                    &unuseRoomRoot, &startUI, &showImgUI, &helpUI, &arrowLeft, &arrowRight, &arrowDown, &arrowUp})
        map.remap(*h);
    map.remap(btnExit);
    map.remap(itemCountText);
    map.remap(interpreter);
    map.remap(gameScreen);
    map.remap(gameMessage);
    map.remap(showImgObj);
}

// False without a room, and also for a room without a name, because an empty optional equals no
// string.
bool ModeMurkleSearchRoom::isTutorialRoom() const { return data && data->name == kTutorialRoomName; }

void ModeMurkleSearchRoom::Setup(std::shared_ptr<DataModeSearchRoom> room) {
    // An item animation started in an earlier room carries the old session number, so ItemGetEnded
    // drops its end. m_runCount is deliberately left alone here: run numbers go on rising from
    // room to room, and an old one cannot match a new set.
    ++m_session;
    m_setRun = 0;
    m_completing = false;
    m_completeEnded = false;
    // The pending entry points into the previous room's event lists, so it is forgotten before
    // data is replaced.
    m_pendingItem = {};
    if (MemoService* memo = engine().manager<MemoService>())
        if (MemoView* view = memo->note(); view && view->object().activeInHierarchy()) view->closeNote();

    data = room ? std::move(room) : TestRoom();
    if (!data) {
        eng::log::error("room search: no room to open");
        ExitMode();
        return;
    }
    // The atlas has to be in place before BuildRoom, since the room's pictures are looked up in it
    // first.
    spriteAtlas = FileManager::LoadSpriteAtlas(kAtlas);
    if (GameInterpreter* in = interpreter.get())
        if (eng::Image* area = in->clickArea.get())
            if (auto* touch = area->getComponent<eng::Button>()) touch->interactable = false;

    // This fills allobjs and evObjsData and counts the items, so it comes before the opening
    // routine is started.
    BuildRoom();
    startRoutine(ReadyToStart());
    AudioManager::PlayBGM(kMusic);

    eng::Button* exit = btnExit.get();
    if (exit) exit->interactable = !isTutorialRoom();
    if (exit && exit->interactable) {
        // The entry stays on the mode's object; a room whose exit is off
        // makes the press do nothing.
        const eng::Handle<eng::Button> press(exit);
        AndroidBackManager::instance()->Push_withCall(&object(), [press] {
            if (eng::Button* b = press.get()) b->click();
        });
    }
}

// Gives null when the template has no usable script. After a failed read the error is logged and
// the result's value handed on; Setup tests it for null and leaves the mode.
std::shared_ptr<DataModeSearchRoom> ModeMurkleSearchRoom::TestRoom() const {
    if (testScripts.empty() || !testScripts.front()) {
        eng::log::error("room search: no test room on the template");
        return nullptr;
    }
    const std::string& text = testScripts.front()->text();
    ModeDataResult<DataModeSearchRoom> read = ModeDataFromRead<DataModeSearchRoom>(DataFile::Open(text));
    if (!read.ok()) eng::log::error("room search: the test room is unreadable: ", read.message);
    return read.value;
}

void ModeMurkleSearchRoom::BuildRoom() {
    GameInterpreter* in = interpreter.get();
    // Taken before the parts are built, because PreloadStands does nothing while this handle is
    // empty.
    gameEvent = in ? in->gameEvent : eng::Handle<GameEvent>();
    if (in) in->SetFooterVisible(false);

    const std::string roomName = data->name.value_or("");
    if (eng::Object* root = roomRoot.get()) {
        // StartEvent finds an object's record by the object's name, so the root must carry the
        // same name as its key in the registries.
        root->setName(roomName);
        allobjs[roomName] = root;
    }
    // An eventSetID of -1 means that tapping or opening runs nothing. The registry keeps plain
    // pointers into data, which stay good only while data holds this room and its lists are not
    // resized.
    if (data->eventSetID != -1) evObjsData[roomName] = data.get();

    allItemCount = 0;
    evSetHaveItem.clear();
    // A set adds at most one to the count, however many events it has. With three sets of which
    // two hold an itemGet event, allItemCount becomes 2. The address of the event is stored, since
    // UpdateItemBar later finds the slot by comparing addresses.
    for (const auto& [key, set] : data->eventSetList) {
        auto giving = std::find_if(set.begin(), set.end(), [](const DataSearchRoomEvent& ev) { return bool(ev.itemGet); });
        if (giving == set.end()) continue;
        evSetHaveItem.push_back(&*giving);
        ++allItemCount;
    }

    currentRoomPartData = nullptr;
    // Iterated by reference: evObjsData stores the address of the part itself, not of a loop copy.
    // When two objects share a name, the later one takes over the entry.
    for (DataSearchRoomPart& part : data->child) {
        eng::Object* o = BuildPart(part);
        allobjs[part.name.value_or("")] = o;
        if (part.eventSetID != -1) evObjsData[part.name.value_or("")] = &part;
    }
}

// Every item enters allobjs, so that setVisible can reach it by name, but only one with an event
// set gets a button and a record in evObjsData.
void ModeMurkleSearchRoom::RegisterItem(eng::Object& o, DataSearchRoomItem& item) {
    const std::string name = item.name.value_or("");
    allobjs[name] = &o;
    if (item.eventSetID == -1) return;
    PreloadStands();
    auto* button = o.addComponent<eng::Button>();
    button->targetGraphic = o.getComponent<eng::Image>();
    // Pressing or turning the button off never changes how the item looks.
    button->colors.pressedColor = eng::Color::white();
    button->colors.disabledColor = eng::Color::white();
    // The press handler holds handles instead of pointers, so a press that arrives after the mode
    // or the item is gone finds null and does nothing.
    const eng::Handle<ModeMurkleSearchRoom> self(this);
    const eng::Handle<eng::Object> pressed(&o);
    button->onClick.add([self, pressed] {
        if (ModeMurkleSearchRoom* s = self.get()) s->StartEvent(pressed.get());
    });
    evObjsData[name] = &item;
}

void ModeMurkleSearchRoom::PreloadStands() {
    GameInterpreter* in = interpreter.get();
    GameEvent* ev = gameEvent.get();
    if (!in || !ev) return;
    // The third entry of a talk names its stand. Shorter talks and talks with an empty third entry
    // have nothing to load.
    for (const auto& [key, set] : data->eventSetList)
        for (const DataSearchRoomEvent& e : set)
            if (e.talk && e.talk->size() > 2 && (*e.talk)[2]) in->PreloadStand(*(*e.talk)[2]);
    // This method runs for each item with an event set, so the opening animation is requested only
    // while acc2 holds no live entry for it.
    if (auto it = ev->acc2.find(openLWF); it == ev->acc2.end() || !it->second)
        in->PreloadUpperAnimation(openLWF, kOpeningParkedY);
}

void ModeMurkleSearchRoom::CustomUpdate() {
    // The window types and closes only while a talk shows it; a Return key
    // pressed at any other time must not end an event.
    GameMessageSearchRoom* message = gameMessage.get();
    if (message && message->object().activeInHierarchy()) message->CustomUpdate();
}

void ModeMurkleSearchRoom::EndMsg() {
    if (GameMessageSearchRoom* message = gameMessage.get()) message->object().setActive(false);
    if (!m_talkOpen) return;
    // Cleared before the event is ended, because EndEventOf may go straight on to another talk,
    // which sets the flag again. Clearing it afterwards would make that second talk impossible to
    // end.
    m_talkOpen = false;
    EndEventOf(m_talkRun);
}

void ModeMurkleSearchRoom::StartEvent(eng::Object* obj) {
    // canControl is the gate against overlapping sets: it is false from the start of a set until
    // EndEventSet gives it back. The failed lookups below return before it is touched, so the
    // player keeps control.
    if (!canControl || !obj || !data) return;
    auto record = evObjsData.find(obj->name());
    if (record == evObjsData.end()) {
        eng::log::error("room search: \"", obj->name(), "\" has no event set");
        return;
    }
    // Sets are keyed by the number as text: an eventSetID of 12 looks up "12".
    auto set = data->eventSetList.find(std::to_string(record->second->eventSetID));
    if (set == data->eventSetList.end()) {
        eng::log::error("room search: the event set ", record->second->eventSetID, " is missing");
        return;
    }
    currentEVObj = obj;
    currentEVObjData = record->second;
    // The index lives in the room's data and keeps its last value, so it goes back to 0 for the
    // set to play from its start on each tap.
    currentEVObjData->eventIndex = 0;
    currentEVSet = &set->second;
    canControl = false;
    // Incremented before use, so the first run is 1 and 0 stays free to mean that no set runs.
    m_setRun = ++m_runCount;
    NextEvent();
}

// Starts the event at the current index and returns; whatever the event opened later reports its
// end, which advances the index. For a set of a talk and then an item, index 0 opens the window,
// EndMsg moves on to index 1, the item's end makes it 2, and the set is over.
void ModeMurkleSearchRoom::NextEvent() {
    if (!currentEVSet || !currentEVObjData) return;
    const size_t index = size_t(std::max(0, currentEVObjData->eventIndex));
    if (index >= currentEVSet->size()) {
        // An empty set has nothing to wait for.
        EndEventSet();
        return;
    }
    const DataSearchRoomEvent& ev = (*currentEVSet)[index];
    currentEV = &ev;
    // Kept in a local because an end reported further down can finish the set within this very
    // call and put m_setRun back to 0.
    const uint64_t run = m_setRun;
    GameInterpreter* in = interpreter.get();

    if (ev.talk) {
        // Read by fixed positions, so a talk needs three entries; the second and third may be
        // empty.
        const std::vector<std::optional<std::string>>& talk = *ev.talk;
        if (GameMessageSearchRoom* message = gameMessage.get()) {
            message->object().setActive(true);
            m_talkOpen = true;
            // EndMsg has no argument to say which talk it closes, so the run is remembered here.
            // The picture and help views below do the same with m_imgRun and m_helpRun.
            m_talkRun = run;
            message->StartTalk(talk[0], talk[1].value_or(""));
        }
        if (talk[2] && in) {
            in->SetStand(*talk[2], 0);
            if (GameEvent* stage = gameEvent.get()) stage->AdjustStand();
        }
    }
    if (ev.note) startRoutine(ShowNote(*ev.note, run));
    if (ev.itemGet) StartItemGet(ev, run);
    if (ev.moveTo) {
        canControl = false;
        StartMoveEV((*ev.moveTo)[0], mode_record::decimal((*ev.moveTo)[1]));
    }
    if (ev.showImg) {
        m_imgRun = run;
        StartShowImg(*ev.showImg);
    }
    if (ev.showHelp) {
        m_helpRun = run;
        StartShowHelp(*ev.showHelp);
    }
    // Both this and setVisible take an object name and a flag, where 1 turns on and other values
    // turn off. They finish at once, and an unknown name still ends the event, so the set is not
    // held up.
    if (ev.setCanPress) {
        if (auto it = allobjs.find((*ev.setCanPress)[0]); it != allobjs.end() && it->second)
            if (auto* button = it->second->getComponent<eng::Button>()) button->interactable = whole(*ev.setCanPress, 1, 1);
        EndEventOf(run);
    }
    if (ev.setVisible) {
        if (auto it = allobjs.find((*ev.setVisible)[0]); it != allobjs.end() && it->second)
            it->second->setActive(whole(*ev.setVisible, 1, 1));
        EndEventOf(run);
    }
}

// Late ends are normal: a note's wait started in run 3 may finish when run 4 is playing. Without
// the comparison it would skip an event of run 4.
void ModeMurkleSearchRoom::EndEventOf(uint64_t run) {
    if (!currentEVSet || run != m_setRun) {
        eng::log::info("room search: an end for an event set that is over is dropped");
        return;
    }
    EndCurrentEvent();
}

void ModeMurkleSearchRoom::EndCurrentEvent() {
    if (!currentEVSet || !currentEVObjData) return;
    // Done after every event, with or without a talk, so a stand does not remain on screen into
    // the next one.
    if (GameInterpreter* in = interpreter.get()) in->EraseStand();
    ++currentEVObjData->eventIndex;
    if (size_t(currentEVObjData->eventIndex) < currentEVSet->size())
        NextEvent();
    else
        EndEventSet();
}

// The state is cleared first, so an end that still arrives is recognised as late. Control returns
// only while items remain to be found. In a room without item-giving sets the test is 0 >= 0, so
// the first set to end completes the room.
void ModeMurkleSearchRoom::EndEventSet() {
    currentEVObjData = nullptr;
    currentEV = nullptr;
    currentEVObj.reset();
    currentEVSet = nullptr;
    m_setRun = 0;
    if (gotItemCount >= allItemCount)
        StartComplete();
    else
        canControl = true;
}

// The key is taken by value because the routine outlives the call that starts it. A key without a
// text shows an empty banner.
eng::Routine ModeMurkleSearchRoom::ShowNote(std::string key, uint64_t run) {
    eng::Object* prefab = notePrefab.get();
    eng::Object* root = noteRoot.get();
    if (prefab && root) {
        eng::Object* banner = prefab->clone(root);
        banner->setLocalPosition(kNotePlace);
        banner->setLocalScale({1, 1, 1});
        banner->setActive(true);
        if (auto* text = banner->getComponentInChildren<eng::Text>(true)) {
            auto found = ADVDatabase::NoteText().find(key);
            text->text = found != ADVDatabase::NoteText().end() ? found->second : std::string();
        }
        // A banner without its clip has logged it and shows standing still; the wait below goes on.
        if (auto* anim = banner->getComponent<eng::FrameAnimation>()) (void)anim->play(anim->defaultClip);
    } else {
        eng::log::error("room search: no banner template");
    }
    // The event's length is this fixed wait, not the clip's, and it applies without a banner too,
    // so the set goes on either way.
    co_await eng::waitSeconds(kNoteSeconds);
    EndEventOf(run);
}

void ModeMurkleSearchRoom::StartItemGet(const DataSearchRoomEvent& ev, uint64_t run) {
    // The item player has one end callback: an item still showing counts now
    // rather than never.
    if (m_pendingItem.ev) ItemGetEnded(m_pendingItem.ev, m_pendingItem.run, m_session);
    // The tapped object stops reacting, so tapping it again does not give the item a second time.
    if (eng::Object* obj = currentEVObj.get())
        if (auto* button = obj->getComponent<eng::Button>()) button->interactable = false;
    GameEvent* stage = gameEvent.get();
    // Must be set before either way of ending, since ItemGetEnded accepts only the event and run
    // recorded here.
    m_pendingItem = {&ev, run};
    if (!stage) {
        ItemGetEnded(&ev, run, m_session);
        return;
    }
    const eng::Handle<ModeMurkleSearchRoom> self(this);
    const uint64_t session = m_session;
    const DataSearchRoomEvent* given = &ev;
    stage->StartItemGet((*ev.itemGet)[0], [self, given, run, session] {
        if (ModeMurkleSearchRoom* s = self.get()) s->ItemGetEnded(given, run, session);
    });
}

void ModeMurkleSearchRoom::ItemGetEnded(const DataSearchRoomEvent* ev, uint64_t run, uint64_t session) {
    // The session is compared first, and ev is not dereferenced until all three match: after a new
    // Setup it may point into a room that no longer exists. Clearing the entry below also makes a
    // repeated end do nothing.
    if (session != m_session || m_pendingItem.ev != ev || m_pendingItem.run != run) return;
    m_pendingItem = {};
    if (GameInterpreter* in = interpreter.get())
        if (eng::Object* player = in->itemGetObj.get()) player->setActive(false);
    UpdateItemBar(*ev);
    if (currentEVSet && run == m_setRun) {
        EndCurrentEvent();
    } else {
        eng::log::info("room search: an item found after its event set ended still counts");
        // With the set already over, EndEventSet has given control back before this item was
        // counted. If it was the last one, control is taken away again and the completion starts
        // from here. If another set is running, that set's own end makes the check.
        if (!currentEVSet && gotItemCount >= allItemCount) {
            canControl = false;
            StartComplete();
        }
    }
}

void ModeMurkleSearchRoom::MakeItemBar() {
    gotItemCount = 0;
    itemImages.clear();
    eng::Object* content = contentItem.get();
    eng::Object* prefab = itemPrefab.get();
    if (content)
        for (size_t i = 0; i < content->childCount(); ++i) content->child(i)->destroy();
    for (int i = 0; i < allItemCount && content && prefab; ++i) {
        eng::Object* slot = prefab->clone(content);
        slot->setLocalScale({1, 1, 1});
        slot->setActive(true);
        eng::Image* image = slot->getComponentInChildren<eng::Image>(true);
        if (image) image->sprite = unknownImg;
        // Stored even when the slot has no image, so that position i here always matches position
        // i in evSetHaveItem.
        itemImages.emplace_back(image);
    }
    if (eng::Object* bar = footer.get()) bar->setActive(true);
    WriteItemCount();
}

void ModeMurkleSearchRoom::UpdateItemBar(const DataSearchRoomEvent& ev) {
    // Matched by address, so ev must be the event inside the room's data and not a copy. The third
    // item-giving set has index 2 and fills the third slot, whatever order the items are found in.
    // An event without a slot still raises the count.
    auto slot = std::find(evSetHaveItem.begin(), evSetHaveItem.end(), &ev);
    if (slot != evSetHaveItem.end()) {
        const size_t index = size_t(slot - evSetHaveItem.begin());
        if (index < itemImages.size())
            if (eng::Image* image = itemImages[index].get()) image->sprite = LoadImg((*ev.itemGet)[1]);
    }
    ++gotItemCount;
    WriteItemCount();
}

void ModeMurkleSearchRoom::WriteItemCount() {
    eng::Text* text = itemCountText.get();
    if (!text) return;
    // With 2 of 5 items found the text becomes "<color=red>2</color> / 5".
    std::string s = kItemCountFormat;
    replaceAll(s, "{0}", std::to_string(gotItemCount));
    replaceAll(s, "{1}", std::to_string(allItemCount));
    text->text = s;
}

void ModeMurkleSearchRoom::StartComplete() {
    // Both EndEventSet and a late ItemGetEnded can get here; the flag lets the completion start
    // once per room.
    if (m_completing) return;
    m_completing = true;
    startRoutine(Complete());
}

eng::Routine ModeMurkleSearchRoom::Complete() {
    co_await eng::waitSeconds(kCompleteWait);
    eng::log::info("event complete");
    eng::Object* anime = compAnimePrefab.get();
    AnimeADVuse* receiver = anime ? anime->getComponent<AnimeADVuse>() : nullptr;
    if (!receiver) {
        // Nothing would raise the animation's end; the room ends without it.
        eng::log::error("room search: no completion animation");
        CompAnimeEnd();
        co_return;
    }
    const eng::Handle<ModeMurkleSearchRoom> self(this);
    // Connected before the object is shown and the clip played, so the end cannot come while
    // nobody listens.
    receiver->callback = [self] {
        if (ModeMurkleSearchRoom* s = self.get()) s->CompAnimeEnd();
    };
    anime->setActive(true);
    auto* animation = anime->getComponent<eng::FrameAnimation>();
    // A clip that does not start raises no end, so the room is moved on directly.
    if (!animation || !animation->play(animation->defaultClip)) CompAnimeEnd();
}

void ModeMurkleSearchRoom::CompAnimeEnd() {
    // Accepts one end per completion: a call before StartComplete or a second one after the first
    // would otherwise start the ending twice.
    if (!m_completing || m_completeEnded) return;
    m_completeEnded = true;
    startRoutine(CompleteEnd());
}

eng::Routine ModeMurkleSearchRoom::CompleteEnd() {
    if (eng::Object* anime = compAnimePrefab.get()) anime->setActive(false);
    co_await eng::waitSeconds(kAfterCompleteAnime);
    startRoutine(EndRoutine());
    eng::log::info("comp anime complete");
}

eng::Routine ModeMurkleSearchRoom::EndRoutine() {
    const eng::Handle<GameScreen> overlay = gameScreen;
    if (GameScreen* screen = overlay.get()) screen->FadeOutCommon(eng::Color::black(), kEndFadeSteps);
    // Captures the handle by value, so the test stays valid if the screen goes away during the
    // fade. Without a screen it is false at once and the wait ends.
    auto fading = [overlay] {
        const GameScreen* s = overlay.get();
        return s && s->isBusy();
    };
    co_await eng::waitWhile(fading);
    const eng::Handle<GameInterpreter> in = interpreter;
    // Hiding the mode's object ends this routine once it next waits, which it does not.
    ExitMode();
    // Run on the interpreter, through the handle copied before ExitMode, because a routine started
    // on the mode's hidden object would not survive its first wait.
    if (GameInterpreter* i = in.get()) i->startRoutine(i->EndSearchRoomMode());
}
