// The home page's entry: the fetches and loads, the pop-ups the server
// queues, the menu's slide-in with its one-time helps and the love-route
// announcements; and the prologue's start, which takes the entry's place
// while the tutorial runs.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Roles.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "home/MyPageMode.h"
#include "home/roles/GiftBoxWindow.h"
#include "home/roles/LoveRouteOpenedNotice.h"
#include "scenario/ADVDatabase.h"
#include "scenario/ADVManager.h"
#include "scenario/GameInterpreter.h"
#include "scenario/ImagePopManager.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "server/ServerAPIManager.h"
#include "server/ServerResCache.h"
#include "server/StoryTable.h"
#include "shell/AudioManager.h"
#include "shell/CoroutineQueue.h"
#include "shell/PageManager.h"
#include "shell/SceneChange.h"
#include "shell/StoryCommandTable.h"
#include "shell/TC_manager.h"
#include "shell/fade_controller.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"
#include "shell/roles/LoveStoryPage.h"

namespace {

void startOverlay() { loading_manager::GetInstance()->startLoading(false, 0); }

// Does nothing when there is no loading manager, so late server callbacks can call it at any time.
void endOverlay() {
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
}

// Without user data this gives 0, not an error. A test for exactly 1 then fails, but a test for "1
// or less" passes, so such callers must rule out missing data themselves where it matters.
int tutorialProgress() {
    const auto& user = ServerResCache::UserData();
    return user ? user->tutorialProgress : 0;
}

bool hasFlag(const std::string& flag) {
    const auto& flags = ServerResCache::FlagData();
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// A key that was never stored reads as 0, so the ticket is not used unless the player's setting
// holds exactly 1.
bool payTicket() { return eng::Engine::current().service<eng::Prefs>().getInt(GameInterpreter::kAutoTicketKey, 0) == 1; }

// The texts between the commas; "" gives none.
std::vector<std::string> splitAtCommas(const std::string& text) {
    // Empty texts are kept so that places still match between two lists: "a,,b" gives "a", "" and
    // "b", and "a," gives "a" and "".
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t from = 0;
    for (;;) {
        const size_t comma = text.find(',', from);
        parts.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) return parts;
        from = comma + 1;
    }
}

// The fade image still covers the page: the fade-in has not ended.
bool fadeCovers() {
    // A missing controller, a missing image, a hidden object and an alpha of 0 all count as not
    // covering, so a wait on this cannot hang on a fade that is not there.
    fade_controller* fade = fade_controller::instance();
    eng::Image* image = fade ? fade->image() : nullptr;
    return image && fade->object().activeInHierarchy() && image->color.a > 0;
}

bool loveStoryPageShown() {
    LoveStoryPage* page = eng::existingRole<LoveStoryPage>();
    return page && page->isActive();
}

}  // namespace

// ---------------------------------------------------------------------------
// The entry

eng::Routine MyPageMode::entrySequence() {
    startOverlay();
    // The flag is shared with the callback, not a local captured by reference: the answer may come
    // after this routine has been ended, and must still have somewhere to write.
    auto fetched = std::make_shared<bool>(false);
    ServerAPIManager::GetInstance()->GetUserData([fetched] { *fetched = true; });
    auto fetchingUser = [fetched] { return !*fetched; };
    co_await eng::waitWhile(fetchingUser);

    // The story page is looked up, hidden and remembered only while the handle is empty; later
    // entries with a live handle skip this and its one-frame wait.
    if (!adventureGame.get()) {
        startOverlay();
        if (ADVManager* page = ADVManager::instance()) {
            page->object().setActive(false);
            adventureGame = &page->object();
        }
        co_await eng::nextFrame();
        endOverlay();
    }

    // Only a progress of exactly 1 takes this way. The rest of the entry is then left out: no
    // EnterMyPage, no pop-ups and no menu slide, because startPrologue decides where the player
    // goes.
    if (tutorialProgress() == 1) {
        eng::Routine prologue = startPrologue();
        co_await prologue;
        co_return;
    }
    reloadAds();

    // The flag is cleared after both loads have come back, so an entry cut off while they run
    // leaves it set. announceLoveRoutes depends on the tables loaded here.
    if (first_in) {
        eng::Routine texts = TC_manager::GetInstance()->updateClient_data();
        co_await texts;
        eng::Routine tables = loadstoryData();
        co_await tables;
    }

    first_in = false;
    auto entered = std::make_shared<bool>(false);
    ServerAPIManager::GetInstance()->EnterMyPage([entered] { *entered = true; });
    auto fetchingHome = [entered] { return !*entered; };
    co_await eng::waitWhile(fetchingHome);

    // The quiz button works only with charm data above 0; missing data disables it just as 0 does.
    const auto& charm = ServerResCache::MotedoData();
    if (eng::Button* quiz = appealtime_btn.get()) quiz->interactable = charm && charm->motedo > 0;
    // Has to follow the EnterMyPage answer, as the badge counts come from the home data in the
    // cache.
    giftBox_update();
    setUpBannerAndTicker();
    PageManager::SetPage(PageManager::NowPage::MyPage, header.get());
    auto faded = std::make_shared<bool>(false);
    fade_controller::Start_FadeInCommon([faded](eng::Object*) { *faded = true; });
    endOverlay();
    // The pop-ups follow the fade-in's end; when another fade took its end
    // action over, or there is no fade image, they follow once the screen is clear.
    auto fading = [faded] { return !*faded && fadeCovers(); };
    co_await eng::waitWhile(fading);
    showPopupQueue();
}

// Missing home data counts as no presents and no missions, which hides both badges. The present
// count is written out up to 9; from 10 on the badge shows kBadgeMany. slideMenu calls this a
// second time.
void MyPageMode::giftBox_update() {
    const auto& home = ServerResCache::MyPageData();
    const int presents = home ? home->presentBoxCount : 0;
    const int missions = home ? home->missionCount : 0;
    if (eng::Object* badge = giftBox_numOBJ.get()) {
        badge->setActive(presents > 0);
        // The count is found by position: the badge's first child must stay the text object, as
        // the scene builder makes it.
        eng::Object* label = badge->childCount() > 0 ? badge->child(0) : nullptr;
        if (auto* text = label ? label->getComponent<eng::Text>() : nullptr)
            text->text = presents < 10 ? std::to_string(presents) : std::string(kBadgeMany);
    }
    if (eng::Object* badge = mission_numOBJ.get()) badge->setActive(missions > 0);
}

// ---------------------------------------------------------------------------
// The pop-ups the server queued, then the menu

void MyPageMode::showPopupQueue() {
    AudioManager::PlayBGM(kMusic);
    std::vector<popUP_manager::popQueueObject> list;
    using Kind = popUP_manager::popUpType;
    const auto home = ServerResCache::MyPageData();
    // The conditional yields a temporary copy of the queue, which the loop keeps alive to its end;
    // without home data it is an empty list.
    for (const ResEnterMyPageData::MyPageBannerData& entry : home ? home->notifyQueue : decltype(home->notifyQueue){}) {
        if (entry.command == "OpenURL") {
            // Web pages and pictures are queued only until this method has run to its end once.
            // The login bonuses below have no such test and follow the server's list each time.
            if (isMypage_queneDone) continue;
            // The action runs long after the loop, so it carries its own copy of the address.
            const std::string address = entry.commandParam;
            list.emplace_back(Kind::other, [address] {
                if (popUP_manager* dialogs = popUP_manager::GetInstance()) dialogs->show_webView_popUp(address);
            });
        } else if (entry.command == "ShowPOPUPImg") {
            if (isMypage_queneDone) continue;
            const std::vector<std::string> pictures = splitAtCommas(entry.commandParam);
            const std::vector<std::string> links = splitAtCommas(entry.commandParam2);
            // A picture goes with the link at its place; an empty address names no picture.
            std::vector<std::string> shownPictures;
            std::vector<std::string> shownLinks;
            for (size_t i = 0; i < pictures.size(); ++i) {
                // Skipping here, after the split, keeps the pairs right: pictures "a,,c" with
                // links "x,y,z" give a with x and c with z, not c with y.
                if (pictures[i].empty()) continue;
                shownPictures.push_back(pictures[i]);
                // A picture without a link gets an empty one, so both lists always have the same
                // length.
                shownLinks.push_back(i < links.size() ? links[i] : std::string());
            }
            // Reached for an empty parameter and for one made only of commas, so the viewer is
            // never queued with nothing to show.
            if (shownPictures.empty()) {
                eng::log::warn("home page: a picture pop-up without pictures is left out");
                continue;
            }
            list.emplace_back(Kind::other, [shownPictures, shownLinks] {
                if (ImagePopManager* viewer = ImagePopManager::instance()) viewer->Show(shownPictures, shownLinks);
            });
        } else if (entry.command == "ShowLoginBonus") {
            // One server entry makes two pop-ups, the question first and then the day's bonus.
            // They carry no action; their kind alone says what to open.
            list.emplace_back(Kind::loginBonusDoubleASK_popUp, nullptr);
            list.emplace_back(Kind::loginBonusNowDay_popUp, nullptr);
        } else if (entry.command == "ShowAdsLoginBonus") {
            list.emplace_back(Kind::loginBonus_ADSASK_popup, nullptr);
        }
    }
    // The queue is made on the first call and kept in the controller, which its routines run on.
    if (!m_popupQueue) m_popupQueue = std::make_unique<CoroutineQueue>(*this);
    if (!list.empty()) {
        if (popUP_manager* dialogs = popUP_manager::GetInstance())
            dialogs->showpopup_queue(std::move(list), *m_popupQueue);
    }
    // The slide is queued behind the pop-ups, and also when there are none: slideMenu is what
    // turns off the touch block, so leaving it out would keep the page locked.
    m_popupQueue->EnqueueAction(slideMenu());
    m_popupQueue->StartLoop();
    // Set after the list is built; set earlier, it would drop the web pages and pictures of the
    // first entry as well.
    isMypage_queneDone = true;
}

eng::Routine MyPageMode::slideMenu() {
    if (eng::Image* start = btnStart.get()) start->alphaHitTestMinimumThreshold = 0.1f;
    if (eng::Object* panel = menu.get()) {
        auto* slide = panel->getComponent<eng::FrameAnimation>();
        // A missing animation or clip is only logged. The menu then stays at its hidden place,
        // since the clip is what moves it from kMenuHiddenX to 0, but the steps below still run.
        if (!slide || !slide->play(kMenuSlideClip)) eng::log::warn("home page: the menu has no slide to play");
    }
    // The block catches touches over the whole page until now. It goes as soon as the slide has
    // started, without waiting for the slide to end.
    if (eng::Object* block = Block.get()) block->setActive(false);
    giftBox_update();

    showOneTimeHelps();
    // When no help was started this is false at once, and the love routes follow directly;
    // otherwise they wait so that the two do not overlap.
    auto helping = [] { return TutorialManager::IsShown(); };
    co_await eng::waitWhile(helping);

    eng::Routine announcements = announceLoveRoutes();
    co_await announcements;
}

// Starts at most one help per call, the gift help before the episode help. The steps in
// TutorialStates are moved on before a help opens, so a second call does not start the same one
// again.
void MyPageMode::showOneTimeHelps() {
    TutorialStates& steps = TutorialStates::current();
    if (!hasFlag(kGiftHelpFlag) && steps.gift1 == 0) {
        // The help ends on the gift box, which goes on with it; without one the
        // touch mask would hold the home page for good.
        if (!eng::role<GiftBoxWindow>()) {
            eng::log::warn("home page: there is no gift box, so its help does not start");
            return;
        }
        TutorialManager* tutorial = TutorialManager::instance();
        if (!tutorial) return;
        // Set only once the gift box and the tutorial manager are both found; an early return
        // leaves the step at 0, and a later entry tries again.
        steps.gift1 = 1;
        // The helps are chained through their end actions: the ticket help, then the present help,
        // then the mask with the hand. Each action looks the manager up anew, as it may be gone by
        // then.
        tutorial->ShowHelpCommon("tutorial_ticket1", 3, [] {
            TutorialManager* t = TutorialManager::instance();
            if (!t) return;
            t->ShowHelpCommon("tutorial_present1", 0, [] {
                TutorialManager* u = TutorialManager::instance();
                if (!u) return;
                u->ShowTouchMask("bg_tutorial_mask_gift1", 0);
                // The hand's place is fixed and does not follow the menu. The gift tile is index
                // 3, so its centre is at x (0 - 1) * 212 = -212 and y 0.5 * 120 - 82 = -22; moving
                // the tile in the scene means changing these numbers too.
                u->ShowHandCommon(7, -240, -85, false);
            }, 0, 0, 0);
        }, 0, 0, 0);
        return;
    }
    // The step runs 4, 5, 6: 4 lets the help start, 5 marks the first help as open, 6 marks the
    // second one as open with its hand.
    if (steps.epClear1 == 4) {
        TutorialManager* tutorial = TutorialManager::instance();
        if (!tutorial) return;
        steps.epClear1 = 5;
        tutorial->ShowHelpCommon("tutorial_nextmurkle5", 2, [] {
            TutorialManager* t = TutorialManager::instance();
            if (!t) return;
            t->ShowHelpCommon("tutorial_nextmurkle6", 2, [] {
                // Sets the flag that announceLoveRoutes asks for first, so no love route is
                // announced before this help has been gone through.
                ServerAPIManager::GetInstance()->SetFlag(kEpisodeClearFlag);
                if (TutorialManager* u = TutorialManager::existing()) u->CloseAll();
            }, 0, 0, 0);
            t->ShowHandCommon(4, -150, 119, true);
            TutorialStates::current().epClear1 = 6;
        }, 0, 0, 0);
    }
}

eng::Routine MyPageMode::announceLoveRoutes() {
    if (!hasFlag(kEpisodeClearFlag)) {
        co_await eng::nextFrame();
        co_return;
    }
    // The episodes come in pairs, one pair per man, and the first of each pair names the episode
    // that must be cleared. Man k = 2 is read from entry 4; with 11 entries, 11 / 2 = 5 men are
    // looked at and the last entry is ignored.
    const StoryTable love = lovepartData();
    const nlohmann::json* episodes = love ? story_table::arrayField(*love, "episodes") : nullptr;
    if (!episodes) {
        eng::log::warn("home page: no love-story table, so no love route is announced");
        co_return;
    }
    const std::array<std::string, 5>& flags = GetLovepartFlags();
    const int characters = int(episodes->size() / 2);
    if (characters > int(flags.size()))
        eng::log::warn("home page: the love-story table has more men than open flags; the last are not announced");
    for (int k = 0; k < characters && k < int(flags.size()); ++k) {
        const nlohmann::json* main = story_table::at(episodes, 2 * k);
        const std::optional<int> series = main ? story_table::intField(*main, "pre_clear_series") : std::nullopt;
        const std::optional<int> episode = main ? story_table::intField(*main, "pre_clear_episode") : std::nullopt;
        if (!series || !episode) continue;
        // Looked up again in every round, because the wait at the end of a round gives the cache
        // time to change.
        const auto& records = ServerResCache::StoryEpisodeRecords();
        const EpisodeRecord* record = records ? records->GetEpisodeRecord(*series, *episode) : nullptr;
        if (!record || !record->cleared || hasFlag(flags[size_t(k)])) continue;
        LoveRouteOpenedNotice* notice = eng::role<LoveRouteOpenedNotice>();
        // Returns before the flag is set, so the route stays unannounced and can still be shown on
        // a later entry.
        if (!notice) {
            eng::log::warn("home page: there is no love-route announcement");
            co_return;
        }
        notice->showOpened(k);
        // The flag is set when the notice opens, not when it closes, so leaving the page in the
        // middle does not bring the same announcement back.
        ServerAPIManager::GetInstance()->SetFlag(flags[size_t(k)]);
        auto announcing = [] {
            // A notice that no longer exists counts as closed, so the wait ends even if its object
            // is removed.
            LoveRouteOpenedNotice* n = eng::existingRole<LoveRouteOpenedNotice>();
            return n && n->isShown();
        };
        co_await eng::waitWhile(announcing);
        // The player took the announcement's way to the love-story page; the
        // other men wait for the next entry.
        if (loveStoryPageShown()) co_return;
    }
}

// ---------------------------------------------------------------------------
// The prologue's start

eng::Routine MyPageMode::startPrologue() {
    startOverlay();
    auto answered = std::make_shared<bool>(false);
    // The callback may outlive the controller, so it holds a handle and asks it again when the
    // answer comes, instead of keeping "this".
    const eng::Handle<MyPageMode> self(this);
    // Routed from the server's callback, outside this routine: a route may
    // hide the controller's own object, which ends its routines.
    ServerAPIManager::GetInstance()->StoryStartNext(
        100, 0, payTicket(), [self, answered](std::optional<std::string> errorlog) {
            *answered = true;
            MyPageMode* home = self.get();
            if (!home) return;
            // Both no text and an empty text mean success; only a text with content is an error.
            if (errorlog && !errorlog->empty()) {
                eng::log::error("prologue start: ", *errorlog);
                endOverlay();
                home->refusePrologue("the server refused the start");
                return;
            }
            home->routePrologueAnswer();
        });
    auto waiting = [answered] { return !*answered; };
    // The callback sets the flag before anything else, so this wait ends on success, on refusal
    // and when the route takes over.
    co_await eng::waitWhile(waiting);
}

// Agreeing loads the home scene anew, which runs the entry again and, with progress still at 1,
// asks the server for the start once more. The player's tap stands between two tries, so a lasting
// refusal does not loop by itself.
void MyPageMode::refusePrologue(const std::string& why) {
    eng::log::warn("prologue start: ", why, "; the home page is loaded again once the player agrees");
    popUP_manager* dialogs = popUP_manager::GetInstance();
    const bool shown = dialogs && dialogs->show_small_popUp_super(kPrologueRefusal, popUP_setting::buttonType::onlyOK,
                                                                   [](eng::Object*) { SceneChange::LoadScene(kSceneName); },
                                                                   false);
    if (!shown) eng::log::error("prologue start: the refusal cannot be shown");
}

void MyPageMode::routePrologueAnswer() {
    // Held by value, so the answer stays alive while it is routed even if the cache takes a new
    // one.
    const std::shared_ptr<const ResStoryStartData> d = ServerResCache::StoryStartData();
    if (!d) {
        endOverlay();
        refusePrologue("the server stored no next step");
        return;
    }
    const eng::Handle<MyPageMode> self(this);
    // Answers after which the home page would stay under the black block, or
    // load itself again straight into the same start, ask the player first.
    auto refuse = [self, command = d->command] {
        endOverlay();
        if (MyPageMode* home = self.get()) home->refusePrologue("the next step \"" + command + "\" cannot follow the prologue's start");
    };
    // Builds the action for either ticket window. Without a story page or interpreter no window
    // opens, but the overlay still ends.
    auto ticketWindow = [](bool replay) {
        return [replay] {
            ADVManager* page = ADVManager::instance();
            GameInterpreter* interpreter = page ? page->interpreter.get() : nullptr;
            if (interpreter) {
                if (replay)
                    interpreter->OpenTicketWindowForReplay({}, {});
                else
                    interpreter->OpenTicketWindow({}, {});
            }
            endOverlay();
        };
    };
    // Each command gets one action, and the values an action needs are copied out of the answer.
    // Every way must end the overlay begun in startPrologue or hand on to something that does.
    StoryCommandTable table;
    table.on(StoryCommand::GoMyPage,
             [refuse] {
                 // With progress still at 1 the reloaded page would start the prologue again at
                 // once, so the reload is taken only from 2 on.
                 if (tutorialProgress() <= 1) return refuse();
                 endOverlay();
                 SceneChange::LoadScene(kSceneName);
             })
        .on(StoryCommand::GoEpisodeResult, refuse)
        .on(StoryCommand::GoMotedoMission, refuse)
        .on(StoryCommand::GoNextChapterReplay, refuse)
        .on(StoryCommand::GoNextChapter, refuse)
        .on(StoryCommand::GoRequestPayTicketForReplay, ticketWindow(true))
        .on(StoryCommand::GoRequestPayTicket, ticketWindow(false))
        .on(StoryCommand::GoAdventure,
            [self, chapterID = d->chapterID, label = d->labelID] {
                if (MyPageMode* home = self.get()) home->GoAdventure(chapterID, label);
                fade_controller::closeBlock();
                endOverlay();
            })
        .on(StoryCommand::GoStoryMap, [self, refuse, seriesID = d->seriesID, episodeID = d->episodeID] {
            MyPageMode* home = self.get();
            // 100 is the series startPrologue asked for; a map of another series is refused. If
            // the controller is gone, refuse only ends the overlay, as its own handle is empty
            // too.
            if (seriesID != 100 || !home) return refuse();
            home->GoStoryMap(
                [](eng::Object* controller) {
                    // The overlay stays until the map calls back, so the home page is already
                    // hidden when the view clears.
                    if (controller) controller->setActive(false);
                    endOverlay();
                },
                episodeID, false);
        });
    eng::log::info("command : ", d->command);
    // Catches every command whose action did not run, such as one the table does not know.
    if (table.run(d->command) != StoryCommandTable::Outcome::Ran) refuse();
}

// ---------------------------------------------------------------------------
// A chapter's start

void MyPageMode::GoAdventure(int chapterID, const std::string& label) {
    // entrySequence hid the story page, so it must be switched on before a chapter can show there.
    if (eng::Object* page = adventureGame.get()) page->setActive(true);
    // The user data is tested first because tutorialProgress gives 0 without it, which would pass
    // for a player still in the prologue.
    if (ServerResCache::UserData() && tutorialProgress() <= 1) {
        const bool firstPart = chapterID < kPrologueSecondPart;
        // A reference, so that setting it below changes ADVManager's own flag. Each part has its
        // own, and the skip question comes once for each; after that the chapter starts directly.
        bool& asked = firstPart ? ADVManager::tutorialSkipP1() : ADVManager::tutorialSkipP2();
        popUP_manager* dialogs = popUP_manager::GetInstance();
        if (!asked && dialogs) {
            asked = true;
            const eng::Handle<MyPageMode> self(this);
            auto skip = [firstPart](eng::Object*) {
                startOverlay();
                ADVManager* page = ADVManager::instance();
                const eng::Handle<GameInterpreter> interpreter = page ? page->interpreter : eng::Handle<GameInterpreter>();
                auto route = [interpreter](std::optional<std::string> errorlog) {
                    // The interpreter takes the server's answer, errors included. Without one
                    // nobody would go on from here, so the overlay is ended instead.
                    if (GameInterpreter* i = interpreter.get())
                        i->ServerAfterEndEvent(std::move(errorlog));
                    else
                        endOverlay();
                };
                ServerAPIManager* api = ServerAPIManager::GetInstance();
                if (firstPart)
                    api->SkipPrologueTutorialPart1(route);
                else
                    api->SkipPrologueTutorialPart2(route);
            };
            auto play = [self, chapterID, label](eng::Object*) {
                if (MyPageMode* home = self.get()) home->startChapter(chapterID, label);
            };
            dialogs->show_small_popUp(
                std::string(firstPart ? ADVDatabase::Vocab::PrologueSkip1 : ADVDatabase::Vocab::PrologueSkip2),
                popUP_setting::buttonType::onlyYesNo, skip, play);
            // The chapter must not start behind the question; from here only the play action calls
            // startChapter.
            return;
        }
    }
    startChapter(chapterID, label);
}

void MyPageMode::startChapter(int chapterID, const std::string& label) {
    startOverlay();
    AudioManager::PlaySE_FromResources("se_01");
    if (ADVManager* page = ADVManager::instance()) page->Show(chapterID, label);
}
