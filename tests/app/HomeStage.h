#pragma once

// A player past the prologue on the home page of a client started against
// the stand-in, with the steps that answer the home page's pop-ups.

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "home/MyPageMode.h"
#include "scenario/ImagePopManager.h"
#include "server/ServerResCache.h"
#include "shell/SceneChange.h"
#include "shell/popUP_manager.h"
#include "tools/standin/PlayerStore.h"
#include "tests/app/StartupFixture.h"
#include "tools/standin/Operation.h"

namespace home_test {

using namespace startup_test;
using Json = nlohmann::json;
using Kind = popUP_manager::popUpType;

inline constexpr const char* kNewPlayerScript = "scripts/demo/new-player.txt";

inline eng::Object* dialog(Kind kind) {
    popUP_manager* dialogs = popUP_manager::instance();
    eng::Handle<eng::Object>* field = dialogs ? dialogs->fieldOf(kind) : nullptr;
    eng::Object* o = field ? field->get() : nullptr;
    return o && o->activeInHierarchy() ? o : nullptr;
}

// The stand-in's answer to a story operation that names this next step.
inline Json nextStepAnswer(const char* command, int seriesID, int episodeID, int chapterID) {
    return standin::answer::success({{"StoryStartData",
                                      {{"command", command},
                                       {"seriesID", seriesID},
                                       {"episodeID", episodeID},
                                       {"chapterID", chapterID},
                                       {"labelID", ""},
                                       {"motedoRequest", 0},
                                       {"currentPenaltyScore", 0}}}});
}

// Presses the first of the named buttons that the object shows.
inline bool press(eng::Object& o, std::initializer_list<const char*> names) {
    for (const char* name : names)
        for (eng::Button* b : o.getComponentsInChildren<eng::Button>())
            if (b->object().name() == name && b->object().activeInHierarchy() && b->click()) return true;
    return false;
}


// A player past the prologue on the home page of a client started against the stand-in.
struct HomeStage {
    Servers servers;
    testing_support::TempDir data;
    Client c{servers, data.path()};

    // pastPrologue false leaves the new player at the prologue's start;
    // withRewards has the stand-in follow the sample's reward catalogue and
    // withStories its story tables; beforeStart changes what the stand-ins
    // serve before the client first asks them.
    explicit HomeStage(bool pastPrologue = true, bool withRewards = false, bool withStories = false,
                       const std::function<void(Servers&)>& beforeStart = {})
        : servers(withRewards ? std::optional<fs::path>(sourceRoot() / "content/sample") : std::nullopt,
                  withStories ? std::optional<fs::path>(Servers::sampleStories()) : std::nullopt) {
        if (beforeStart) beforeStart(servers);
        std::string error;
        EXPECT_EQ(c.runScript(sourceRoot() / kNewPlayerScript, error), app::ScriptRunner::Status::Finished) << error;
        // Past the prologue, and past the gift help that the first home page
        // after it starts (the flags as the login brought them).
        if (pastPrologue) {
            edit([](standin::Player& p) {
                p.userData["tutorialProgress"] = 2;
                p.flags.push_back(MyPageMode::kGiftHelpFlag);
            });
            ServerResCache::FlagData().push_back(MyPageMode::kGiftHelpFlag);
        }
    }
    long count(const char* operation) {
        const auto ops = Servers::operations(*servers.game);
        return std::count(ops.begin(), ops.end(), operation);
    }

    template <class F>
    void edit(F&& f) {
        const std::string uid = ServerResCache::UserData() ? ServerResCache::UserData()->UID : "";
        servers.game->withPlayers([&](standin::PlayerStore& store) {
            standin::Player* p = store.find(uid);
            ASSERT_TRUE(p);
            f(*p);
        });
    }
    // The home page of a player in episode `currentEpisode` of series 100 at
    // this progress, with the day's login bonuses taken.
    void progress(int currentEpisode, int currentChapter, std::vector<int> done) {
        storeProgress(currentEpisode, currentChapter, std::move(done));
        ASSERT_EQ(reloadAndEnter(), std::vector<std::string>{"menu"});
    }
    // The same progress kept by the stand-in only, for the client to fetch when it next asks.
    void storeProgress(int currentEpisode, int currentChapter, std::vector<int> done) {
        edit([&](standin::Player& p) {
            p.seriesRecords = Json::array({{{"seriesID", 100},
                                            {"currentEpisodeID", currentEpisode},
                                            {"currentChapterID", currentChapter},
                                            {"currentLabelID", ""},
                                            {"currentQuicklyFinishTime", standin::PlayerStore::kNever},
                                            {"currentMotedoPass", false},
                                            {"currentChapterDone", done},
                                            {"openEpisode", {0, 1}}}});
            p.userData["loginBonusTime"] = p.userData["freeTicketLastUpdateTime"];
            p.userData["adsLoginBonusTime"] = p.userData["freeTicketLastUpdateTime"];
        });
    }
    // "StoryFinish {"chapterID":10001002,"endEvent":2}": the story operations
    // and prologue skips that reached the stand-in, without the transport's keys.
    std::vector<std::string> storyRequests() const {
        std::vector<std::string> out;
        for (const auto& r : servers.game->requests()) {
            if (r.operation.rfind("Story", 0) != 0 && r.operation.rfind("Skip", 0) != 0) continue;
            Json params = r.params;
            for (const char* own : {"UID", "token"}) params.erase(own);
            out.push_back(r.operation + " " + params.dump());
        }
        return out;
    }
    void notices(Json list) {
        edit([&](standin::Player& p) { p.homeNotices = std::move(list); });
    }

    bool menuIn() {
        MyPageMode* home = MyPageMode::instance();
        eng::Object* block = home ? home->Block.get() : nullptr;
        return home && block && !block->activeSelf() && !home->entryRunning();
    }

    // Answers the home page's pop-up on screen, if any (the login bonus's
    // question with no, the rest closed), naming it in `shown`.
    bool answerPopUp(std::vector<std::string>& shown) {
        if (eng::Object* d = dialog(Kind::webView)) {
            shown.push_back("web page");
            EXPECT_TRUE(press(*d, {"Close", "OK"}));
        } else if (ImagePopManager* viewer = ImagePopManager::existing(); viewer && viewer->object().activeInHierarchy()) {
            shown.push_back("pictures " + std::to_string(viewer->data.size()));
            viewer->BtnClose();
        } else if (eng::Object* d = dialog(Kind::loginBonusDoubleASK_popUp)) {
            // The question stays while its claim runs: one answer per showing.
            if (!shown.empty() && shown.back() == "double bonus question") return false;
            shown.push_back("double bonus question");
            EXPECT_TRUE(press(*d, {"NO", "Close", "OK"}));
        } else if (eng::Object* d = dialog(Kind::loginBonusNowDay_popUp)) {
            shown.push_back("calendar");
            EXPECT_TRUE(press(*d, {"OK", "Close"}));
        } else if (eng::Object* d = dialog(Kind::loginBonus_ADSASK_popup)) {
            shown.push_back("ad bonus question");
            EXPECT_TRUE(press(*d, {"NO", "Close"}));
        } else {
            return false;
        }
        return true;
    }

    // Plays the entry to the menu's slide-in, answering every pop-up as it
    // comes and naming each in order.
    std::vector<std::string> enter() {
        std::vector<std::string> shown;
        for (int frame = 0; frame < 6000 && !menuIn(); ++frame) {
            c.frame();
            answerPopUp(shown);
        }
        if (menuIn()) shown.push_back("menu");
        return shown;
    }
    std::vector<std::string> reloadAndEnter() {
        SceneChange::LoadScene(MyPageMode::kSceneName);
        c.until([] { return MyPageMode::instance() && MyPageMode::instance()->entryRunning(); }, 600, "a new entry");
        return enter();
    }
};

}  // namespace home_test
