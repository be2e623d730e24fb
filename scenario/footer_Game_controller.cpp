/*
 * Runs the story footer by switching its buttons' interactable flags and sliding its two panels.
 * Whatever takes the footer over first pushes the current flags on lastbtnsActive and pops them
 * when it is done, so saves and loads have to pair up. Presses come in through footerBtn, which
 * starts routines that wait for the slides; the panel entries have handlers of their own.
 * RefreshModeBtn sets everything back to the chapter's defaults and starts the stack afresh. The
 * chapter, the mode data and the tutorial counter memo1 decide what is offered on the way.
 */
#include "scenario/footer_Game_controller.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "scenario/ADVDatabase.h"
#include "scenario/CharaWindowManager.h"
#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMsgLog.h"
#include "scenario/ImagePopManager.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "scenario/modes/MemoService.h"
#include "scenario/roles/StoryEndInfo.h"
#include "server/ServerResCache.h"
#include "shell/AndroidBackManager.h"
#include "shell/FileManager.h"
#include "shell/popUP_manager.h"

namespace {

const GameEvent* eventOf(const eng::Handle<GameInterpreter>& interpreter) {
    const GameInterpreter* i = interpreter.get();
    return i ? i->gameEvent.get() : nullptr;
}

// Missing user data counts as progress 0, so a prologue chapter is then treated as still in its
// tutorial.
int tutorialProgress() {
    const auto& user = ServerResCache::UserData();
    return user ? user->tutorialProgress : 0;
}

// For a routine to wait on while the panel slides.
std::function<bool()> whilePlaying(eng::FrameAnimation* panel) {
    // Holds a handle, since the panel can be destroyed while a routine waits; the condition then
    // turns false and the wait ends.
    return [anim = eng::Handle<eng::FrameAnimation>(panel)] {
        const eng::FrameAnimation* a = anim.get();
        return a && a->isPlaying();
    };
}

bool inRange(int index) { return index >= 0 && index < footer_Game_controller::kButtonCount; }

}  // namespace

// ---------------------------------------------------------------------------
// Button states

footer_Game_controller::ButtonStates footer_Game_controller::buttonStates() const {
    ButtonStates states{};
    for (int b = 0; b < kButtonCount; ++b) {
        const eng::Button* button = btns[size_t(b)].get();
        // An empty handle reads as an unusable button, so the array always has five valid entries.
        states[size_t(b)] = button && button->interactable;
    }
    return states;
}

void footer_Game_controller::setUsable(int index, bool usable) {
    if (eng::Button* button = btns[size_t(index)].get()) button->interactable = usable;
}

void footer_Game_controller::applyStates(const ButtonStates& states) {
    for (int b = 0; b < kButtonCount; ++b) setUsable(b, states[size_t(b)]);
}

// Writes all five buttons, unlike ActivateBtn and DeActivateBtn, which leave the others as they
// are. interActiveBtn(1) gives {false, true, false, false, false}.
void footer_Game_controller::interActiveBtn(int index) {
    for (int b = 0; b < kButtonCount; ++b) setUsable(b, index == -1 ? canInterActive_btns[size_t(b)] : b == index);
}

void footer_Game_controller::ActivateBtn(int index) {
    for (int b = 0; b < kButtonCount; ++b)
        if (index == -1 || b == index) setUsable(b, true);
    // Comes after the enabling, so that a button the chapter forbids cannot be switched on by
    // asking for it or for all.
    ForceDisableButton();
    if (isMyPageActive()) addBackKeyEntry();
}

void footer_Game_controller::DeActivateBtn(int index) {
    for (int b = 0; b < kButtonCount; ++b)
        if (index == -1 || b == index) setUsable(b, false);
    if (isMyPageActive()) addBackKeyEntry();
}

void footer_Game_controller::ActivateBtns(const std::vector<int>& indexes) {
    // Starts from all off, so the list is the complete set of usable buttons and an empty list
    // leaves none. Indexes outside 0 to 4 are logged and skipped, since setUsable does not check
    // its index.
    DeActivateBtn(-1);
    for (int index : indexes) {
        if (inRange(index))
            setUsable(index, true);
        else
            eng::log::warn("story footer: there is no button ", index);
    }
    ForceDisableButton();
}

void footer_Game_controller::SaveActiveBtn() { lastbtnsActive.push_back(buttonStates()); }

void footer_Game_controller::LoadActiveBtn() {
    // An extra load is harmless to the buttons: with an empty stack they keep their present
    // states.
    if (lastbtnsActive.empty()) return;
    applyStates(lastbtnsActive.back());
    lastbtnsActive.pop_back();
}

bool footer_Game_controller::isMyPageActive() const { return buttonStates()[kMyPage]; }

bool footer_Game_controller::isEvidenceBtnActive() const {
    const GameInterpreter* i = interpreter.get();
    return i && i->modeDataNames.eviDataName.has_value();
}

bool footer_Game_controller::isD1TutorialChapter() const {
    const GameEvent* ev = eventOf(interpreter);
    // Chapter 10000904 with progress 1 is inside the tutorial; with progress 2, or from chapter
    // 10001000 on, it is not.
    return ev && ev->chID <= kLastPrologueChapter && tutorialProgress() < 2;
}

// Without an event there is nothing to show. A love story has an end info in its even episodes
// only, until the episode's record says quicklyFinishDone; a missing record still allows it.
// Otherwise it takes the base story, a series up to 100 and a chapter from 10002000 on, so chapter
// 10001500 has none.
bool footer_Game_controller::DontShowEndInfo() const {
    const GameEvent* ev = eventOf(interpreter);
    if (!ev) return true;
    if (ev->IsLoveStory()) {
        if (ev->epID % 2 != 0) return true;
        const auto& records = ServerResCache::StoryEpisodeRecords();
        const EpisodeRecord* record = records ? records->GetEpisodeRecord(ev->seriesID, ev->epID) : nullptr;
        return record && record->quicklyFinishDone;
    }
    return !ev->IsBaseStory() || ev->seriesID > kEndInfoSeries || ev->chID < kFirstEndInfoChapter;
}

// Only ever switches buttons off, so it has to follow whatever switches them on.
void footer_Game_controller::ForceDisableButton() {
    if (isD1TutorialChapter()) setUsable(kMyPage, false);
    if (DontShowEndInfo()) setUsable(kEndInfo, false);
}

void footer_Game_controller::init() {
    interActiveBtn(-1);
    ForceDisableButton();
}

void footer_Game_controller::addBackKeyEntry() {
    AndroidBackManager* back = AndroidBackManager::instance();
    if (!back) return;
    // Captures a handle, because the back-key entry may be called after this footer is gone.
    back->Push_withCall(&object(), [self = eng::Handle<footer_Game_controller>(this)] {
        footer_Game_controller* f = self.get();
        if (!f) return;
        // The press runs the button's click as a finger would, even while a
        // panel holds the footer; closing the panels then gives it back.
        if (eng::Button* myPage = f->btns[kMyPage].get()) myPage->onClick.invoke();
        // Looked up again, since the click just run may have destroyed the footer. The closes are
        // forced so that a running slide does not stop them, and they restore the saved states; a
        // panel already at rest is left alone and takes nothing off the stack.
        if ((f = self.get())) {
            f->CloseMenuObj(true, false);
            f->CloseOptionObj(true, false);
        }
    });
}

void footer_Game_controller::RefreshModeBtn() {
    interActiveBtn(-1);
    ForceDisableButton();
    const GameInterpreter* i = interpreter.get();
    const ModeDataNames names = i ? i->modeDataNames : ModeDataNames{};
    // The order has to be that of otherModeBtns, as the loop below pairs the two by index.
    const std::array<bool, 4> offered{names.ffDataName.has_value(), names.ttDataName.has_value(),
                                      names.memoDataName.has_value(), names.eviDataName.has_value()};
    for (size_t m = 0; m < otherModeBtns.size(); ++m)
        if (eng::Button* button = otherModeBtns[m].get()) button->interactable = offered[m];
    const GameEvent* ev = eventOf(interpreter);
    const bool pastPrologueEpisode = ev && ev->epID > 0;
    // In episode 0, or without an event, entries 3 and 4 are unusable. The size check allows for a
    // footer with fewer entries.
    for (int e = kFirstEpisodeEntry; e <= kLastEpisodeEntry && e < int(menuBtns.size()); ++e)
        if (eng::Button* button = menuBtns[size_t(e)].get()) button->interactable = pastPrologueEpisode;
    if (isMyPageActive()) addBackKeyEntry();
    isOpen = false;
    // The panels are put to rest directly and not through closePanel, which would load saved
    // states over the ones just set.
    restPanel(menuObj.get(), kMenuClosedY);
    restPanel(optionObj.get(), kOptionClosedY);
    // States saved before the refresh no longer fit the chapter, so they are dropped. The fresh
    // states become the single bottom entry of the stack.
    lastbtnsActive.clear();
    SaveActiveBtn();
    RefreshLogBtn();
}

void footer_Game_controller::RefreshLogBtn() {
    eng::Button* button = logBtn.get();
    if (!button) return;
    const GameInterpreter* i = interpreter.get();
    const GameMsgLog* log = i ? i->gameMsgLog.get() : nullptr;
    button->interactable = log && !log->nowNums.empty();
}

// ---------------------------------------------------------------------------
// Panels

bool footer_Game_controller::isPlaying(const eng::Handle<eng::FrameAnimation>& panel) {
    const eng::FrameAnimation* a = panel.get();
    return a && a->isPlaying();
}

float footer_Game_controller::panelY(const eng::Handle<eng::FrameAnimation>& panel) {
    const eng::FrameAnimation* a = panel.get();
    return a ? a->object().localPosition().y : 0;
}

bool footer_Game_controller::isBusy() const { return isPlaying(menuObj) || isPlaying(optionObj); }

void footer_Game_controller::restPanel(eng::FrameAnimation* panel, float closedY) {
    if (!panel) return;
    // Stopped first, so that a running slide cannot move the panel away from the place set below.
    panel->stop();
    eng::Vec3 at = panel->object().localPosition();
    at.y = closedY;
    panel->object().setLocalPosition(at);
}

void footer_Game_controller::closePanel(const eng::Handle<eng::FrameAnimation>& panel, float closedY, bool force,
                                        bool noLoad) {
    if (!panel) return;
    // Either panel's slide blocks an unforced close, not just the slide of the panel to be closed.
    if (!force && isBusy()) return;
    // The position tells whether the panel is open: the menu at -455 is closed, at -200 it is at
    // least partly up. Returning here keeps a close without an open panel from popping states that
    // belong to someone else.
    if (panelY(panel) <= closedY) return;
    restPanel(panel.get(), closedY);
    isOpen = false;
    if (!noLoad) LoadActiveBtn();
}

void footer_Game_controller::CloseMenuObj(bool force, bool noLoad) { closePanel(menuObj, kMenuClosedY, force, noLoad); }

void footer_Game_controller::CloseOptionObj(bool force, bool noLoad) {
    closePanel(optionObj, kOptionClosedY, force, noLoad);
}

// One routine both opens and closes, by the flag it flips. A press during the slide ends before
// the flip, so isOpen stays in step with the panel.
eng::Routine footer_Game_controller::menuBtn() {
    eng::FrameAnimation* panel = menuObj.get();
    if (!panel || panel->isPlaying()) co_return;
    const std::function<bool()> playing = whilePlaying(panel);
    isOpen = !isOpen;
    if (isOpen) {
        // Saved before the buttons are narrowed down, so that closing brings back the states from
        // before the opening. The menu button alone stays usable, which makes the next press the
        // closing one.
        SaveActiveBtn();
        interActiveBtn(kMenu);
        // Without its clip the panel only skips its slide; the wait below ends at once.
        (void)panel->play(kMenuUp);
        co_await eng::waitWhile(playing);
        int& step = TutorialStates::current().memo1;
        const GameEvent* ev = eventOf(interpreter);
        // The hand appears only once the panel has stopped, so it points at an entry in its final
        // place. footerBtn has raised the counter from 1 to 2 before this routine started; 3 is
        // what OpenMemo waits for.
        if (ev && ev->chID == kMemoTutorialChapter && step == 2) {
            if (TutorialManager* coach = TutorialManager::instance()) coach->ShowHandCommon(7, 241, -226, false);
            step = 3;
        }
    } else {
        // Without its clip the panel only skips its slide; the wait below ends at once.
        (void)panel->play(kMenuDown);
        co_await eng::waitWhile(playing);
        // The other buttons come back only after the slide down, so none can be pressed while the
        // panel is still moving.
        LoadActiveBtn();
    }
}

// Works as menuBtn does and shares its isOpen flag. Each panel leaves only its own button usable
// while open, which keeps the other from flipping the flag.
eng::Routine footer_Game_controller::optionBtn() {
    eng::FrameAnimation* panel = optionObj.get();
    if (!panel || panel->isPlaying()) co_return;
    const std::function<bool()> playing = whilePlaying(panel);
    isOpen = !isOpen;
    if (isOpen) {
        SaveActiveBtn();
        interActiveBtn(kOption);
        // Without its clip the panel only skips its slide; the wait below ends at once.
        (void)panel->play(kOptionUp);
        // Nothing has to follow the slide up, so its end is not awaited here.
        co_await eng::nextFrame();
    } else {
        // Without its clip the panel only skips its slide; the wait below ends at once.
        (void)panel->play(kOptionDown);
        co_await eng::waitWhile(playing);
        LoadActiveBtn();
    }
}

// For series up to 100 this toggles: isEventEndInfo decides between showing the page and closing
// it with the footer's states restored. A love story of a higher series shows its own page in even
// episodes and leaves the footer's states untouched.
eng::Routine footer_Game_controller::endInfoBtn() {
    const GameEvent* ev = eventOf(interpreter);
    StoryEndInfo* pages = eng::role<StoryEndInfo>();
    if (!ev) co_return;
    if (ev->seriesID <= kEndInfoSeries) {
        if (isEventEndInfo) {
            LoadActiveBtn();
            if (pages) pages->closeEndInfo();
            isEventEndInfo = false;
        } else if (pages) {
            // The footer is taken over before the page shows: a page that
            // cannot show presses its button at once, which gives it back.
            SaveActiveBtn();
            interActiveBtn(kEndInfo);
            // Set before the page is shown, because the callback below starts this routine again
            // and must find the flag true to take the closing branch.
            isEventEndInfo = true;
            const GameInterpreter* i = interpreter.get();
            pages->showEndInfo(i ? i->popUPLayer.get() : nullptr, [self = eng::Handle<footer_Game_controller>(this)] {
                if (footer_Game_controller* f = self.get()) f->CloseEndInfo();
            });
        } else {
            eng::log::warn("story footer: nothing shows the end info");
        }
    } else if (ev->IsLoveStory() && ev->epID % 2 == 0) {
        if (pages) pages->showLoveEndInfo(ev->seriesID, ev->epID);
    }
    co_await eng::nextFrame();
}

void footer_Game_controller::CloseEndInfo() { startRoutine(endInfoBtn()); }

// ---------------------------------------------------------------------------
// Handlers

void footer_Game_controller::footerBtn(int index) {
    // While either panel slides, presses of all five buttons are dropped, so no second routine
    // starts on a moving panel.
    if (isBusy()) return;
    switch (index) {
        case kMyPage: {
            popUP_manager* dialogs = popUP_manager::GetInstance();
            if (!dialogs) return;
            // The dialog's answer can come after the story page is gone, so the callback holds a
            // handle to the interpreter and not the footer.
            const eng::Handle<GameInterpreter> target = interpreter;
            dialogs->show_small_popUp(
                std::string(ADVDatabase::Vocab::ReturnTitleCommon), popUP_setting::buttonType::goMypage_keepGoing,
                [target](eng::Object*) {
                    if (GameInterpreter* g = target.get()) g->ReturnMyPage();
                    ADVDatabase::Sound::PlaySE_OK();
                },
                popUP_manager::Callback{});
            break;
        }
        case kMenu: {
            int& step = TutorialStates::current().memo1;
            const GameEvent* ev = eventOf(interpreter);
            // First step of the memo lesson: the earlier coach marks go and a mask for the open
            // menu comes up. The counter rises even when the overlay cannot be had, so the lesson
            // does not stick here. It must be 2 before menuBtn starts, since that routine checks
            // for 2 after its slide.
            if (ev && ev->chID == kMemoTutorialChapter && step == 1) {
                if (TutorialManager* coach = TutorialManager::instance()) {
                    coach->CloseAll();
                    coach->ShowTouchMask("bg_tutorial_mask_memo2", GameInterpreter::kTutorialSeason);
                }
                step = 2;
            }
            startRoutine(menuBtn());
            break;
        }
        case kEvidence:
            // The button is enabled again only when the chapter names evidence data; the press
            // opens nothing here.
            if (isEvidenceBtnActive()) ActivateBtn(kEvidence);
            break;
        case kEndInfo:
            startRoutine(endInfoBtn());
            break;
        case kOption:
            startRoutine(optionBtn());
            break;
        default:
            eng::log::warn("story footer: there is no button ", index);
            break;
    }
}

void footer_Game_controller::OpenTalkTime() {
    // Forced, so a slide cannot hold it up, and without a load: the states saved when the menu
    // opened stay on the stack while the mode takes over.
    CloseMenuObj(true, true);
    if (GameInterpreter* i = interpreter.get()) i->OpenTalkTime();
}

void footer_Game_controller::OpenFindFriend() {
    CloseMenuObj(true, true);
    if (GameInterpreter* i = interpreter.get()) i->OpenFindFriend();
}

void footer_Game_controller::OpenMemo() {
    if (isBusy()) return;
    int& step = TutorialStates::current().memo1;
    const GameEvent* ev = eventOf(interpreter);
    if (ev && ev->chID == kMemoTutorialChapter && step == 3) {
        // Uses existing and not instance, as there is no point in making the overlay just to hide
        // it.
        if (TutorialManager* coach = TutorialManager::existing()) coach->CloseAll();
        step = 4;
    }
    // The menu panel stays open under the memo, so these states go on top of the menu's. After a
    // refresh the stack holds 1 entry, the open menu makes it 2 and the memo 3; closing the memo
    // and then the menu brings it back to 1.
    SaveActiveBtn();
    DeActivateBtn(-1);
    const GameInterpreter* i = interpreter.get();
    MemoService* memo = MemoService::GetInstance();
    if (!i || !memo || !i->modeDataNames.memoDataName) {
        eng::log::warn("story footer: the memo cannot open");
        // Undoes the save above; otherwise the footer would stay switched off and the stack one
        // entry too deep.
        LoadActiveBtn();
        return;
    }
    memo->showNote(*i->modeDataNames.memoDataName, i->memoLayer, [self = eng::Handle<footer_Game_controller>(this)] {
        if (footer_Game_controller* f = self.get()) f->LoadActiveBtn();
    });
}

void footer_Game_controller::BtnChangeForwardMode() {
    // A press during the option panel's slide is ignored. Otherwise the panel drops to its closed
    // place at once, without a slide, and the saved states return before the mode changes. The
    // auto and backlog handlers keep the same order.
    if (isPlaying(optionObj)) return;
    CloseOptionObj();
    if (GameInterpreter* i = interpreter.get()) i->ChangeForwardMode(1);
}

void footer_Game_controller::BtnChangeAutoMode() {
    if (isPlaying(optionObj)) return;
    CloseOptionObj();
    if (GameInterpreter* i = interpreter.get()) i->ChangeAutoMode(1);
}

void footer_Game_controller::BtnOpenLog() {
    if (isPlaying(optionObj)) return;
    CloseOptionObj();
    if (GameInterpreter* i = interpreter.get()) i->OpenLog();
}

void footer_Game_controller::BtnWhoisMurkle() {
    const GameEvent* ev = eventOf(interpreter);
    if (!ev) return;
    // The sheet's number joins season and episode: season 1, episode 2 gives "WhoisMurkle102",
    // loaded with "100" as the second argument.
    const std::string name = kSuspectSheetFormat + std::to_string(ev->epID + ev->seasonID * 100);
    const eng::SpritePtr sprite = FileManager::LoadADVSprite(name, std::to_string(ev->seasonID * 100));
    const eng::TexturePtr sheet = sprite ? sprite->texture : nullptr;
    ImagePopManager* viewer = ImagePopManager::instance();
    if (!sheet || !viewer) {
        eng::log::warn("story footer: no suspect sheet ", name);
        return;
    }
    viewer->Show(std::vector<eng::TexturePtr>{sheet});
}

void footer_Game_controller::BtnCharacter() {
    if (CharaWindowManager* window = CharaWindowManager::GetInstance(kCharacterWindow)) window->Show();
}

void footer_Game_controller::BtnHowtoPlay() {
    const auto& info = ServerResCache::ClientInfo();
    popUP_manager* dialogs = popUP_manager::GetInstance();
    // The page's address comes with the server's client info, so until that has arrived the button
    // only logs.
    if (!info || !dialogs) {
        eng::log::warn("story footer: no address for how to play");
        return;
    }
    dialogs->show_webView_popUp(info->how_to_play_in_game_url);
}

void footer_Game_controller::PressMenuButton() {
    if (GameInterpreter* i = interpreter.get()) i->PressMenuButton();
}

// A copied footer starts with the handles of the footer it was copied from. Every handle member
// has to be listed here, or the copy would go on switching the original's buttons and panels.
void footer_Game_controller::remapReferences(const eng::CloneMap& map) {
    for (auto& b : btns) map.remap(b);
    for (auto& b : otherModeBtns) map.remap(b);
    for (auto& b : menuBtns) map.remap(b);
    map.remap(menuObj);
    map.remap(optionObj);
    map.remap(logBtn);
    map.remap(interpreter);
}
