// The interpreter's side of a chapter's end: the report to the server, the
// routing of the next step it answers with, the next chapter with the
// prologue-skip questions, the ticket windows, and the way home.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Roles.h"
#include "scenario/ADVDatabase.h"
#include "scenario/ADVManager.h"
#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "scenario/ScenarioHooks.h"
#include "scenario/StoryProgressHooks.h"
#include "scenario/modes/EpisodeResultHost.h"
#include "scenario/roles/CharmPointGate.h"
#include "scenario/roles/StoryMapEntry.h"
#include "scenario/roles/StoryTicketWindow.h"
#include "server/ServerAPIManager.h"
#include "server/ServerResCache.h"
#include "shell/PageManager.h"
#include "shell/StoryCommandTable.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"
#include "shell/roles/HomeNavigation.h"

namespace {

void endOverlay() {
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
}

void startOverlay() { loading_manager::GetInstance()->startLoading(false, 0); }

// A preference that was never stored reads as 0, so tickets are paid automatically only after the
// value 1 has been saved.
bool payTicket() { return eng::Engine::current().service<eng::Prefs>().getInt(GameInterpreter::kAutoTicketKey, 0) == 1; }

bool hasFlag(const std::string& flag) {
    const auto& flags = ServerResCache::FlagData();
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// Without user data the result is 0, the same as for a player at the very start. NextStory
// therefore tests for the user data separately before it offers to skip the prologue.
int tutorialProgress() {
    const auto& user = ServerResCache::UserData();
    return user ? user->tutorialProgress : 0;
}

constexpr double kSecondsPerDay = 24 * 3600;

}  // namespace

// Wraps a callback so that it runs only while the interpreter exists and is still in the same run.
// If the token was 4 when wrapping and is 5 when the reply arrives, the reply is logged and
// dropped, so a late answer cannot steer a newer chapter.
template <class F>
auto GameInterpreter::ForThisRun(F f) {
    return [self = eng::Handle<GameInterpreter>(this), token = m_runToken, f = std::move(f)](auto&&... args) {
        GameInterpreter* i = self.get();
        if (!i) return;
        if (i->m_runToken != token) {
            eng::log::warn("story page: a reply for a chapter run that is over is dropped");
            return;
        }
        // The live interpreter is passed in as the first argument, so the wrapped function need
        // not capture this.
        f(*i, std::forward<decltype(args)>(args)...);
    };
}

// ---------------------------------------------------------------------------
// Check points and the chapter's end

void GameInterpreter::sendCheckPoint(const std::string& label, int penaltyScore, void (GameInterpreter::*reply)()) {
    // Without an event the chapter is reported as 0. The reply is a pointer to a member function,
    // called through ForThisRun, so methods such as ServerAfterSelect do not run for a chapter
    // that is over.
    StoryProgressHooks::CheckPoint(gameEvent ? gameEvent->chID : 0, label, penaltyScore,
                                   ForThisRun([reply](GameInterpreter& i) { (i.*reply)(); }));
}

// Takes the chapter down, puts up the loading overlay and reports the ending. The overlay stays
// while the server answers; the error branch of ServerAfterEndEvent and the steps of
// RouteStoryCommand take care of ending it.
void GameInterpreter::EndEvent(int endNum) {
    ignoreWaitEnter = true;
    Dispose();
    CloseBar();
    startOverlay();
    const int chapter = gameEvent ? gameEvent->chID : 0;
    StoryProgressHooks::Finish(chapter, endNum,
                               ForThisRun([](GameInterpreter& i, std::optional<std::string> errorlog) {
                                   i.ServerAfterEndEvent(std::move(errorlog));
                               }));
}

// Measures elapsed time, not the calendar date. A bonus at 23:00 and a server time of 01:00 the
// next day are 7200 seconds apart and give false; from 86400 seconds on it is true. Missing user
// data or client info counts as no change.
bool GameInterpreter::DayChangedSinceLoginBonus() {
    const auto& user = ServerResCache::UserData();
    const auto& info = ServerResCache::ClientInfo();
    if (!user || !info) return false;
    return info->GetServerTime().secondsSince(user->loginBonusTime) >= kSecondsPerDay;
}

// This is also the reply to StoryStartNext, StoryReplay and the prologue skips, so the same checks
// run after each of them. The order sets the priority: a day change outranks an error, and a next
// step is routed only when neither applies.
void GameInterpreter::ServerAfterEndEvent(std::optional<std::string> errorlog) {
    const bool tutorialOver = tutorialProgress() > 1;
    if (tutorialOver && hasFlag(kTutorialOverFlag) && DayChangedSinceLoginBonus()) {
        ShowGoHomeDialog(kDayChangeText);
        return;
    }
    // An absent text and an empty one both count as success.
    if (errorlog && !errorlog->empty()) {
        endOverlay();
        eng::log::error(*errorlog);
        ShowGoHomeDialog(std::string(*errorlog == kEpisodeNotOpened ? ADVDatabase::Vocab::ErrorEPisnotOpen
                                                                    : ADVDatabase::Vocab::ErrorServerAPICommon));
        return;
    }
    // Runs for the first reply that shows progress above 1 while the flag is absent. The
    // day-change test above requires the flag, so it cannot apply to that same reply.
    if (tutorialOver && !hasFlag(kTutorialOverFlag)) {
        StoryProgressHooks::SetFlag(kTutorialOverFlag);
        StoryProgressHooks::LogSdkEvent(kTutorialOverFlag);
    }
    RouteStoryCommand();
}

void GameInterpreter::RouteStoryCommand() {
    // The shared pointer is captured by the steps below that read it, which keeps this answer
    // alive for them even if the cache receives a newer one.
    const std::shared_ptr<const ResStoryStartData> d = ServerResCache::StoryStartData();
    if (!d) {
        GoHomeInstead("the server stored no next step");
        return;
    }
    // The reply of a further story operation comes back here, in this run.
    auto routeReply = ForThisRun(
        [](GameInterpreter& i, std::optional<std::string> errorlog) { i.ServerAfterEndEvent(std::move(errorlog)); });
    // The loading overlay ends before a step runs, except before one that sends
    // a new request, whose reply ends it in its turn.
    auto afterOverlay = [this](std::function<void(GameInterpreter&)> step) {
        // The step holds a handle, so the overlay ends even when the interpreter is gone, and just
        // the step itself is skipped.
        return [self = eng::Handle<GameInterpreter>(this), step = std::move(step)] {
            endOverlay();
            if (GameInterpreter* i = self.get()) step(*i);
        };
    };
    StoryCommandTable table;
    table.on(StoryCommand::GoAdventure, afterOverlay([](GameInterpreter& i) { i.NextStory(); }))
        .on(StoryCommand::GoNextChapter,
            [this, d, routeReply] {
                // Episode 0 is accepted but series 0 is not: series 3 with episode 0 is requested,
                // series 0 with episode 1 leads home. This step is not wrapped in afterOverlay
                // because its request keeps the overlay up until routeReply.
                if (d->seriesID <= 0 || d->episodeID < 0) return GoHomeInstead("the next chapter names no episode");
                ServerAPIManager::GetInstance()->StoryStartNext(d->seriesID, d->episodeID, payTicket(), routeReply);
            })
        .on(StoryCommand::GoNextChapterReplay,
            [this, d, routeReply] {
                if (d->chapterID <= 0) return GoHomeInstead("the replay names no chapter");
                ServerAPIManager::GetInstance()->StoryReplay(d->chapterID, payTicket(), routeReply);
            })
        .on(StoryCommand::GoRequestPayTicket, afterOverlay([](GameInterpreter& i) { i.OpenTicketWindow({}, {}); }))
        .on(StoryCommand::GoRequestPayTicketForReplay,
            afterOverlay([](GameInterpreter& i) { i.OpenTicketWindowForReplay({}, {}); }))
        .on(StoryCommand::GoMotedoMission, afterOverlay([](GameInterpreter& i) {
                CharmPointGate* gate = eng::role<CharmPointGate>();
                popUP_manager* dialogs = popUP_manager::GetInstance();
                // Checked before the page closes, so that a missing gate still leaves the page
                // there to go home from.
                if (!gate) return i.GoHomeInstead("there is no charm-point gate");
                gate->showMotedo_start(dialogs ? dialogs->getCanvasRoot() : nullptr, true);
                if (ADVManager* page = ADVManager::existing()) page->Close();
            }))
        .on(StoryCommand::GoEpisodeResult, afterOverlay([](GameInterpreter& i) {
                i.Dispose();
                EpisodeResultHost* result = EpisodeResultHost::GetInstance();
                if (!result) return i.GoHomeInstead("there is no episode result");
                result->SetupResult();
            }))
        .on(StoryCommand::GoStoryMap, afterOverlay([d](GameInterpreter& i) {
                // Without an event the story is treated as a base story and goes back to the story
                // map.
                const int storyType = i.gameEvent ? i.gameEvent->storyType : int(StoryType::Base);
                if (storyType == int(StoryType::Base)) {
                    StoryMapEntry* map = eng::role<StoryMapEntry>();
                    if (!map) return i.GoHomeInstead("there is no story map");
                    i.Dispose();
                    map->GoStoryMap(
                        [] {
                            // The page is closed from the callback handed to the map, not right
                            // away, and it may be gone by then, hence existing().
                            if (ADVManager* page = ADVManager::existing()) page->Close();
                        },
                        d->episodeID, false);
                } else if (storyType == int(StoryType::Love) && ScenarioHooks::instance().IsLoveStory(d->seriesID)) {
                    i.Dispose();
                    if (ADVManager* page = ADVManager::existing()) page->Close();
                    PageManager::instance()->OpenLovePart(false);
                } else {
                    // An event, card or other love story has no map of its own to go back to.
                    i.ReturnMyPage();
                }
            }))
        .on(StoryCommand::GoMyPage, afterOverlay([](GameInterpreter& i) { i.ReturnMyPage(); }))
        .on(StoryCommand::GoOtokoZukan, afterOverlay([](GameInterpreter& i) {
                i.StopAutoAndForward();
                i.Dispose();
                PageManager::instance()->OpenZukan();
            }));
    eng::log::info("command : ", d->command);
    // An unknown command must lead somewhere, or the loading overlay would stay up with no step to
    // end it.
    if (table.run(d->command) != StoryCommandTable::Outcome::Ran)
        GoHomeInstead("the next step \"" + d->command + "\" is not one the story page knows");
}

// Ends the overlay itself, so steps that run while it is still up, such as GoNextChapter, can call
// it directly.
void GameInterpreter::GoHomeInstead(const std::string& why) {
    eng::log::error("story page: ", why, "; back to the home page");
    endOverlay();
    ReturnMyPage();
}

void GameInterpreter::ShowGoHomeDialog(const std::string& text) {
    const eng::Handle<GameInterpreter> self(this);
    auto goHome = [self](eng::Object*) {
        if (GameInterpreter* i = self.get()) i->ReturnMyPage();
    };
    popUP_manager* dialogs = popUP_manager::GetInstance();
    // Without a dialog manager the test stops at the null pointer and gives false, which takes the
    // same way home as a dialog that fails to show.
    const bool shown =
        dialogs && dialogs->show_small_popUp_super(text, popUP_setting::buttonType::onlyOK, goHome, false);
    // A dialog that cannot be shown would never be answered.
    if (!shown) GoHomeInstead("the dialog \"" + text + "\" cannot be shown");
}

// ---------------------------------------------------------------------------
// The next chapter, the ticket windows and the way home

void GameInterpreter::NextStory() {
    const std::shared_ptr<const ResStoryStartData> d = ServerResCache::StoryStartData();
    if (!d || d->chapterID <= 0) {
        GoHomeInstead("the next step names no chapter");
        return;
    }
    // Chapter and label are copied because the player answers the question later, and the play
    // callback still needs these values then.
    const int chapterID = d->chapterID;
    const std::string label = d->labelID;
    // Progress 0 or 1 means the tutorial is not over, the counterpart of the > 1 test in
    // ServerAfterEndEvent.
    if (ServerResCache::UserData() && tutorialProgress() <= 1) {
        const bool firstHalf = chapterID < kPrologueSecondHalf;
        // A reference to one of two flags that ADVManager keeps, one for each half, so setting it
        // below outlasts this call and the same half is not asked about again. A chapter equal to
        // kPrologueSecondHalf belongs to the second half.
        bool& asked = firstHalf ? ADVManager::tutorialSkipP1() : ADVManager::tutorialSkipP2();
        popUP_manager* dialogs = popUP_manager::GetInstance();
        if (!asked && dialogs) {
            asked = true;
            auto skip = ForThisRun([firstHalf](GameInterpreter& i, eng::Object*) {
                // The overlay was ended before NextStory ran, so the skip request puts it up
                // again. Its reply goes through ServerAfterEndEvent, which routes whatever step
                // the server names next.
                startOverlay();
                auto reply = i.ForThisRun([](GameInterpreter& j, std::optional<std::string> errorlog) {
                    j.ServerAfterEndEvent(std::move(errorlog));
                });
                ServerAPIManager* api = ServerAPIManager::GetInstance();
                if (firstHalf)
                    api->SkipPrologueTutorialPart1(reply);
                else
                    api->SkipPrologueTutorialPart2(reply);
            });
            auto play = ForThisRun([chapterID, label](GameInterpreter& i, eng::Object*) { i.GameStart(chapterID, label); });
            dialogs->show_small_popUp(
                std::string(firstHalf ? ADVDatabase::Vocab::PrologueSkip1 : ADVDatabase::Vocab::PrologueSkip2),
                popUP_setting::buttonType::onlyYesNo, skip, play);
            // Nothing starts yet: the answer to the dialog decides between the skip request and
            // GameStart.
            return;
        }
    }
    GameStart(chapterID, label);
}

void GameInterpreter::OpenTicketWindow(std::function<void()> okCallback, std::function<void()> cancelCallback) {
    OpenTicket(0, std::move(okCallback), std::move(cancelCallback));
}

void GameInterpreter::OpenTicketWindowForReplay(std::function<void()> okCallback,
                                                std::function<void()> cancelCallback) {
    OpenTicket(1, std::move(okCallback), std::move(cancelCallback));
}

// Mode 0 comes from OpenTicketWindow and 1 from OpenTicketWindowForReplay. The overlay is ended
// first so that it does not cover the window.
void GameInterpreter::OpenTicket(int mode, std::function<void()> okCallback, std::function<void()> cancelCallback) {
    endOverlay();
    if (StoryTicketWindow* window = eng::role<StoryTicketWindow>()) {
        // The callbacks are moved only on this path, so cancelCallback is still intact for the
        // fallback below.
        window->Appear(mode, std::move(okCallback), std::move(cancelCallback));
        return;
    }
    eng::log::error("story page: there is no story-ticket window");
    // The caller's way out, or home when it gave none.
    if (cancelCallback)
        cancelCallback();
    else
        ReturnMyPage();
}

// The common way out, used by the dialogs, the failed steps and the ticket fallback. The run is
// ended and the chapter taken down before the home page is looked up, so the chapter is over even
// when there is no home page to show.
void GameInterpreter::ReturnMyPage() {
    EndRun();
    Dispose();
    StopAutoAndForward();
    isRunning = false;
    if (HomeNavigation* home = eng::role<HomeNavigation>())
        home->goMyPage();
    else
        eng::log::warn("story page: no home page to return to");
}
