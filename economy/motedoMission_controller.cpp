/*
 * Runs the charm-point gate: it shows the points owned against those needed and leads on to the
 * quiz, the coin shop, home or the challenge. Enabling the gate blanks it behind the black block;
 * startShow then fills it and lifts the block. An accepted challenge plays the clear animation and
 * passes into checkCommand, which turns the next step into a page change or asks the server again.
 * Callbacks hold the gate by handle and look it up when they run, since it may be gone by then.
 */
#include "economy/motedoMission_controller.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "economy/motedoMission_manager.h"
#include "economy/shopManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Text.h"
#include "home/MyPageMode.h"
#include "quiz/AppealTimeAnimEvent.h"
#include "scenario/ADVManager.h"
#include "scenario/GameInterpreter.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "scenario/modes/EpisodeResultHost.h"
#include "server/ServerAPIManager.h"
#include "server/ServerResCache.h"
#include "shell/AndroidBackManager.h"
#include "shell/AudioManager.h"
#include "shell/CoroutineHub.h"
#include "shell/PageManager.h"
#include "shell/SceneChange.h"
#include "shell/command_handler.h"
#include "shell/fade_controller.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"

namespace {

void startOverlay() { loading_manager::GetInstance()->startLoading(false, 0); }

void endOverlay() {
    // Uses the existing manager only, so ending an overlay never creates one.
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
}

void show(const eng::Handle<eng::Object>& o, bool on) {
    if (eng::Object* p = o.get()) p->setActive(on);
}

void setNumber(const eng::Handle<eng::Text>& t, int value) {
    if (eng::Text* text = t.get()) text->text = std::to_string(value);
}

bool hasFlag(const std::string& flag) {
    const auto& flags = ServerResCache::FlagData();
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// The player's saved choice to pay with a ticket automatically; an unset key reads as 0, which
// means no.
bool payTicket() { return eng::Engine::current().service<eng::Prefs>().getInt(GameInterpreter::kAutoTicketKey, 0) == 1; }

eng::Object* dialogRoot() {
    popUP_manager* dialogs = popUP_manager::GetInstance();
    return dialogs ? dialogs->getCanvasRoot() : nullptr;
}

}  // namespace

void motedoMission_controller::remapReferences(const eng::CloneMap& map) {
    map.remap(contentNotClear_Root);
    map.remap(contentClear_Root);
    map.remap(blackBlock);
    for (auto& t : nowMotedo) map.remap(t);
    for (auto& t : needMotedo) map.remap(t);
    map.remap(remainingMotedo);
    for (auto& o : getFreeCoinBtn) map.remap(o);
    map.remap(animation_root_start);
    map.remap(animation_root_clear);
    map.remap(closeBtn);
}

// Each enabling starts from a blank gate, so no content or animation of an earlier showing is seen
// while startShow waits for the numbers.
void motedoMission_controller::onEnable() {
    show(contentNotClear_Root, false);
    show(contentClear_Root, false);
    show(animation_root_start, false);
    show(animation_root_clear, false);
    show(blackBlock, true);
    if (AndroidBackManager* stack = AndroidBackManager::instance())
        stack->Push_withGameObj(&object(), closeBtn.get(), nullptr, nullptr);
}

void motedoMission_controller::hide() { object().setActive(false); }

eng::Routine motedoMission_controller::startShow(bool playAnimation) {
    co_await eng::nextFrame();
    // Ends with the opening, also when the gate is hidden before it is done.
    LoadingGuard loading;
    motedoMission_manager* manager = motedoMission_manager::GetInstance();
    eng::Routine update = manager->updateMotedo();
    // The counts below are read only after this wait; read earlier they could be those of the last
    // update.
    co_await update;
    const int owned = manager->nowMotedo_num;
    const int needed = manager->needMotedo_num;
    for (const auto& t : nowMotedo) setNumber(t, owned);
    for (const auto& t : needMotedo) setNumber(t, needed);
    setNumber(remainingMotedo, needed - owned);
    // Having exactly enough counts as reached: 50 of 50 leaves 0 and shows the clear content,
    // while 30 of 50 leaves 20 and does not.
    const bool reached = needed - owned <= 0;
    show(contentClear_Root, reached);
    show(contentNotClear_Root, !reached);
    co_await eng::nextFrame();

    // Ended here rather than at the end of the routine, so the overlay is gone before the music
    // and the start animation begin.
    loading.done();
    AudioManager::PlayBGM(kMusic);
    show(animation_root_start, playAnimation);

    TutorialStates& steps = TutorialStates::current();
    // motedo1 is 0 before the tutorial, 1 while it runs and 2 once the quiz button has ended it.
    // The saved flag keeps it from starting again in a later run.
    if (!hasFlag(kTutorialFlag) && steps.motedo1 == 0) {
        eng::Object* start = animation_root_start.get();
        if (auto* relay = start ? start->getComponent<AppealTimeAnimEvent>() : nullptr) {
            const eng::Handle<motedoMission_controller> self(this);
            // The help waits for the start animation's event, and its own callback then brings on
            // the pointing hand. Both steps hold a handle, as the gate may be left in between.
            relay->settingCallBack([self](eng::Object*) {
                TutorialManager* tutorial = TutorialManager::instance();
                if (!tutorial) return;
                tutorial->ShowHelpCommon(
                    kTutorialHelp, 0,
                    [self] {
                        if (motedoMission_controller* c = self.get()) c->MotetoTutorialShowFinger();
                    },
                    0, 0, kTutorialSeason);
            });
        }
        steps.motedo1 = 1;
    }
    show(blackBlock, false);
}

void motedoMission_controller::MotetoTutorialShowFinger() {
    TutorialManager* tutorial = TutorialManager::instance();
    if (!tutorial) return;
    tutorial->ShowTouchMask(kTutorialMask, kTutorialSeason);
    tutorial->ShowHandCommon(kHandDirection, kHandX, kHandY, false);
}

namespace {

// The gate's tutorial points at the quiz button; leaving by another button
// while it is up would leave its hand over whatever comes next.
void closeTutorialLeftUp() {
    // The step stays at 1 and no flag is saved, so leaving this way does not count as finishing
    // the tutorial; only GoAppealTime does that.
    if (TutorialStates::current().motedo1 != 1) return;
    if (TutorialManager* tutorial = TutorialManager::existing(); tutorial && tutorial->object().activeSelf())
        tutorial->CloseAll();
}

}  // namespace

void motedoMission_controller::GoAppealTime() {
    TutorialStates& steps = TutorialStates::current();
    // The flag is saved only when the tutorial was running, so ordinary visits to the quiz send
    // nothing.
    if (steps.motedo1 == 1) {
        if (TutorialManager* tutorial = TutorialManager::existing()) tutorial->CloseAll();
        ServerAPIManager::GetInstance()->SetFlag(kTutorialFlag);
        steps.motedo1 = 2;
    }
    hide();
    MyPageMode::GetInstance()->GoAppealTime();
}

void motedoMission_controller::GoCoinShop() {
    closeTutorialLeftUp();
    hide();
    if (PageManager* pages = PageManager::instance()) pages->OpenShop();
    shopManager::GetInstance()->popShop(shop_controller::shopType::coin);
}

void motedoMission_controller::Close() {
    closeTutorialLeftUp();
    hide();
    MyPageMode::GoMyPage();
}

void motedoMission_controller::GoChallenge() {
    closeTutorialLeftUp();
    startOverlay();
    const SeriesRecord* record = motedoMission_manager::baseRecord();
    // The overlay is already up here; refuse ends it before it shows its dialog.
    if (!record) {
        eng::log::error("charm-point gate: there is no series record to pass the gate of");
        refuse(kRefusalText);
        return;
    }
    const eng::Handle<motedoMission_controller> self(this);
    ServerAPIManager::GetInstance()->StoryCompleteMotedoMission(
        record->currentChapterID, [self](std::optional<std::string> errorlog) {
            motedoMission_controller* c = self.get();
            // An empty text counts as success, just like no text.
            if (errorlog && !errorlog->empty()) {
                eng::log::warn("charm-point gate: the challenge was refused: ", *errorlog);
                // Without the gate there is nothing to show the refusal on, but the overlay must
                // still come down.
                if (c)
                    c->refuse(kRefusalText);
                else
                    endOverlay();
                return;
            }
            endOverlay();
            // The sequence runs on the hub and not on the gate, so it has to check for itself that
            // the gate still exists and is shown.
            CoroutineHub::GetInstance()->startRoutine(clearSequence(self));
        });
}

// The handle is taken by value, so the routine's frame keeps its own copy across the waits.
eng::Routine motedoMission_controller::clearSequence(eng::Handle<motedoMission_controller> gate) {
    co_await eng::nextFrame();
    motedoMission_controller* c = gate.get();
    if (!c || !c->object().activeInHierarchy()) co_return;
    show(c->blackBlock, false);
    show(c->animation_root_clear, true);
    eng::Object* clear = c->animation_root_clear.get();
    const eng::Handle<eng::FrameAnimation> animation(clear ? clear->getComponent<eng::FrameAnimation>() : nullptr);
    // A missing, disabled or stopped animation counts as finished, so the wait cannot hang on it.
    auto playing = [animation] {
        eng::FrameAnimation* a = animation.get();
        return a && a->isActiveAndEnabled() && a->isPlaying();
    };
    co_await eng::waitWhile(playing);
    // Looked up again, because the pointer from before the wait may no longer be valid. A gate
    // hidden meanwhile stops the sequence, and the next step is not taken.
    c = gate.get();
    if (!c || !c->object().activeInHierarchy()) co_return;
    show(c->blackBlock, true);
    // The empty text means no error, so this goes straight to the stored next step.
    c->checkCommand("");
}

// Ends in the home scene on either path: through the dialog's OK button, or directly when no
// dialog could be shown.
void motedoMission_controller::refuse(const std::string& text) {
    endOverlay();
    const eng::Handle<motedoMission_controller> self(this);
    popUP_manager* dialogs = popUP_manager::GetInstance();
    const bool shown = dialogs && dialogs->show_small_popUp_super(text, popUP_setting::buttonType::onlyOK,
                                                                  [self](eng::Object*) {
                                                                      if (motedoMission_controller* c = self.get())
                                                                          c->work_sceneChange();
                                                                  },
                                                                  false);
    // Without the dialog nothing would lead on: the player goes home at once.
    if (!shown) work_sceneChange();
}

void motedoMission_controller::work_sceneChange() {
    hide();
    // The screen is blocked before the load starts, so the player cannot press anything in the
    // scene being left.
    fade_controller::blockScreen(true);
    SceneChange::LoadScene(MyPageMode::kSceneName);
}

void motedoMission_controller::openTicketWindow(bool replay) {
    ADVManager* page = ADVManager::instance();
    GameInterpreter* story = page ? page->interpreter.get() : nullptr;
    if (!story) {
        eng::log::error("charm-point gate: there is no story page for the ticket window");
        endOverlay();
        work_sceneChange();
        return;
    }
    const eng::Handle<motedoMission_controller> self(this);
    auto ok = [self] {
        if (motedoMission_controller* c = self.get()) c->hide();
    };
    // The way home does not depend on the gate: cancelling leads there even when the gate is
    // already gone.
    auto cancel = [self] {
        if (motedoMission_controller* c = self.get()) c->hide();
        MyPageMode::GoMyPage();
    };
    if (replay)
        story->OpenTicketWindowForReplay(ok, cancel);
    else
        story->OpenTicketWindow(ok, cancel);
    // The overlay ends only after the window has been requested, so the gate's buttons are not
    // uncovered before that.
    endOverlay();
}

void motedoMission_controller::checkCommand(const std::string& err) {
    // One known error has its own wording; every other one gets the general refusal.
    if (!err.empty()) {
        refuse(err == kNotOpenedError ? kNotOpenedText : kRefusalText);
        return;
    }
    // Holding the shared pointer keeps this answer's record alive for the handlers, even if a
    // later reply puts a new one in the cache.
    const std::shared_ptr<const ResStoryStartData> d = ServerResCache::StoryStartData();
    const eng::Handle<motedoMission_controller> self(this);
    // Wraps a step into a handler that does nothing once the gate is gone. The step is a plain
    // function pointer, so it can capture nothing and must work through the gate it is handed.
    auto onGate = [self](void (*step)(motedoMission_controller&)) {
        return [self, step] {
            if (motedoMission_controller* c = self.get()) step(*c);
        };
    };
    // The handlers are told apart by position alone and share one shape, so swapping two would
    // still compile and send the player the wrong way.
    command_handler::GetInstance()->checkCommand(
        onGate([](motedoMission_controller& c) {
            endOverlay();
            c.work_sceneChange();
        }),
        [] {
            endOverlay();
            EpisodeResultHost* result = EpisodeResultHost::GetInstance();
            if (!result) return;
            // The ending choice opens over the gate, which stays; a host made
            // before the gate would otherwise lie under it.
            result->object().setAsLastSibling();
            result->SetupSelect();
        },
        onGate([](motedoMission_controller& c) {
            c.hide();
            // Opens the gate anew with its start animation, for a next step that is again a gate.
            motedoMission_manager::GetInstance()->showMotedo_start(dialogRoot(), true);
            endOverlay();
        }),
        onGate([](motedoMission_controller& c) { c.openTicketWindow(true); }),
        onGate([](motedoMission_controller& c) { c.openTicketWindow(false); }),
        [self, d] {
            // Without a stored record no chapter is opened, but the gate is still hidden and the
            // overlay ended.
            if (d) MyPageMode::GetInstance()->GoAdventure(d->chapterID, d->labelID);
            if (motedoMission_controller* c = self.get()) c->hide();
            endOverlay();
        },
        onGate([](motedoMission_controller& c) {
            c.hide();
            endOverlay();
        }),
        onGate([](motedoMission_controller& c) {
            startOverlay();
            const auto& user = ServerResCache::UserData();
            const SeriesRecord* record = motedoMission_manager::baseRecord();
            if (!user || !record) {
                c.refuse(kRefusalText);
                return;
            }
            const eng::Handle<motedoMission_controller> gate(&c);
            // The reply comes back into checkCommand, which reads the newly stored step, so this
            // path can repeat until a step leads elsewhere. Season 3 asks for series 300.
            ServerAPIManager::GetInstance()->StoryStartNext(
                user->currentSeason * 100, record->currentEpisodeID, payTicket(),
                [gate](std::optional<std::string> errorlog) {
                    if (motedoMission_controller* g = gate.get())
                        g->checkCommand(errorlog.value_or(""));
                    else
                        endOverlay();
                });
        }),
        [self, d] {
            if (d && d->seriesID == MyPageMode::kDefaultBaseSeries) {
                // The gate stays up until the story map runs this callback, so it covers the
                // change of page.
                MyPageMode::GetInstance()->GoStoryMap(
                    [self](eng::Object*) {
                        if (motedoMission_controller* c = self.get()) c->hide();
                    },
                    d->episodeID, false);
                return;
            }
            // Any other series, or no record, goes to the home scene instead of the map.
            endOverlay();
            if (motedoMission_controller* c = self.get()) c->work_sceneChange();
        });
}
