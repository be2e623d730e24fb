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
#include "engine/ui/EventSystem.h"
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
constexpr const char* kStoryScript = "scripts/demo/story-road.txt";

// The stand-in of scripts/run follows the sample's rewards (the day's login
// bonus among them) besides its story tables.
fs::path sampleRewards() { return download_test::sourceRoot() / "content" / "sample"; }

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

// The whole story road in two launches of the client executable, each on a
// fresh data folder against a fresh stand-in.
TEST(Road, TwoLaunchesWithTheSameSeedSendTheSameBodiesAndEndOnTheSameScreen) {
    struct Run {
        int status = -1;
        std::vector<std::string> bodies;
        std::string screen;
        std::string output;
    };
    auto launch = [](uint64_t seed, const char* script) {
        Servers servers(sampleRewards(), Servers::sampleStories());
        testing_support::TempDir data;
        const fs::path picture = data.path() / "end.png";
        const fs::path output = data.path() / "output.txt";
        const std::string command = std::string("'") + MURKLE_EXECUTABLE + "' --headless --frames 60000 --seed " +
                                    std::to_string(seed) + " --script '" + (sourceRoot() / script).string() +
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
    const Run first = launch(77, kStoryScript), second = launch(77, kStoryScript);
    // The new player's road is where the story road begins: another seed on it is enough.
    const Run other = launch(78, kNewPlayerScript);
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    ASSERT_EQ(other.status, 0) << other.output;
    ASSERT_GT(first.bodies.size(), other.bodies.size());
    // Requests sent in one frame reach the stand-in in either order.
    auto sorted = [](std::vector<std::string> bodies) {
        std::sort(bodies.begin(), bodies.end());
        return bodies;
    };
    EXPECT_EQ(sorted(first.bodies), sorted(second.bodies));
    EXPECT_NE(sorted({first.bodies.begin(), first.bodies.begin() + long(other.bodies.size())}), sorted(other.bodies))
        << "the seed is what makes them alike";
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

size_t timesLogged(Client& c, const char* text) {
    size_t n = 0;
    for (const auto& line : c.engine->service<eng::RunLog>().lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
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

// The object, or the nearest one above it, takes taps.
bool pressable(eng::Object* o) {
    for (; o; o = o->parent())
        if (const eng::Button* b = o->getComponent<eng::Button>()) return b->interactable && b->enabled();
    return false;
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

// One tap of a person on the road: the `nth` shown object named `name`, once
// it takes taps and has stood still for `settle` frames (its window come up
// whole, its text typed). "ending" is the first ending the rank offers.
struct Tap {
    std::string name;
    int settle = 30;
    int nth = 1;
};

// A person on the road: taps each of `taps` in turn; between them a story
// message waiting for a touch gets one on the screen, and so does a line of
// the room search. Stops when `done` holds.
bool walk(Client& c, const std::vector<Tap>& taps, StoryWitness& seen, const std::function<bool()>& done,
          int maxFrames = 30000) {
    constexpr int kTalkSettle = 20;
    size_t next = 0;
    int shownFor = 0, talkShownFor = 0;
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        seen.look();
        if (next < taps.size()) {
            std::string name = taps[next].name;
            if (name == "ending")
                for (const char* e : {"ending0", "ending1", "ending2", "ending3"})
                    if (pressable(c.find(e))) {
                        name = e;
                        break;
                    }
            eng::Object* target = c.find(name, taps[next].nth);
            if (!pressable(target)) {
                shownFor = 0;
            } else if (++shownFor > taps[next].settle) {
                seen.taps.push_back(name);
                eng::scriptedTap(*c.engine, *target);
                c.frame();
                c.frame();
                ++next;
                shownFor = 0;
                continue;
            }
        }
        GameInterpreter* in = storyInterpreter();
        if (in && in->isRunning && in->gameMode == GameInterpreter::kAdvMode && in->isWaitEnter &&
            in->absoluteWait <= 0 && c.shown("clickArea")) {
            c.tap("clickArea");
            continue;
        }
        eng::Object* talk = in && in->isRunning && in->gameMode == "SearchRoom" ? c.find("touchArea") : nullptr;
        talkShownFor = talk ? talkShownFor + 1 : 0;
        if (talk && talkShownFor > kTalkSettle) {
            eng::scriptedTap(*c.engine, *talk);
            c.frame();
            c.frame();
            talkShownFor = 0;
            continue;
        }
        c.frame();
    }
    return done();
}

bool homeShown() {
    MyPageMode* home = MyPageMode::instance();
    return home && home->object().activeInHierarchy() && !home->entryRunning() && home->Block.get() &&
           !home->Block->activeSelf();
}

bool storyOver() {
    GameInterpreter* in = storyInterpreter();
    return in && !in->isRunning && !ADVManager::existing()->object().activeInHierarchy() && homeShown();
}

// The first home page of a new player: the prologue skipped through its
// question, the day's login bonus taken single and its calendar closed, the
// ad bonus declined, the two helps read and the gift box tapped where the
// help points; then the start button, the episode's play button and the
// ticket for chapter 1.
const std::vector<Tap> kHomeToChapterOne = {
    {"YES", 10},       {"NO", 20},      {"OK", 20},      {"NO", 20},     {"btnOK", 30},
    {"btnOK", 30},     {"btnGift", 30}, {"btnStart", 30}, {"playBTN", 40}, {"YES", 10},
};
// Chapter 1's room search: the banner, the receipt and its picture, the seats,
// the bag and the key under it; the chapter's end asks for a ticket for the
// next chapter, which is declined, so the end leads home (whose ad bonus is
// declined again).
const std::vector<Tap> kChapterOne = {
    {"startUI", 30}, {"cafe_receipt", 30}, {"showImgUI", 60}, {"arrowRight", 30},
    {"cafe_bag", 30}, {"cafe_key", 60},     {"NO", 20},        {"NO", 20},
};
// Chapter 2 from the home page: the first partner's chat (the photo, the
// monologue, its capture, back, the reply sent), then the second partner,
// whose sticker hands over to the timeline: the photo's capture, the post's
// comment, the poster's profile through the friend list; then the in-story
// choice.
const std::vector<Tap> kChapterTwo = {
    {"btnStart", 30},         {"playBTN", 40},      {"YES", 10},         {"charaPrefab", 40},
    {"photoThum", 60},        {"OSScreen", 30},     {"talktime_photo_shot", 30}, {"talktime_back", 90},
    {"talktime_send", 400},   {"charaPrefab", 420, 2}, {"photoImg", 240},  {"ff_photo_shot", 30},
    {"ff_back", 150},         {"commentCount", 60}, {"ff_shot", 60},     {"ff_home", 150},
    {"ff_friend", 60},        {"prefabCharalink", 60}, {"profileBtn", 60}, {"ff_shot", 60},
};
// The in-story choice of chapter 2 (the second answer jumps to its label);
// the chapter's end goes on to the charm-point gate before chapter 3 (its
// help read, its challenge taken) and chapter 3's ticket is taken; chapter 3's
// choice window, evidence and culprit selection, the result window with its
// first helps, its next button, the first ending the rank offers and its
// confirmation; the ending chapter plays and its end leads home.
const std::vector<Tap> kChoiceToTheEnd = {
    {"choice1", 30},      {"btnOK", 30},        {"GoChallenge", 30},    {"YES", 10},
    {"select_confirm", 45}, {"evidence_confirm", 45},
    {"chara_btn1", 240},  {"chara_confirm", 30}, {"btnOK", 60},          {"btnOK", 30},
    {"btnNext", 240},
    {"ending", 120},      {"YES", 20},
};

std::string joinedNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

template <class... Lists>
std::vector<Tap> joined(const Lists&... lists) {
    std::vector<Tap> out;
    (out.insert(out.end(), lists.begin(), lists.end()), ...);
    return out;
}

// A new player from the first scene to the home page.
void newPlayerAtHome(Servers& servers, Client& c) {
    std::string error;
    ASSERT_EQ(c.runScript(sourceRoot() / kNewPlayerScript, error), app::ScriptRunner::Status::Finished) << error;
    servers.game->clearRequests();
}

const standin::Player* storedPlayer(standin::PlayerStore& store) { return store.find(ServerResCache::UserData()->UID); }

}  // namespace

TEST(Road, ANewPlayerPlaysTheFirstEpisodeFromTheHomePageToItsEnding) {
    Servers servers(sampleRewards(), Servers::sampleStories());
    testing_support::TempDir data;
    LoggedClient c(servers, data.path());
    ASSERT_NO_FATAL_FAILURE(newPlayerAtHome(servers, c));
    StoryWitness seen;
    auto finished = [&](int chapter) {
        return [&, chapter] {
            const auto requests = storyOperations(*servers.game);
            return !requests.empty() &&
                   requests.back().rfind("StoryFinish {\"chapterID\":" + std::to_string(chapter), 0) == 0 && storyOver();
        };
    };
    // Chapter 1 and its end: home again, with no day-change dialog on the way.
    ASSERT_TRUE(walk(c, joined(kHomeToChapterOne, kChapterOne), seen, [&] {
        return logged(c, "dialog    loginBonus_ADSASK_popup") && homeShown() &&
               std::count(seen.taps.begin(), seen.taps.end(), "NO") == 4;
    })) << app::describeScreen(*c.engine) << "\ntapped: " << joinedNames(seen.taps);
    EXPECT_FALSE(logged(c, "因為日期變化")) << "the day's bonus was taken, so the chapter's end is no day change";
    EXPECT_TRUE(seen.modes.count("SearchRoom"));
    ASSERT_TRUE(walk(c, joined(kChapterTwo, kChoiceToTheEnd), seen, finished(10001004)))
        << app::describeScreen(*c.engine) << "\ntapped: " << joinedNames(seen.taps);

    EXPECT_EQ(storyOperations(*servers.game),
              (std::vector<std::string>{
                  R"(StoryStartNext {"episodeID":1,"payTicket":false,"seriesID":100})",
                  R"(StoryStartNext {"episodeID":1,"payTicket":true,"seriesID":100})",
                  R"(StoryFinish {"chapterID":10001001,"endEvent":1})",
                  R"(StoryStartNext {"episodeID":1,"payTicket":false,"seriesID":100})",
                  R"(StoryStartNext {"episodeID":1,"payTicket":false,"seriesID":100})",
                  R"(StoryStartNext {"episodeID":1,"payTicket":true,"seriesID":100})",
                  R"(StoryCheckPoint {"chapterID":10001002,"labelID":"choice_zhou","penaltyScore":10})",
                  R"(StoryFinish {"chapterID":10001002,"endEvent":2})",
                  R"(StoryStartNext {"episodeID":1,"payTicket":false,"seriesID":100})",
                  R"(StoryCompleteMotedoMission {"chapterID":10001003})",
                  R"(StoryStartNext {"episodeID":1,"payTicket":false,"seriesID":100})",
                  R"(StoryStartNext {"episodeID":1,"payTicket":true,"seriesID":100})",
                  R"(StoryCheckPoint {"chapterID":10001003,"labelID":"question_lin","penaltyScore":0})",
                  R"(StoryCheckPoint {"chapterID":10001003,"labelID":"evidence_letter","penaltyScore":0})",
                  R"(StoryCheckPoint {"chapterID":10001003,"labelID":"","penaltyScore":20})",
                  R"(StoryFinish {"chapterID":10001003,"endEvent":2})",
                  R"(StoryResultSelect {"chapterID":10001004})",
                  R"(StoryFinish {"chapterID":10001004,"endEvent":1})",
              }))
        << "chapter 1 with its ticket, its end and the next chapter's ticket declined; chapter 2 from the home page, "
           "its choice and end; the gate's challenge; chapter 3's ticket, question, evidence, culprit and end; the ending "
           "and its chapter";
    EXPECT_THAT(seen.modes, testing::IsSupersetOf({"SearchRoom", "TalkTime", "FindFriend", "CharaSelect", "Evidence", "Select"}));
    EXPECT_THAT(seen.messages, testing::Contains(testing::HasSubstr("好久不見")));
    EXPECT_THAT(seen.messages, testing::Contains(testing::HasSubstr("我不會讓妳後悔的"))) << "the second answer's branch";
    EXPECT_THAT(seen.messages, testing::Contains(testing::HasSubstr("三個人都在等我的答案")));
    EXPECT_THAT(seen.messages, testing::Contains(testing::HasSubstr("這封信的日期不對")));

    // What the stand-in keeps is what the client shows.
    nlohmann::json stored;
    servers.game->withPlayers([&](standin::PlayerStore& store) {
        const standin::Player* p = storedPlayer(store);
        ASSERT_TRUE(p);
        stored = {p->seriesRecords[0]["currentChapterDone"], p->userData["freeTicket"], p->flags};
    });
    const SeriesRecord* series = ServerResCache::StorySeriesRecords()->GetSeriesRecord(100);
    ASSERT_TRUE(series);
    EXPECT_EQ(stored[0], nlohmann::json(series->currentChapterDone));
    EXPECT_THAT(series->currentChapterDone, testing::IsSupersetOf({10001001, 10001002, 10001003, 10001004}));
    EXPECT_EQ(stored[1], ServerResCache::UserData()->freeTicket) << "a ticket spent per chapter";
    EXPECT_THAT(stored[2], testing::Contains(MyPageMode::kGiftHelpFlag)) << "the gift help is not shown again";
    const EpisodeRecord* episode = ServerResCache::StoryEpisodeRecords()->GetEpisodeRecord(100, 1);
    ASSERT_TRUE(episode);
    EXPECT_TRUE(episode->cleared);
    EXPECT_EQ(ServerResCache::StoryResultData()->gainRank, "C");
    EXPECT_THAT(seen.taps, testing::Contains("ending3")) << "rank C offers the last ending only";
    loading_manager* loading = loading_manager::instance();
    EXPECT_FALSE(loading && loading->isLoading);

    eng::Renderer& renderer = testing_support::openHeadless(*c.engine);
    c.frame();
    testing_support::readScreenshot(renderer, "road_back_home");
}

TEST(Road, TheStoryDemoScriptPlaysTheFirstEpisodeFromTheHomePage) {
    Servers servers(sampleRewards(), Servers::sampleStories());
    testing_support::TempDir data;
    LoggedClient c(servers, data.path());
    std::string error;
    ASSERT_EQ(c.runScript(sourceRoot() / kStoryScript, error), app::ScriptRunner::Status::Finished)
        << error << "\n" << joinedNames(storyOperations(*servers.game));
    EXPECT_TRUE(c.inScene("MyPage"));
    EXPECT_TRUE(MyPageMode::instance() && MyPageMode::instance()->object().activeInHierarchy());
    EXPECT_THAT(storyOperations(*servers.game),
                testing::IsSupersetOf({R"(StoryFinish {"chapterID":10001001,"endEvent":1})",
                                       R"(StoryCheckPoint {"chapterID":10001002,"labelID":"choice_zhou","penaltyScore":10})",
                                       R"(StoryCompleteMotedoMission {"chapterID":10001003})",
                                       R"(StoryCheckPoint {"chapterID":10001003,"labelID":"","penaltyScore":20})",
                                       R"(StoryFinish {"chapterID":10001004,"endEvent":1})"}))
        << "the chapters' decisions and their ends reached the stand-in";
}

TEST(Road, TheStandInStoppedMidChapterAsksToTryAgainAndTheChapterGoesOn) {
    Servers servers(sampleRewards(), Servers::sampleStories());
    testing_support::TempDir data;
    LoggedClient c(servers, data.path());
    ASSERT_NO_FATAL_FAILURE(newPlayerAtHome(servers, c));
    StoryWitness seen;
    // Stopped while chapter 2's choice waits, so that its check point finds no server.
    ASSERT_TRUE(walk(c, joined(kHomeToChapterOne, kChapterOne, kChapterTwo), seen,
                     [&] { return pressable(c.find("choice1")); }))
        << app::describeScreen(*c.engine);
    servers.game->stop();
    bool restarted = false;
    c.afterFrame = [&](bool) {
        if (!restarted && logged(c, "dialog    small_popUp_super: 連線失敗")) {
            EXPECT_TRUE(servers.game->start(servers.gamePort));
            restarted = true;
        }
    };
    const size_t finishesBefore = timesLogged(c, "StoryFinish: ok");
    ASSERT_TRUE(walk(c, {{"choice1", 30}, {"OK", 20}}, seen,
                     [&] { return timesLogged(c, "StoryFinish: ok") > finishesBefore; }))
        << app::describeScreen(*c.engine);
    c.afterFrame = {};
    EXPECT_TRUE(restarted);
    const std::string log = fileText(data.path() / app::kRunLogFile);
    size_t at = 0;
    for (const char* line : {"StoryCheckPoint: no connection", "dialog    small_popUp_super: 連線失敗", "StoryCheckPoint: ok",
                             "StoryFinish: ok"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << "the log tells, in order: " << line;
    }
    EXPECT_THAT(seen.messages, testing::Contains(testing::HasSubstr("我不會讓妳後悔的"))) << "the chapter went on";
    // The stand-in kept the decision once, as the client made it.
    nlohmann::json checkPoints;
    servers.game->withPlayers([&](standin::PlayerStore& store) {
        const standin::Player* p = storedPlayer(store);
        ASSERT_TRUE(p);
        checkPoints = p->story["checkPoints"];
    });
    std::vector<std::string> labels;
    for (const auto& point : checkPoints) labels.push_back(point.value("labelID", "?"));
    EXPECT_EQ(labels, (std::vector<std::string>{"choice_zhou"}));
}
