// The main road as a player takes it, against the stand-in on loopback and
// headless: from the first scene through the title to the home page and back
// again as a known player, with the run log a developer reads afterwards,
// runs that replay byte for byte, and the faults the road must survive.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "boot/DownLoad_manager.h"
#include "boot/pevoSDK_interface.h"
#include "engine/core/RunLog.h"
#include "engine/ui/Button.h"
#include "home/MyPageMode.h"
#include "engine/ui/Text.h"
#include "shell/loading_manager.h"
#include "scenario/GameMessage.h"
#include "home/episodePOPUP_manager.h"
#include "scenario/ADVManager.h"
#include "scenario/GameInterpreter.h"
#include "engine/render/Renderer.h"
#include "engine/core/Prefs.h"
#include "server/BuildSettings.h"
#include "server/DeEncode.h"
#include "server/ServerResCache.h"
#include "server/ServerUtil.h"
#include "tests/app/StartupFixture.h"
#include "tests/support/Screenshot.h"

using namespace startup_test;

namespace {

constexpr const char* kNewPlayerScript = "scripts/demo/new-player.txt";
constexpr const char* kKnownPlayerScript = "scripts/demo/known-player.txt";

std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The client of scripts/run: its run log in the data folder.
struct LoggedClient : Client {
    LoggedClient(Servers& servers, const fs::path& dataDir, uint64_t seed = 0x5eed)
        : Client(servers, dataDir, seed, [dataDir](eng::Engine& engine) {
              std::string reason;
              EXPECT_TRUE(engine.service<eng::RunLog>().openFile(dataDir / app::kRunLogFile, reason)) << reason;
          }) {}

    // What this run held that must never reach the log: its sessions with
    // the game server and the SDK, and the login token it sent.
    void collectSecrets(Servers& servers, std::set<std::string>& secrets) {
        for (int port : {servers.gamePort, servers.reviewPort}) {
            if (const auto session = ServerUtil::GetSession(servers.base(port))) {
                secrets.insert(session->ID);
                secrets.insert(session->Key);
            }
        }
        if (pevoSDK_interface* bridge = pevoSDK_interface::instance()) secrets.insert(bridge->session);
        for (const auto& r : servers.game->requests()) {
            if (r.params.is_object() && r.params.contains("loginToken") && r.params["loginToken"].is_string())
                secrets.insert(r.params["loginToken"].get<std::string>());
        }
    }
};

// The files the download checks: the packages and the data archives that the
// content server keeps a hash file for. Counted, so that a sample growing by a
// package does not break the road.
size_t sampleFileCount(const Servers& servers) {
    size_t n = 0;
    for (const char* folder : {"Bundle/Android", "Data"}) {
        for (const auto& entry : fs::directory_iterator(servers.site / folder))
            if (entry.path().extension() == ".hash") ++n;
    }
    return n;
}

std::set<std::string> buildSecrets() {
    return {build_settings::sid(),          build_settings::rest_id(),         build_settings::session_crypt_key(),
            build_settings::session_crypt_iv(), build_settings::data_crypt_key(), build_settings::data_crypt_iv(),
            build_settings::news_access_token()};
}

}  // namespace

TEST(Road, ANewPlayerReachesHomeAKnownPlayerFetchesNothingAndTheLogHoldsNoSecret) {
    Servers servers;
    testing_support::TempDir data;
    std::set<std::string> secrets = buildSecrets();
    std::string error;
    {
        LoggedClient c(servers, data.path());
        ASSERT_EQ(c.runScript(sourceRoot() / kNewPlayerScript, error), app::ScriptRunner::Status::Finished) << error;
        EXPECT_TRUE(c.inScene("MyPage"));
        c.collectSecrets(servers, secrets);
    }
    EXPECT_FALSE(servers.fetchedFiles().empty());
    servers.game->clearRequests();
    {
        LoggedClient c(servers, data.path());
        ASSERT_EQ(c.runScript(sourceRoot() / kKnownPlayerScript, error), app::ScriptRunner::Status::Finished) << error;
        EXPECT_TRUE(c.inScene("MyPage"));
        c.collectSecrets(servers, secrets);
    }
    EXPECT_THAT(servers.fetchedFiles(), testing::IsEmpty()) << "a known player fetches nothing";
    const auto operations = Servers::operations(*servers.game);
    ASSERT_GE(operations.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(operations.begin(), operations.begin() + 3),
                testing::ElementsAre("CreateSession", "GetClientInfo", "Login"));
    EXPECT_THAT(operations, testing::Not(testing::Contains("TutorialComplete"))) << "a known player is not named again";

    const std::string log = fileText(data.path() / app::kRunLogFile);
    const std::string checkedAll = "download  checked " + std::to_string(sampleFileCount(servers)) + " files: 0 to fetch";
    for (const std::string& line : {std::string("scene     Title"), std::string("scene     MyPage"),
                                    std::string("server    GetClientInfo: ok ("), std::string("server    Login: ok ("),
                                    std::string("dialog    TermsofService_popUp"), std::string("download  bg100: "), checkedAll})
        EXPECT_NE(log.find(line), std::string::npos) << "the log tells " << line;
    secrets.erase("");
    EXPECT_GE(secrets.size(), 10u) << "both runs' sessions, keys and login tokens";
    for (const std::string& secret : secrets) EXPECT_EQ(log.find(secret), std::string::npos) << "a secret in the log";
    EXPECT_FALSE(std::regex_search(log, std::regex(R"(://[^ \n]*[?#])"))) << "no address with its query:\n" << log;
}

TEST(Road, TwoRunsWithTheSameSeedSendTheSameBodiesAndEndOnTheSameScreen) {
    struct Run {
        std::vector<std::string> bodies;
        eng::Texture screen;
    };
    auto run = [](uint64_t seed) {
        Servers servers;
        testing_support::TempDir data;
        Run out;
        LoggedClient c(servers, data.path(), seed);
        std::string error;
        EXPECT_EQ(c.runScript(sourceRoot() / kNewPlayerScript, error), app::ScriptRunner::Status::Finished) << error;
        for (const auto& r : servers.game->requests()) out.bodies.push_back(r.operation + " " + r.body);
        // Drawing only the last frames keeps the run fast; the screen is settled by then.
        eng::Renderer& renderer = testing_support::openHeadless(*c.engine);
        for (int i = 0; i < 3; ++i) c.frame();
        out.screen = testing_support::readScreenshot(renderer, "road_replayed_" + std::to_string(seed));
        return out;
    };
    const Run first = run(77), second = run(77), other = run(78);
    ASSERT_FALSE(first.bodies.empty());
    EXPECT_EQ(first.bodies, second.bodies);
    EXPECT_NE(first.bodies, other.bodies) << "the seed is what makes them alike";
    EXPECT_EQ(first.screen.width, 720);
    EXPECT_EQ(first.screen.height, 1280);
    EXPECT_TRUE(first.screen.pixels == second.screen.pixels) << "the same last screen";
}

// The same road in two launches of the client executable, each on a fresh
// data folder against a fresh stand-in.
TEST(Road, TwoLaunchesWithTheSameSeedSendTheSameBodiesAndEndOnTheSameScreen) {
    struct Run {
        int status = -1;
        std::vector<std::string> bodies;
        std::string screen;
        std::string output;
    };
    auto launch = [](uint64_t seed) {
        Servers servers;
        testing_support::TempDir data;
        const fs::path picture = data.path() / "end.png";
        const fs::path output = data.path() / "output.txt";
        const std::string command = std::string("'") + MURKLE_EXECUTABLE + "' --headless --frames 40000 --seed " +
                                    std::to_string(seed) + " --script '" + (sourceRoot() / kNewPlayerScript).string() +
                                    "' --data '" + (data.path() / "client").string() + "' --gateway " +
                                    servers.base(servers.gamePort) + " --screenshot '" + picture.string() + "' > '" +
                                    output.string() + "' 2>&1";
        Run out;
        out.status = std::system(command.c_str());
        for (const auto& r : servers.game->requests()) out.bodies.push_back(r.operation + " " + r.body);
        out.screen = fileText(picture);
        out.output = fileText(output);
        return out;
    };
    const Run first = launch(77), second = launch(77), other = launch(78);
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    ASSERT_GT(first.bodies.size(), 5u);
    EXPECT_EQ(first.bodies, second.bodies);
    EXPECT_NE(first.bodies, other.bodies) << "the seed is what makes them alike";
    ASSERT_FALSE(first.screen.empty());
    EXPECT_TRUE(first.screen == second.screen) << "the same last screen";
}

namespace {

// Plays the road to the home page as a person would, whatever comes up on
// the way: skips the film, logs in as a guest, agrees to the terms, names the
// player, and answers every notice, failure dialog and prompt with its button.
bool playToHome(Client& c, const std::function<bool()>& stopHere = {}, int maxFrames = 20000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (c.inScene("MyPage") && c.shown("MyPageMode")) return true;
        if (stopHere && stopHere()) return false;
        if (c.shown("name_popUp") && c.shown("lastName") && c.find("lastName")->getComponent<eng::InputField>() &&
            c.find("lastName")->getComponent<eng::InputField>()->text().empty()) {
            c.type("lastName", "林");
            c.type("firstName", "小美");
            c.tap("Done");
            continue;
        }
        bool tapped = false;
        // A dialog's buttons first: it covers what is under it.
        for (const char* button : {"YES", "OK", "block_btn", "LoginGuest"}) {
            if (c.shown(button)) {
                tapped = c.tap(button);
                break;
            }
        }
        if (!tapped) c.frame();
    }
    return false;
}

bool logged(Client& c, const char* text) {
    for (const auto& line : c.engine->service<eng::RunLog>().lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Every stored package matches its hash file on the content server, and the
// preferences still read.
void expectNothingStoredIsDamaged(Servers& servers, const fs::path& data) {
    const fs::path stored = data / "bundle";
    size_t checked = 0;
    for (const auto& entry : fs::directory_iterator(stored)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        const std::string hash = fileText(servers.site / "Bundle" / "Android" / (name + ".hash"));
        if (hash.empty()) continue;
        const std::string bytes = fileText(entry.path());
        const std::string md5 = DeEncode::GetMd5Hash(std::span<const uint8_t>(
            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        EXPECT_NE(hash.find(md5), std::string::npos) << name << " is stored whole";
        ++checked;
    }
    EXPECT_GE(checked, 7u) << "the sample's packages";
    const std::string prefs = fileText(data / eng::Prefs::kFileName);
    EXPECT_FALSE(nlohmann::json::parse(prefs, nullptr, false).is_discarded()) << "the preferences read";
}

}  // namespace

TEST(Road, EveryFaultOnTheRoadIsSurvivedAndDamagesNothing) {
    struct Case {
        const char* name;
        // Armed once, after the first frame in which `when` holds.
        std::function<bool(Client&)> when;
        std::function<void(Servers&)> arm;
        // Checked after every frame once armed; undoes the fault when it holds.
        std::function<bool(Client&, Servers&)> over;
        std::function<void(Servers&)> undo;
        std::vector<std::string> logged;  // in this order
    };
    // The guest notice is up: the next call is the login.
    auto atLogin = [](Client& c) { return logged(c, "dialog    guestLogin_popUp"); };
    auto atStart = [](Client&) { return true; };
    auto atSizePrompt = [](Client& c) { return logged(c, "dialog    small_popUp_super: 即將下載檔案"); };
    auto atNameConfirm = [](Client& c) { return logged(c, "確定要這個名字嗎"); };
    auto never = [](Client&, Servers&) { return false; };
    auto dialogSays = [](const char* text) { return [text](Client& c, Servers&) { return logged(c, text); }; };
    const Case cases[] = {
        {"a reply stalls", atLogin, [](Servers& s) { s.game->holdReplies(1); }, never, {},
         {"Login: nothing arrived for 10 s; sent again", "Login: ok"}},
        {"the session is unknown once", atLogin, [](Servers& s) { s.game->answerUnknownSessionOnce(); }, never, {},
         {"Login: the session is no longer known (401)", "a new session on the normal gateway", "Login: ok"}},
        {"maintenance", atLogin, [](Servers& s) { s.game->setMaintenance("維護中"); },
         dialogSays("dialog    small_popUp_super: 維護中"), [](Servers& s) { s.game->setMaintenance(std::nullopt); },
         {"dialog    small_popUp_super: 維護中", "Login: maintenance", "scene     Title", "Login: ok"}},
        {"a download is cut off mid-file", atSizePrompt, [](Servers& s) { s.content().holdBodies(1); },
         [](Client&, Servers& s) { return s.content().heldBodies() == 1; },
         [](Servers& s) {
             // Stopping the server mid-body cuts the held file off after its first half.
             const int port = s.content().port();
             s.content().stop();
             EXPECT_TRUE(s.content().start(port));
         },
         {"dialog    small_popUp_super: 下載失敗", "scene     Title", "download  done: "}},
        {"the stand-in stops before the name is sent", atNameConfirm, [](Servers& s) { s.game->stop(); },
         dialogSays("dialog    small_popUp_super: 連線失敗"),
         [](Servers& s) { EXPECT_TRUE(s.game->start(s.gamePort)); },
         {"TutorialComplete: no connection", "dialog    small_popUp_super: 連線失敗", "TutorialComplete: ok",
          "download  done: {files} fetched"}},
        {"one corrupt package", atStart,
         [](Servers& s) { s.content().corruptFetches("Bundle/Android/bg100", 1); }, never, {},
         {"bg100: ", ", its MD5 differs", "bg100: ", "download  done: {files} fetched"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Servers servers;
        testing_support::TempDir data;
        LoggedClient c(servers, data.path());
        bool armed = false, undone = false;
        c.afterFrame = [&](bool) {
            if (!armed && k.when(c)) {
                k.arm(servers);
                armed = true;
            } else if (armed && !undone && k.over(c, servers)) {
                if (k.undo) k.undo(servers);
                undone = true;
            }
        };
        ASSERT_TRUE(playToHome(c)) << app::describeScreen(*c.engine);
        EXPECT_TRUE(armed);
        const std::string log = fileText(data.path() / app::kRunLogFile);
        size_t at = 0;
        const std::string files = std::to_string(sampleFileCount(servers));
        for (std::string line : k.logged) {
            if (const size_t n = line.find("{files}"); n != std::string::npos) line.replace(n, 7, files);
            at = log.find(line, at);
            ASSERT_NE(at, std::string::npos) << "the log tells, in order: " << line << "\n" << log;
        }
        c.afterFrame = {};
        expectNothingStoredIsDamaged(servers, data.path());
        const auto& user = ServerResCache::UserData();
        ASSERT_TRUE(user);
        const nlohmann::json stored = servers.game->withPlayers([&](standin::PlayerStore& p) {
            const standin::Player* player = p.find(user->UID);
            return player ? nlohmann::json{{"name", player->userData.value("lastName", "") +
                                                        player->userData.value("firstName", "")},
                                           {"tutorial", player->userData.value("tutorialProgress", -1)},
                                           {"players", p.size()}}
                          : nlohmann::json();
        });
        EXPECT_EQ(stored, (nlohmann::json{{"name", user->lastName + user->firstName},
                                          {"tutorial", user->tutorialProgress},
                                          {"players", 1}}))
            << "the stand-in keeps what the client shows";
    }
}

TEST(Road, AClientKilledMidDownloadResumesAndUsesNoDamagedFile) {
    Servers servers;
    testing_support::TempDir data;
    {
        LoggedClient c(servers, data.path());
        bool held = false;
        c.afterFrame = [&](bool) {
            if (!held && logged(c, "dialog    small_popUp_super: 即將下載檔案")) {
                servers.content().holdBodies(1);
                held = true;
            }
        };
        // Killed once every file but the held one is in.
        auto midway = [&] {
            const DownLoad_manager* d = DownLoad_manager::instance();
            return held && servers.content().heldBodies() == 1 && d && d->nowDownLoad_count + 1 >= d->needDownLoad_count &&
                   d->needDownLoad_count > 1;
        };
        ASSERT_FALSE(playToHome(c, midway));
        ASSERT_TRUE(midway());
        c.afterFrame = {};
    }
    servers.content().releaseBodies();
    const auto before = servers.fetchedFiles();
    ASSERT_EQ(before.size(), sampleFileCount(servers) + 1) << "the manifest and every file asked for";
    // What a kill in the middle of writing could leave: a stored package cut short.
    const fs::path damaged = data.path() / "bundle" / "bg100";
    ASSERT_TRUE(fs::exists(damaged));
    fs::resize_file(damaged, fs::file_size(damaged) / 2);

    LoggedClient c(servers, data.path());
    ASSERT_TRUE(playToHome(c)) << app::describeScreen(*c.engine);
    const auto after = servers.fetchedFiles();
    EXPECT_THAT(after, testing::Contains("/Bundle/Android/bg100")) << "the damaged package is fetched again";
    EXPECT_LT(after.size(), 5u) << "only what was missing or damaged is fetched again";
    expectNothingStoredIsDamaged(servers, data.path());
}

namespace {

bool pressable(Client& c, const std::string& name) {
    eng::Object* o = c.find(name);
    const eng::Button* b = o ? o->getComponent<eng::Button>() : nullptr;
    return b && b->interactable;
}

GameInterpreter* storyInterpreter() {
    ADVManager* page = ADVManager::existing();
    return page ? page->interpreter.get() : nullptr;
}

// What a person met on the story page.
struct StoryWitness {
    std::vector<std::string> messages;
    std::set<std::string> modes;
    std::vector<std::string> taps;

    void look() {
        GameInterpreter* in = storyInterpreter();
        if (!in || !in->isRunning) return;
        if (in->gameMode != GameInterpreter::kAdvMode) modes.insert(in->gameMode);
        const GameMessage* window = in->gameMessage.get();
        const eng::Text* text = window ? window->windowMsg.get() : nullptr;
        if (text && !text->text.empty() && !window->isBusy() && (messages.empty() || messages.back() != text->text))
            messages.push_back(text->text);
    }
};

// A person on the story's road: a dialog is answered with its yes or its OK
// and a help with its OK; a block waiting for a touch gets one on the screen;
// each of `steps` is tapped in turn once its window has come up whole (the
// frames it waits after it shows); "ending" is the first ending the rank
// offers. Stops when `done` holds.
bool playStory(Client& c, const std::vector<std::pair<std::string, int>>& steps, StoryWitness& seen,
               const std::function<bool()>& done, int maxFrames = 20000) {
    size_t next = 0;
    int shownFor = 0;
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        seen.look();
        bool answered = false;
        for (const char* b : {"YES", "OK", "btnOK"}) {
            if (c.shown(b)) {
                seen.taps.push_back(b);
                answered = c.tap(b);
                break;
            }
        }
        if (answered) continue;
        std::string name = next < steps.size() ? steps[next].first : "";
        if (name == "ending")
            for (const char* e : {"ending0", "ending1", "ending2", "ending3"})
                if (pressable(c, e)) {
                    name = e;
                    break;
                }
        if (!name.empty() && pressable(c, name) && ++shownFor > steps[next].second) {
            seen.taps.push_back(name);
            c.tap(name);
            ++next;
            shownFor = 0;
            continue;
        }
        GameInterpreter* in = storyInterpreter();
        if (in && in->isRunning && in->gameMode == GameInterpreter::kAdvMode && in->isWaitEnter &&
            in->absoluteWait <= 0 && c.shown("clickArea")) {
            c.tap("clickArea");
            continue;
        }
        c.frame();
    }
    return done();
}

// The story operations the stand-in ran, with their parameters.
std::vector<std::string> storyRequests(standin::StandinServer& game) {
    std::vector<std::string> out;
    for (const auto& r : game.requests()) {
        if (r.outcome != standin::ReceivedRequest::Outcome::Executed || r.operation.rfind("Story", 0) != 0) continue;
        nlohmann::json params = r.params;
        for (const char* own : {"UID", "token"}) params.erase(own);
        out.push_back(r.operation + " " + params.dump());
    }
    return out;
}

bool homeShown() {
    MyPageMode* home = MyPageMode::instance();
    return home && home->object().activeInHierarchy() && !home->entryRunning() && home->Block.get() &&
           !home->Block->activeSelf();
}

}  // namespace

// A new player skips the prologue and, with the first two chapters played
// and the charm-point gate before the third passed, taps from the home page's
// start button through the chapter list's play button into the third chapter.
void startThirdChapter(Servers& servers, Client& c) {
    std::string error;
    ASSERT_EQ(c.runScript(sourceRoot() / kNewPlayerScript, error), app::ScriptRunner::Status::Finished) << error;
    const std::string uid = ServerResCache::UserData()->UID;
    auto player = [&](const std::function<void(standin::Player&)>& f) {
        servers.game->withPlayers([&](standin::PlayerStore& store) {
            standin::Player* p = store.find(uid);
            ASSERT_TRUE(p);
            f(*p);
        });
    };
    // The day's login bonuses are taken (their question is not built yet, and
    // a bonus never taken reads as a day change after every chapter).
    player([](standin::Player& p) {
        p.userData["loginBonusTime"] = p.userData["freeTicketLastUpdateTime"];
        p.userData["adsLoginBonusTime"] = p.userData["freeTicketLastUpdateTime"];
    });
    // The gift help was followed before (the gift box that goes on with it is not built yet).
    player([](standin::Player& p) { p.flags.push_back(MyPageMode::kGiftHelpFlag); });
    ServerResCache::FlagData().push_back(MyPageMode::kGiftHelpFlag);
    ASSERT_TRUE(c.tap("YES")) << "the prologue is skipped";
    ASSERT_TRUE(c.until(homeShown, 3000, "the home page"));
    // The first two chapters are played (the second one's chat is not built
    // yet) and the charm-point gate before the third is passed.
    player([](standin::Player& p) {
        p.seriesRecords[0]["currentChapterDone"] = nlohmann::json::array({10000902, 10001001, 10001002});
        p.story["motedoPassed"] = nlohmann::json::array({10001003});
    });
    ASSERT_TRUE(c.tap("btnReload"));
    ASSERT_TRUE(c.until(homeShown, 3000, "the home page again"));
    servers.game->clearRequests();

    ASSERT_TRUE(c.tap("btnStart"));
    ASSERT_TRUE(c.until([&] { return c.shown(episodePOPUP_manager::kTemplate); }, 600, "the episode pop-up"));
    ASSERT_TRUE(c.tap("playBTN"));
}

TEST(Road, FromTheHomePageIntoTheSampleChapterAndBack) {
    Servers servers(std::nullopt, Servers::sampleStories());
    testing_support::TempDir data;
    LoggedClient c(servers, data.path());
    ASSERT_NO_FATAL_FAILURE(startThirdChapter(servers, c));
    StoryWitness seen;
    const std::vector<std::pair<std::string, int>> steps = {{"select_confirm", 45}, {"evidence_confirm", 45},
                                                            {"chara_btn1", 240},    {"chara_confirm", 30},
                                                            {"btnNext", 240},       {"ending", 120}};
    auto backHome = [&] {
        GameInterpreter* in = storyInterpreter();
        return !storyRequests(*servers.game).empty() && storyRequests(*servers.game).back().rfind("StoryFinish", 0) == 0 &&
               in && !in->isRunning && !ADVManager::existing()->object().activeInHierarchy() && homeShown();
    };
    ASSERT_TRUE(playStory(c, steps, seen, backHome)) << app::describeScreen(*c.engine);

    EXPECT_EQ(storyRequests(*servers.game),
              (std::vector<std::string>{
                  R"(StoryStartNext {"episodeID":1,"payTicket":false,"seriesID":100})",
                  R"(StoryStartNext {"episodeID":1,"payTicket":true,"seriesID":100})",
                  R"(StoryCheckPoint {"chapterID":10001003,"labelID":"question_lin","penaltyScore":0})",
                  R"(StoryCheckPoint {"chapterID":10001003,"labelID":"evidence_letter","penaltyScore":0})",
                  R"(StoryCheckPoint {"chapterID":10001003,"labelID":"","penaltyScore":20})",
                  R"(StoryFinish {"chapterID":10001003,"endEvent":2})",
                  R"(StoryResultSelect {"chapterID":10001004})",
                  R"(StoryFinish {"chapterID":10001004,"endEvent":1})",
              }))
        << "the ticket asked for, the question, the evidence, the culprit, the ending and its chapter";
    EXPECT_THAT(seen.modes, testing::ElementsAre("CharaSelect", "Evidence", "Select"));
    EXPECT_THAT(seen.messages, testing::Contains(testing::HasSubstr("三個人都在等我的答案")));
    EXPECT_THAT(seen.messages, testing::Contains(testing::HasSubstr("這封信的日期不對")));
    EXPECT_THAT(seen.taps, testing::Contains("ending3")) << "rank C offers the last ending only";

    // What the stand-in keeps is what the client shows.
    nlohmann::json stored;
    servers.game->withPlayers([&](standin::PlayerStore& store) {
        const standin::Player* p = store.find(ServerResCache::UserData()->UID);
        ASSERT_TRUE(p);
        stored = {p->seriesRecords[0]["currentChapterDone"], p->userData["freeTicket"]};
    });
    const SeriesRecord* series = ServerResCache::StorySeriesRecords()->GetSeriesRecord(100);
    ASSERT_TRUE(series);
    EXPECT_EQ(stored[0], nlohmann::json(series->currentChapterDone));
    EXPECT_THAT(series->currentChapterDone, testing::IsSupersetOf({10001003, 10001004}));
    EXPECT_EQ(stored[1], ServerResCache::UserData()->freeTicket) << "one ticket spent";
    const EpisodeRecord* episode = ServerResCache::StoryEpisodeRecords()->GetEpisodeRecord(100, 1);
    ASSERT_TRUE(episode);
    EXPECT_TRUE(episode->cleared);
    EXPECT_EQ(ServerResCache::StoryResultData()->gainRank, "C");
    loading_manager* loading = loading_manager::instance();
    EXPECT_FALSE(loading && loading->isLoading);

    eng::Renderer& renderer = testing_support::openHeadless(*c.engine);
    c.frame();
    testing_support::readScreenshot(renderer, "road_back_home");
}

TEST(Road, TheStoryDemoScriptPlaysTheThirdChapterFromTheHomePage) {
    Servers servers(download_test::sourceRoot() / "content" / "sample", Servers::sampleStories());
    testing_support::TempDir data;
    LoggedClient c(servers, data.path());
    std::string error;
    ASSERT_EQ(c.runScript(sourceRoot() / "scripts/demo/story-road.txt", error), app::ScriptRunner::Status::Finished) << error;
    EXPECT_TRUE(c.inScene("MyPage"));
    EXPECT_TRUE(MyPageMode::instance() && MyPageMode::instance()->object().activeInHierarchy());
    EXPECT_THAT(storyRequests(*servers.game),
                testing::IsSupersetOf({R"(StoryCheckPoint {"chapterID":10001003,"labelID":"question_lin","penaltyScore":0})",
                                       R"(StoryCheckPoint {"chapterID":10001003,"labelID":"","penaltyScore":20})",
                                       R"(StoryFinish {"chapterID":10001003,"endEvent":2})"}))
        << "the chapter's decisions and its end reached the stand-in";
}

TEST(Road, TheStandInStoppedMidChapterAsksToTryAgainAndTheChapterGoesOn) {
    Servers servers(std::nullopt, Servers::sampleStories());
    testing_support::TempDir data;
    LoggedClient c(servers, data.path());
    ASSERT_NO_FATAL_FAILURE(startThirdChapter(servers, c));
    StoryWitness seen;
    // Stopped while the choice window waits, so that its check point finds no server.
    const std::vector<std::pair<std::string, int>> upToTheChoice = {};
    ASSERT_TRUE(playStory(c, upToTheChoice, seen, [&] { return c.shown("select_confirm"); }));
    servers.game->stop();
    bool restarted = false;
    c.afterFrame = [&](bool) {
        if (!restarted && logged(c, "dialog    small_popUp_super: 連線失敗")) {
            EXPECT_TRUE(servers.game->start(servers.gamePort));
            restarted = true;
        }
    };
    const std::vector<std::pair<std::string, int>> steps = {{"select_confirm", 45}, {"evidence_confirm", 45},
                                                            {"chara_btn1", 240},    {"chara_confirm", 30}};
    ASSERT_TRUE(playStory(c, steps, seen, [&] {
        const auto requests = storyRequests(*servers.game);
        return !requests.empty() && requests.back().rfind("StoryFinish", 0) == 0;
    })) << app::describeScreen(*c.engine);
    c.afterFrame = {};
    EXPECT_TRUE(restarted);
    ASSERT_TRUE(c.until([&] { return logged(c, "StoryFinish: ok"); }, 600, "the end's reply"));
    const std::string log = fileText(data.path() / app::kRunLogFile);
    size_t at = 0;
    for (const char* line : {"StoryCheckPoint: no connection", "dialog    small_popUp_super: 連線失敗", "StoryCheckPoint: ok",
                             "StoryFinish: ok"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << "the log tells, in order: " << line;
    }
    // The stand-in kept each decision once, as the client made them.
    nlohmann::json checkPoints;
    servers.game->withPlayers([&](standin::PlayerStore& store) {
        const standin::Player* p = store.find(ServerResCache::UserData()->UID);
        ASSERT_TRUE(p);
        checkPoints = p->story["checkPoints"];
    });
    std::vector<std::string> labels;
    for (const auto& point : checkPoints) labels.push_back(point.value("labelID", "?"));
    EXPECT_EQ(labels, (std::vector<std::string>{"question_lin", "evidence_letter", ""}));
}
