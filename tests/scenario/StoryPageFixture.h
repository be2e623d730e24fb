#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "boot/templates/VideoTemplates.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/device/Devices.h"
#include "engine/device/FakeVibration.h"
#include "engine/device/FakeVideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenario/ADVChoiceManager.h"
#include "scenario/ADVManager.h"
#include "scenario/GameEvent.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessage.h"
#include "scenario/GameMsgLog.h"
#include "scenario/GameScreen.h"
#include "scenario/Particles.h"
#include "scenario/ScenarioHooks.h"
#include "scenario/StoryProgressHooks.h"
#include "scenario/footer_Game_controller.h"
#include "scenario/modes/ChatMode.h"
#include "scenario/modes/CulpritSelectionMode.h"
#include "scenario/modes/DeductionChoiceWindow.h"
#include "scenario/modes/EpisodeResultHost.h"
#include "scenario/modes/EvidenceBoxMode.h"
#include "scenario/modes/InvestigationSplash.h"
#include "scenario/modes/RoomSearchMode.h"
#include "scenario/modes/TimelineMode.h"
#include "scenario/roles/CharmPointGate.h"
#include "scenario/roles/StoryMapEntry.h"
#include "scenario/roles/StoryTicketWindow.h"
#include "scenario/templates/AdventureTemplates.h"
#include "server/ServerResCache.h"
#include "server/fake_player.h"
#include "shell/AudioManager.h"
#include "shell/FileManager.h"
#include "shell/PageManager.h"
#include "shell/popUP_manager.h"
#include "shell/popUP_setting.h"
#include "shell/roles/CardCollectionPage.h"
#include "shell/roles/LoveStoryPage.h"
#include "shell/templates/DialogTemplates.h"
#include "shell/templates/LoadingTemplates.h"
#include "shell/templates/PageTemplates.h"
#include "tests/scenario/ScenarioFixture.h"
#include "tests/shell/FileManagerFixture.h"
#include "tests/support/Harness.h"
#include "tests/support/ScriptedRoles.h"

namespace story_test {

using Json = nlohmann::json;
using eng::Object;

// What the investigation modes were asked to do, in order, by all the fake modes.
struct ModeCalls {
    std::vector<std::string> calls;
    // Matches whole strings, so a call recorded with arguments has to be spelled out in full.
    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
};

// Fake modes: they record their calls and show their object while open.
// A test plays the player's part by calling the interpreter's hand-backs.
template <class Base>
struct Recording : Base {
    // Null until the stage's buildModes hook sets it; until then note() does nothing, so a fake
    // can exist outside a stage.
    ModeCalls* calls = nullptr;
    void note(const std::string& what) {
        if (calls) calls->calls.push_back(what);
    }
};

struct FakeSelect final : Recording<DeductionChoiceWindow> {
    ENG_COMPONENT(FakeSelect)
    void Setup(std::shared_ptr<DataModeSelect> data, std::string name) override {
        // The title is read from data, so a test must not pass null here. Name and title are both
        // recorded, which shows whether the right file was parsed.
        note("Select.Setup " + name + " " + data->title);
        object().setActive(true);
    }
    void SetupStand(std::shared_ptr<DataModeSelect> data) override { note("Select.SetupStand " + data->title); }
    // Counted rather than noted, so repeated updates don't bury the ordered calls.
    void CustomUpdate() override { ++updates; }
    // Closing leaves no entry in the call list; a test sees it by the object becoming inactive.
    void Dispose() override { object().setActive(false); }
    int updates = 0;
};

struct FakeCharaSelect final : Recording<CulpritSelectionMode> {
    ENG_COMPONENT(FakeCharaSelect)
    void Setup(std::shared_ptr<DataModeCharaSelect>, std::string dataName) override {
        note("CharaSelect.Setup " + dataName);
        object().setActive(true);
    }
    void Dispose() override { object().setActive(false); }
};

struct FakeEvidence final : Recording<EvidenceBoxMode> {
    ENG_COMPONENT(FakeEvidence)
    void Setup(std::shared_ptr<DataModeEvidence> data, std::string name, ModeView view) override {
        // For name evi01 in play view, with the sample file's title, this records "Evidence.Setup
        // evi01 play 證物". The spaces around the view word are part of the literals, as the title
        // follows it.
        note(std::string("Evidence.Setup ") + name + (view == ModeView::Play ? " play " : " review ") + data->title);
        object().setActive(true);
    }
    void CustomUpdate() override { ++updates; }
    void ExitMode() override { object().setActive(false); }
    int updates = 0;
};

struct FakeChat final : Recording<ChatMode> {
    ENG_COMPONENT(FakeChat)
    void Setup(std::shared_ptr<DataModeTalkTime>, std::string dataName, ModeView view) override {
        // Gives "TalkTime.Setup chat01 play" or "TalkTime.Setup chat01 review"; with no title
        // after it, the view word has no trailing space.
        note(std::string("TalkTime.Setup ") + dataName + (view == ModeView::Play ? " play" : " review"));
        object().setActive(true);
    }
    void CustomUpdate() override { ++updates; }
    int updates = 0;
};

struct FakeTimeline final : Recording<TimelineMode> {
    ENG_COMPONENT(FakeTimeline)
    void Setup(std::shared_ptr<DataModeFindFriend>, std::string dataName, ModeView view) override {
        note(std::string("FindFriend.Setup ") + dataName + (view == ModeView::Play ? " play" : " review"));
        object().setActive(true);
    }
    void CustomUpdate() override { ++updates; }
    int updates = 0;
};

struct FakeRoom final : Recording<RoomSearchMode> {
    ENG_COMPONENT(FakeRoom)
    void Setup(std::shared_ptr<DataModeSearchRoom> data) override { note("SearchRoom.Setup " + data->roomName); }
    void CustomUpdate() override { ++updates; }
    void EndMsg() override {}
    int updates = 0;
};

struct FakeSplash final : Recording<InvestigationSplash> {
    ENG_COMPONENT(FakeSplash)
    eng::Handle<GameInterpreter> interpreter;
    void Open(std::string name) override {
        note("Splash.Open " + name);
        object().setActive(true);
    }
    // Hides the splash first and then hands control back to the interpreter. The handle gives null
    // once the interpreter is gone, in which case only the hiding happens.
    void Close() override {
        object().setActive(false);
        if (GameInterpreter* i = interpreter.get()) i->CloseMurkleStart();
    }
};

// What a chapter's next step opens, recorded in the neighbours' call list in
// order with the home page's calls: "ticket.Appear 0", "gate.show
// popUP_Canvas_root 1", "storyMap.GoStoryMap 1 fade", "love.Show fade",
// "zukan.Show", "result.SetupResult". Each ends the loading overlay where
// the real one would.
struct ScriptedTicketWindow final : StoryTicketWindow {
    std::shared_ptr<testing_support::CallLog> log;
    // The last window's callbacks, for the test to press OK or cancel.
    std::function<void()> ok, cancel;
    void Appear(int mode, std::function<void()> okCallback, std::function<void()> cancelCallback) override {
        // Shows which callbacks were given: mode 0 with just an OK callback records "ticket.Appear
        // 0 ok". It has to be built before the moves below, which take the callbacks away.
        log->calls.push_back("ticket.Appear " + std::to_string(mode) + (okCallback ? " ok" : "") +
                             (cancelCallback ? " cancel" : ""));
        ok = std::move(okCallback);
        cancel = std::move(cancelCallback);
    }
};

struct ScriptedGate final : CharmPointGate {
    std::shared_ptr<testing_support::CallLog> log;
    void showMotedo_start(eng::Object* ui_parent, bool playAnimation) override {
        log->calls.push_back("gate.show " + (ui_parent ? ui_parent->name() : std::string("none")) +
                             (playAnimation ? " 1" : " 0"));
    }
};

struct ScriptedStoryMap final : StoryMapEntry {
    std::shared_ptr<testing_support::CallLog> log;
    // Ends the loading overlay and then runs afterGo within the same call, so what follows the
    // trip to the map has happened when this returns. A preset of 1 with noFadeIn set records
    // "storyMap.GoStoryMap 1", without the word fade.
    void GoStoryMap(std::function<void()> afterGo, int presetPOS, bool noFadeIn) override {
        log->calls.push_back("storyMap.GoStoryMap " + std::to_string(presetPOS) + (noFadeIn ? "" : " fade"));
        testing_support::endOverlay();
        if (afterGo) afterGo();
    }
};

struct FakeLovePage final : LoveStoryPage {
    ENG_COMPONENT(FakeLovePage)
    std::shared_ptr<testing_support::CallLog> log;
    // The callback is dropped, so nothing that waits for the love page to finish showing will run.
    void Show(bool noFadeIn, std::function<void()>) override {
        log->calls.push_back(std::string("love.Show") + (noFadeIn ? "" : " fade"));
        testing_support::endOverlay();
    }
};

struct FakeZukan final : CardCollectionPage {
    ENG_COMPONENT(FakeZukan)
    std::shared_ptr<testing_support::CallLog> log;
    void Show() override {
        log->calls.push_back("zukan.Show");
        testing_support::endOverlay();
    }
};

// The episode result host: it records its opening, and a test may give it
// the ending choice's part (onSetup).
struct FakeResultHost final : EpisodeResultHost {
    ENG_COMPONENT(FakeResultHost)
    std::shared_ptr<testing_support::CallLog> log;
    // Runs inside SetupResult or SetupSelect, after the call is recorded, so whatever it triggers
    // comes later in the list.
    std::function<void()> onSetup;
    void SetupResult() override {
        log->calls.push_back("result.SetupResult");
        if (onSetup) onSetup();
    }
    void SetupSelect() override {
        log->calls.push_back("result.SetupSelect");
        if (onSetup) onSetup();
    }
};

// A chapter as JSON: speakers and blocks.
inline Json chapter(Json blocks, Json chara = Json::array({"", "水野", "林", "陳"})) {
    // The nested braces become a JSON object because each element is a pair starting with a
    // string. Json::array() is written out because empty braces would give null instead of an
    // empty list.
    return Json{{"chara", std::move(chara)}, {"res", Json::array()}, {"scenario", std::move(blocks)}};
}

// The mode data files the sample chapters name.
inline std::map<std::string, std::string> modeFiles() {
    using scenario_test::encrypt;
    // The keys are the asset names used in the eventlist package, without an extension. The texts
    // are encrypted just as StoryStage encrypts the chapters, so the loading code reads both in
    // the same form.
    return {
        {"chat01", encrypt(R"({"charaList": [{"charaName": "水野", "sortNum": 1, "actionFlag": true,
            "messagesRaw": [{"charaName": "水野", "msg": "在嗎？"}]}]})")},
        {"sns01", encrypt(R"({"postList": [{"postID": 1, "linkID": 1, "eventRaw": [{"type": "1", "note": "MEMO"}]}],
            "charaList": [{"charaID": 1, "pagePostsID": [1]}]})")},
        {"evi01", encrypt(R"({"title": "證物", "items": [{"name": "鑰匙", "jumpLabel": "chosen"}]})")},
        {"sel01", encrypt(R"({"title": "誰在說謊", "items": [["他","b.png","","chosen","1"]]})")},
        {"culprit01", encrypt(R"({"heroineName": "", "items": [["a","n","i","0"], ["b","n","i","4"]]})")},
        {"room01", encrypt(R"({"roomName": "書房", "child": [{"name": "desk", "child": [{"name": "drawer", "eventSetID": 1}]}],
                                "eventSetList": {"1": [{"talk": [null, "……", null]}]}})")},
    };
}

// A running home scene with the story page's templates and fake modes, the
// stage's pictures and sounds in packages, recording hooks for the chapter's
// end, check points, flags and SDK events, and the player past the prologue.
// Frames are 1/60 s; the step clock runs one 16 ms step in most of them.
struct StoryStage {
    testing_support::Harness h{1.0 / 60};
    scenario_test::LogCapture log;
    // The home page, scripted: going home and clearing the way to the story
    // page close the story page, as the home page's own would.
    testing_support::ScriptedNeighbours neighbours{h.engine()};
    // The file manager is given this same object, so a test may add packages after the stage is
    // built and they will still be found.
    std::shared_ptr<shell_test::FakeLookup> lookup = std::make_shared<shell_test::FakeLookup>();
    // The fakes keep the address of this member and the hooks capture the stage, so a StoryStage
    // must not be copied or moved.
    ModeCalls modes;

    struct CheckPoint {
        int chapterID;
        std::string label;
        int penaltyScore;
        // Kept uncalled; the chapter gets its answer when the test calls it.
        StoryProgressHooks::Reply reply;
    };
    // Chapter id and end number, in the order reported. An entry and the reply at the same index
    // in finishReplies belong to the same end.
    std::vector<std::pair<int, int>> chapterEnds;
    // The replies of the reported ends, for a test that plays the server.
    std::vector<StoryProgressHooks::TextReply> finishReplies;
    std::vector<CheckPoint> checkPoints;
    std::vector<std::string> flags;
    std::vector<std::string> sdkEvents;

    // Handles: a test may take the page away mid-chapter.
    eng::Handle<ADVManager> page;
    eng::Handle<GameInterpreter> in;
    eng::Handle<GameEvent> ev;

    std::shared_ptr<ScriptedTicketWindow> ticketWindow = std::make_shared<ScriptedTicketWindow>();
    std::shared_ptr<ScriptedGate> gate = std::make_shared<ScriptedGate>();
    std::shared_ptr<ScriptedStoryMap> storyMap = std::make_shared<ScriptedStoryMap>();
    // Empty until a chapter asks for the result host, and afterwards it points to the newest one
    // made.
    eng::Handle<FakeResultHost> resultHost;
    // Called with each new host before the chapter receives it, which is the time to set onSetup:
    // SetupResult may follow straight away.
    std::function<void(FakeResultHost&)> onResultHost;

    // Who answers the chapter's end and its check points: the test, through
    // the recording hooks, or the game server the transport is pointed at.
    enum class Server { Scripted, Real };

    // Builds modes of the layers above after the fakes; a real mode sets itself
    // on the interpreter in place of its fake.
    using ModeBuilder = std::function<void(Object& modeLayer, GameInterpreter& interpreter)>;

    // The order of the steps matters. Templates, scene, user data, packages and hooks are all in
    // place before ADVManager::instance() near the end, since the page and its modes are built
    // from them. A test that needs a different setup has to pass it in, or change it before the
    // first chapter starts.
    explicit StoryStage(const std::map<std::string, Json>& chapters, Server server = Server::Scripted,
                        ModeBuilder realModes = {}) {
        eng::Templates& t = engine().service<eng::Templates>();
        registerLoadingTemplates(t);
        registerDialogTemplates(t);
        registerPageTemplates(t);
        registerAdventureTemplates(t);
        registerVideoTemplates(t);
        engine().registerScene("MyPage", [this](eng::Engine&) { buildHomeLayers(); });
        engine().loadScene("MyPage");
        h.step();
        Object::create("player")->addComponent<fake_player>();
        setUser(2);

        std::map<std::string, std::string> texts = modeFiles();
        // Chapters are laid over the mode files, so a chapter whose id equals a mode file's name
        // replaces that file.
        for (const auto& [id, json] : chapters) texts[id] = scenario_test::encrypt(json.dump());
        shell_test::PackageBuilder eventlist("eventlist");
        for (const auto& [name, text] : texts) eventlist.text(name, text);
        lookup->add(eventlist);
        lookup->add(std::move(shell_test::PackageBuilder("bg100").texture("bg_room", 8, 8).texture("bg_street", 8, 8)));
        lookup->add(std::move(shell_test::PackageBuilder("lwffiles100").texture("a", 4, 8).texture("b", 4, 8).texture("c", 4, 8)));
        lookup->add(std::move(shell_test::PackageBuilder("acc2").texture("acc_low").texture("moya").texture("voice_fr").texture("acc_up")));
        lookup->add(std::move(shell_test::PackageBuilder("advsprite100").texture("item_key").texture("rain_drop01").texture("murkle_start")));
        lookup->add(std::move(shell_test::PackageBuilder("bgm").audio("bgm03", 5)));
        lookup->add(std::move(shell_test::PackageBuilder("se").audio("se_door", 0.2)));
        lookup->add(std::move(shell_test::PackageBuilder("voice100").audio("v001", 1.0).audio("v_long", 3.0)));
        FileManager::SetAssetLookup(lookup);

        StoryProgressHooks& hooks = StoryProgressHooks::of(engine());
        // With Server::Real these two hooks are not touched here, so ends and check points go to
        // whatever else is set up. Flags and SDK events are recorded in both cases.
        if (server == Server::Scripted) {
            hooks.finish = [this](int ch, int end, StoryProgressHooks::TextReply reply) {
                chapterEnds.emplace_back(ch, end);
                // The reply is stored, not called, so the end of the chapter stays open until the
                // test answers it.
                finishReplies.push_back(std::move(reply));
            };
            hooks.checkPoint = [this](int ch, const std::string& label, int penalty, StoryProgressHooks::Reply reply) {
                checkPoints.push_back({ch, label, penalty, std::move(reply)});
            };
        }
        installStoryRoles();
        hooks.setFlag = [this](const std::string& f) { flags.push_back(f); };
        hooks.logSdkEvent = [this](const std::string& e) { sdkEvents.push_back(e); };
        ScenarioHooks& tables = ScenarioHooks::of(engine());
        // The raw pointer in the lambdas below is good for as long as neighbours lives, which is
        // the life of the stage.
        testing_support::ScriptedHome* home = neighbours.home.get();
        tables.isBaseStory = [home](int s) { return home->isBaseStory(s); };
        tables.isLoveStory = [home](int s) { return home->isLoveStory(s); };
        tables.isEventStory = [home](int s) { return home->isEventStory(s); };
        home->onCall = [](const std::string&) {
            if (ADVManager* p = ADVManager::existing()) p->Close();
        };

        // realModes is captured by value, because the hook stays installed after the constructor's
        // parameter is gone.
        AdventureModeHooks::of(engine()).buildModes = [this, realModes](Object& layer, GameInterpreter& interpreter) {
            // The component argument is a null pointer used only for its type; it picks which fake
            // to add and is never dereferenced.
            auto add = [&](const char* name, auto* component) {
                Object* o = Object::create(name, &layer);
                o->addComponent<eng::RectTransform>()->stretchToFill();
                auto* c = o->addComponent<std::remove_pointer_t<decltype(component)>>();
                c->calls = &modes;
                // Modes start hidden, so an active object later means that something opened it.
                o->setActive(false);
                return c;
            };
            interpreter.selectModeObj = add("selectMode", static_cast<FakeSelect*>(nullptr));
            interpreter.charaSelectModeObj = add("charaSelectMode", static_cast<FakeCharaSelect*>(nullptr));
            interpreter.eviMode = add("eviMode", static_cast<FakeEvidence*>(nullptr));
            interpreter.ttMode = add("ttMode", static_cast<FakeChat*>(nullptr));
            interpreter.ffMode = add("ffMode", static_cast<FakeTimeline*>(nullptr));
            interpreter.searchRoomMode = add("searchRoomMode", static_cast<FakeRoom*>(nullptr));
            FakeSplash* splash = add("murkleStart", static_cast<FakeSplash*>(nullptr));
            // The splash needs a way back, as closing it has to tell the interpreter to go on.
            splash->interpreter = &interpreter;
            interpreter.murkleStartObj = splash;
            if (realModes) realModes(layer, interpreter);
        };

        page = ADVManager::instance();
        // EXPECT is used because ASSERT returns from the function, which a constructor doesn't
        // allow. The check below then keeps a missing page from being dereferenced, and the
        // handles stay empty.
        EXPECT_TRUE(page);
        if (page) {
            in = page->interpreter;
            ev = page->gameEvent;
        }
        // Throws away the sound events of the setup, so the first played() in a test reports only
        // the test's own.
        audio().take();
    }

    eng::Engine& engine() { return h.engine(); }
    const std::vector<std::string>& calls() const { return neighbours.calls(); }

    void installStoryRoles() {
        const auto log = neighbours.log;
        // One list for all of them, taken from the neighbours, is what makes the order between the
        // ticket window, the map and the home page visible.
        ticketWindow->log = gate->log = storyMap->log = log;
        eng::installRole<StoryTicketWindow>(engine(), ticketWindow);
        eng::installRole<CharmPointGate>(engine(), gate);
        eng::installRole<StoryMapEntry>(engine(), storyMap);
        Object* pages = Object::create("scripted pages");
        // Lets the scripted pages survive a scene change, so the roles keep resolving to them.
        pages->dontDestroyOnLoad();
        FakeLovePage* love = pages->addComponent<FakeLovePage>();
        love->log = log;
        FakeZukan* zukan = pages->addComponent<FakeZukan>();
        zukan->log = log;
        // The roles look the page up through a handle each time they are asked, so a destroyed
        // page is reported as null and not as a dangling pointer.
        const eng::Handle<FakeLovePage> loveHandle(love);
        const eng::Handle<FakeZukan> zukanHandle(zukan);
        eng::installRole<LoveStoryPage>(engine(), std::function<LoveStoryPage*()>([loveHandle] { return loveHandle.get(); }));
        eng::installRole<CardCollectionPage>(engine(),
                                             std::function<CardCollectionPage*()>([zukanHandle] { return zukanHandle.get(); }));
        // Nothing is built yet: the host is created when it is first asked for, so tests that
        // never reach a result have none.
        EpisodeResultHost::SetMaker([this, log]() -> EpisodeResultHost* {
            Object* o = Object::create("EpisodeResultHost");
            FakeResultHost* host = o->addComponent<FakeResultHost>();
            host->log = log;
            resultHost = host;
            if (onResultHost) onResultHost(*host);
            return host;
        });
    }

    void buildHomeLayers() {
        Object* canvas = Object::create("home");
        canvas->addComponent<eng::RectTransform>();
        canvas->addComponent<eng::Canvas>();
        Object* mid = Object::create("mid_UI", canvas);
        mid->addComponent<eng::RectTransform>()->stretchToFill();
        neighbours.home->mid = mid;
    }

    // Replaces the whole cached user record, so fields other than these two go back to their
    // defaults. Being static, it can be called without a stage, but the cache it writes to is
    // shared between tests.
    static void setUser(int tutorialProgress) {
        auto user = std::make_shared<ResGetUserData>();
        user->tutorialProgress = tutorialProgress;
        user->currentSeason = 1;
        ServerResCache::UserData() = user;
    }

    // Frames.
    void step(int frames = 1) { h.step(frames); }
    // Rounds to the nearest whole frame at 60 per second: 0.5 s gives 30.5, cut to 30 frames, and
    // 0.02 s gives 1.7, cut to 1.
    void stepSeconds(double seconds) { h.step(int(seconds * 60 + 0.5)); }
    // Steps until the message is out (the walk resumes in the next frame).
    bool typeOut(int maxFrames = 600) {
        // The limit of 600 frames is ten seconds of game time, so a message that gets stuck ends
        // the wait rather than hanging the test.
        return h.stepUntil([&] { return !message().isBusy(); }, maxFrames);
    }
    // A press on the touch area, as the touch area's button passes it on.
    void touch() { in->TouchScreen(); }
    void touchAndStep() {
        touch();
        step();
    }
    void pressReturn() { engine().service<eng::Input>().pressKey(eng::Key::Return); }

    // Views.
    GameMessage& message() { return *in->gameMessage.get(); }
    std::string typed() { return message().windowMsg->text; }
    GameMsgLog& backlog() { return *in->gameMsgLog.get(); }
    GameScreen& screen() { return *in->gameScreen.get(); }
    Object* find(const std::string& name) { return page->object().findDescendant(name); }
    static bool shown(const Object* o) { return o && o->activeInHierarchy(); }

    // Sounds.
    eng::RecordingAudioBackend& audio() {
        // The cast relies on the harness engine running with the recording backend.
        return static_cast<eng::RecordingAudioBackend&>(engine().service<eng::AudioSystem>().backend());
    }
    // "music bgm03", "sound v001", "ui se_01": the clips started since the last call.
    std::vector<std::string> played() {
        std::vector<std::string> out;
        // Taking empties the record, including events that are not starts. A test that also needs
        // those must read audio().take() itself instead of calling played().
        for (const auto& e : audio().take()) {
            if (e.kind != eng::AudioEvent::Kind::Play) continue;
            const char* channel = e.channel == eng::AudioChannel::Music   ? "music "
                                  : e.channel == eng::AudioChannel::Sound ? "sound "
                                                                          : "ui ";
            out.push_back(channel + e.clip);
        }
        return out;
    }
    std::vector<int> playing(eng::AudioChannel channel) {
        return engine().service<eng::AudioSystem>().playingIds(channel);
    }

    // Devices.
    eng::device::FakeVibration& vibration() {
        return static_cast<eng::device::FakeVibration&>(engine().service<eng::device::Devices>().vibration());
    }
    eng::device::FakeVideoPlayer& video() {
        return static_cast<eng::device::FakeVideoPlayer&>(engine().service<eng::device::Devices>().videoPlayer());
    }

    // Dialogs.
    Object* brokenDialog() {
        popUP_manager* d = popUP_manager::instance();
        // This slot is separate from small_popUp, which question() reads, so the two kinds of
        // dialog can be told apart. A dialog that exists but is hidden counts as absent.
        Object* o = d ? d->small_popUp_super.get() : nullptr;
        return shown(o) ? o : nullptr;
    }
    std::string dialogText() {
        Object* o = brokenDialog();
        auto* s = o ? o->getComponent<popUP_setting>() : nullptr;
        // An empty string can mean no dialog, no content field or no text, so test brokenDialog()
        // first where the difference matters.
        return s && s->content ? s->content->text : std::string();
    }
    bool pressDialogOK() {
        Object* o = brokenDialog();
        auto* s = o ? o->getComponent<popUP_setting>() : nullptr;
        Object* group = s ? s->ok.get() : nullptr;
        Object* ok = group ? group->findChild("OK") : nullptr;
        auto* b = ok ? ok->getComponent<eng::Button>() : nullptr;
        // Each step above passes null along, so a missing dialog, group or button ends in false
        // instead of a crash.
        return b && b->click();
    }
    // The small yes/no question of the story flows (prologue skip, ticket).
    Object* question() {
        popUP_manager* d = popUP_manager::instance();
        Object* o = d ? d->small_popUp.get() : nullptr;
        return shown(o) ? o : nullptr;
    }
    std::string questionText() {
        Object* o = question();
        auto* s = o ? o->getComponent<popUP_setting>() : nullptr;
        return s && s->content ? s->content->text : std::string();
    }
    // Presses YES or NO by the button's object name, and gives false when no question is showing.
    // Asserting on the result catches a question that never appeared.
    bool answerQuestion(bool yes) {
        Object* o = question();
        auto* s = o ? o->getComponent<popUP_setting>() : nullptr;
        Object* group = s ? s->YES_NO.get() : nullptr;
        Object* button = group ? group->findChild(yes ? "YES" : "NO") : nullptr;
        auto* b = button ? button->getComponent<eng::Button>() : nullptr;
        return b && b->click();
    }
    // The home page's stand-in says so each time the player is sent home.
    int homeVisits() const { return neighbours.log->count("goMyPage"); }

    // Starts a chapter and runs the frame in which its first block starts.
    void start(int chapterID, const std::string& label = "") {
        // A label starts the chapter from that point; without one the empty default is passed on.
        // The step after it is needed because the first block starts in the next frame, not within
        // Show.
        page->Show(chapterID, label);
        step();
    }
};

}  // namespace story_test
