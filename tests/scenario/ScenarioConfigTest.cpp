/*
 * Exercises the stored game settings, the file lookup in the data folder, music and effect
 * playback, the event state in Global and the debug dialog that starts a chapter by number. A test
 * first builds a world, since that creates the engine whose folder, services and log the tested
 * code uses. ConfigWorld handles the settings file on disk, PlayerWorld adds a scene and a player
 * to it, and StoryChangeStage opens the dialog with callbacks that record its answers. Settings
 * are read when GameConfig is first asked for under an engine, so a test that needs certain values
 * writes them before that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "scenario/AdventureAudioManager.h"
#include "scenario/AdventureFileManager.h"
#include "scenario/GameConfig.h"
#include "scenario/GameInterpreter.h"
#include "scenario/Global.h"
#include "scenario/changeStory_debug.h"
#include "tests/shell/DialogFixture.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;
using dialog_test::DialogStage;
using dialog_test::Kind;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {

// The member order matters: folder is built from h, and file from folder, and C++ initialises
// members in the order they are declared.
struct ConfigWorld {
    Harness h;
    LogCapture log;
    fs::path folder = h.engine().dataDir() / "Save";
    fs::path file = folder / "Config.txt";

    // Passing false leaves the Save folder out, which makes writing fail, because an output stream
    // does not create missing directories.
    explicit ConfigWorld(bool withFolder = true) {
        if (withFolder) fs::create_directories(folder);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next call. Binary mode keeps the bytes as given, which the exact comparisons with read()
    // need.
    void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string read() const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A missing file reads as an empty string, which parse() rejects with an exception, so a test
    // cannot pass by comparing against nothing.
    nlohmann::json stored() const { return nlohmann::json::parse(read()); }
    // Nothing but the settings file is left in the folder.
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        // The iterator gives entries in no fixed order and throws when the folder does not exist.
        // Comparing with a single expected name is fine; a longer list would need sorting.
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        return names;
    }
};

}  // namespace

TEST(GameConfig, WithoutAFileTheDefaultsAreSavedPrettyPrinted) {
    ConfigWorld w;
    // This first call does the loading and, as there is no file, also the saving. The log and file
    // checks below depend on it.
    GameConfig& c = GameConfig::Obj();
    EXPECT_EQ(c.BGM_volume(), 1.f);
    EXPECT_EQ(c.SE_volume(), 1.f);
    EXPECT_EQ(c.MSG_skip(), 1);
    EXPECT_TRUE(w.log.has(GameConfig::kMissingLog));
    EXPECT_TRUE(w.log.has("Config Saved!"));
    // Comparing parsed JSON ignores key order and spacing; the line break check that follows
    // covers the layout.
    EXPECT_EQ(w.stored(), (nlohmann::json{{"_BGM_volume", 1.0}, {"_SE_volume", 1.0}, {"_MSG_skip", 1}}));
    EXPECT_NE(w.read().find('\n'), std::string::npos) << "the pretty-printed form";
    EXPECT_EQ(&GameConfig::Obj(), &c) << "one settings object";
    EXPECT_EQ(w.filesInFolder(), std::vector<std::string>{"Config.txt"}) << "no temporary file is left";
}

TEST(GameConfig, AFileOverwritesOnlyTheFieldsItNames) {
    ConfigWorld w;
    w.write(R"({"_SE_volume": 0.25, "_MSG_skip": 0})");
    GameConfig& c = GameConfig::Obj();
    EXPECT_EQ(c.BGM_volume(), 1.f);
    EXPECT_EQ(c.SE_volume(), 0.25f);
    EXPECT_EQ(c.MSG_skip(), 0);
    EXPECT_FALSE(w.log.has(GameConfig::kMissingLog));
    // The written text is one line with two fields, while a save would give a pretty-printed text
    // with all three, so comparing bytes reveals any write.
    EXPECT_EQ(w.read(), R"({"_SE_volume": 0.25, "_MSG_skip": 0})") << "reading writes nothing";
}

TEST(GameConfig, AFileThatIsNotTheSettingsLeavesTheDefaultsAndIsKept) {
    // Three ways to be wrong: no JSON at all, JSON whose top level is a list, and the right key
    // with a value of the wrong type.
    for (const char* text : {"not json", "[1, 2]", R"({"_BGM_volume": "loud"})"}) {
        SCOPED_TRACE(text);
        ConfigWorld w;
        w.write(text);
        GameConfig& c = GameConfig::Obj();
        EXPECT_EQ(c.BGM_volume(), 1.f);
        EXPECT_TRUE(w.log.contains("cannot be read"));
        EXPECT_EQ(w.read(), text);
    }
}

TEST(GameConfig, SettingAVolumeClampsItAndSavesAgain) {
    struct Case {
        float given;
        float kept;
    };
    // The range is 0 to 1: 1.5 becomes 1, -0.5 becomes 0 and 0.4 stays. As 0.4 has no exact binary
    // form, the checks compare with float tolerance.
    for (const Case c : {Case{1.5f, 1.f}, Case{-0.5f, 0.f}, Case{0.4f, 0.4f}}) {
        SCOPED_TRACE(c.given);
        ConfigWorld w;
        GameConfig& config = GameConfig::Obj();
        // Emptied after the settings were loaded, so a value found in the file afterwards can only
        // come from the setter's own save.
        w.write("{}");
        config.BGM_volume(c.given);
        EXPECT_FLOAT_EQ(config.BGM_volume(), c.kept);
        EXPECT_FLOAT_EQ(w.stored()["_BGM_volume"].get<float>(), c.kept);
        // Emptied again because the save above already stored _SE_volume as 1, which would satisfy
        // the 1.5 case even if this setter saved nothing.
        w.write("{}");
        config.SE_volume(c.given);
        EXPECT_FLOAT_EQ(w.stored()["_SE_volume"].get<float>(), c.kept);
    }
    ConfigWorld w;
    GameConfig::Obj().MSG_skip(7);
    EXPECT_EQ(w.stored()["_MSG_skip"], 7) << "the skip setting is stored as given";
}

TEST(GameConfig, WithoutTheSaveFolderTheSettingsStayInMemoryAndTheFailureIsLogged) {
    ConfigWorld w(false);
    GameConfig& c = GameConfig::Obj();
    c.BGM_volume(0.5f);
    EXPECT_EQ(c.BGM_volume(), 0.5f);
    // A failed save must not create the folder as a side effect.
    EXPECT_FALSE(fs::exists(w.folder));
    EXPECT_TRUE(w.log.contains("cannot be saved"));
    EXPECT_FALSE(w.log.has("Config Saved!"));
}

TEST(GameConfig, ThePreferencesFormStoresCompactJson) {
    Harness h;
    GameConfig& c = GameConfig::ObjEasy();
    EXPECT_EQ(nlohmann::json::parse(h.engine().service<eng::Prefs>().getString(GameConfig::kPrefsKey)),
              (nlohmann::json{{"_BGM_volume", 1.0}, {"_SE_volume", 1.0}, {"_MSG_skip", 1}}));
    EXPECT_EQ(c.MSG_skip(), 1);

    Harness again;
    // Stored before ObjEasy() is first called under the second engine, so the 3 must come from
    // this text and not from the default of 1.
    again.engine().service<eng::Prefs>().setString(GameConfig::kPrefsKey, R"({"_MSG_skip": 3})");
    EXPECT_EQ(GameConfig::ObjEasy().MSG_skip(), 3);
}

TEST(AdventureFileManager, FindsFilesByNameAndNothingOutsideTheDataFolder) {
    ConfigWorld w;
    w.write("{}");
    fs::create_directories(w.h.dir() / "outside");
    // A real file with the searched name lies outside, so the refusals below cannot be explained
    // by there being nothing to find.
    std::ofstream(w.h.dir() / "outside" / "Config.txt") << "{}";
    // The name alone is enough, although the file lies one level down in Save.
    EXPECT_EQ(AdventureFileManager::LoadFile("Config.txt"), w.file);
    EXPECT_EQ(AdventureFileManager::LoadFile("Config.txt", "Save"), w.file);
    EXPECT_FALSE(AdventureFileManager::LoadFile("Other.txt"));
    // The second path begins inside the data folder: the first ".." cancels Save and the next one
    // leaves the folder, so looking only at how a path starts would accept it. The third is
    // absolute, and joining an absolute path to a folder drops the folder.
    for (const char* path : {"../outside", "Save/../../outside", "/tmp"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(AdventureFileManager::LoadFile("Config.txt", path));
    }
    EXPECT_FALSE(AdventureFileManager::LoadFile("../outside/Config.txt"));
    EXPECT_TRUE(AdventureFileManager::LoadPath(w.h.dir() / "missing").empty());
}

namespace {

// The base is built first, so h already runs when audio is bound to its service.
struct PlayerWorld : ConfigWorld {
    eng::AudioSystem& audio = h.engine().service<eng::AudioSystem>();
    AdventureAudioManager* player = nullptr;

    explicit PlayerWorld(float bgmVolume = 1) {
        // Written before the player is created, so the settings it uses hold these volumes.
        // Effects are fixed at 0.5 in all worlds of this type.
        write(nlohmann::json{{"_BGM_volume", bgmVolume}, {"_SE_volume", 0.5}}.dump());
        h.engine().registerScene("Story", [](eng::Engine&) {});
        h.engine().loadScene("Story");
        h.step();
        player = eng::Object::create("Sound")->addComponent<AdventureAudioManager>();
    }
    static std::shared_ptr<eng::AudioClip> clip(const char* name) { return eng::makeSilentClip(name, 30); }
    int plays(const std::string& name) {
        int n = 0;
        // The cast is unchecked and relies on the harness running audio on the recording backend.
        // Each matching Play event adds 1, so a track that merely resumes does not raise the
        // count.
        for (const auto& e : static_cast<eng::RecordingAudioBackend&>(audio.backend()).events())
            n += e.kind == eng::AudioEvent::Kind::Play && e.clip == name;
        return n;
    }
};

}  // namespace

TEST(AdventureAudioManager, PlaysAtTheConfiguredVolumesAndKeepsATrackThatIsPlaying) {
    PlayerWorld w(0.8f);
    ASSERT_EQ(w.player->gameConfig, &GameConfig::Obj());
    w.player->PlayBGM(w.clip("bgm01"), 0.5f);
    w.h.step(10);
    const int voice = w.player->BGM.voice;
    // The configured 0.8 times the 0.5 given to PlayBGM makes 0.4.
    EXPECT_FLOAT_EQ(w.player->musicVolume(), 0.4f);
    w.audio.pause(voice);
    w.player->PlayBGM(w.clip("bgm01"));
    EXPECT_EQ(w.player->BGM.voice, voice) << "the same track goes on";
    EXPECT_FALSE(w.audio.isPaused(voice)) << "a paused track resumes";
    EXPECT_EQ(w.plays("bgm01"), 1);
    // This is the plain configured 0.8; the 0.5 factor given to PlayBGM applies to the music
    // alone.
    EXPECT_FLOAT_EQ(w.player->BGS.volume, 0.8f) << "the background sound shares the music volume";

    w.player->PlayBGM(w.clip("bgm02"));
    EXPECT_FALSE(w.audio.isPlaying(voice));
    EXPECT_EQ(w.plays("bgm02"), 1);

    w.player->PlaySE(w.clip("se_10"));
    w.player->PlaySE(w.clip("se_10"), 0.5f);
    EXPECT_EQ(w.audio.playingIds(eng::AudioChannel::Sound).size(), 2u) << "effects play over each other";
    // The configured 0.5 times the 0.5 of the latest call makes 0.25.
    EXPECT_FLOAT_EQ(w.player->SE.volume, 0.25f);
}

TEST(AdventureAudioManager, FadesTheMusicInOverItsTimeAndOutToAStop) {
    PlayerWorld w(0.5f);
    // The background sound normally shares the music volume. Starting it at 0 shows whether the
    // fade wrongly raises it too.
    w.player->PlayBGS(w.clip("rain"), 0);
    w.player->startRoutine(w.player->FadeInBGM(w.clip("bgm01"), 2));
    // Sixty steps of 1/60 make one of the two seconds, so the volume is half of 0.5. One step adds
    // about 0.004, which the tolerance of 0.01 covers.
    w.h.step(60, 1.0 / 60);
    EXPECT_NEAR(w.player->musicVolume(), 0.25f, 0.01f) << "half way after one second";
    // One step more than the remaining second needs, so rounding in the summed time cannot leave
    // the fade unfinished.
    w.h.step(61, 1.0 / 60);
    EXPECT_FLOAT_EQ(w.player->musicVolume(), 0.5f);
    EXPECT_EQ(w.player->BGS.volume, 0.f) << "the background sound stays silent";

    const int voice = w.player->BGM.voice;
    w.player->startRoutine(w.player->FadeOutBGM(1));
    w.h.step(30, 1.0 / 60);
    EXPECT_NEAR(w.player->musicVolume(), 0.25f, 0.01f);
    EXPECT_TRUE(w.audio.isPlaying(voice));
    w.h.step(31, 1.0 / 60);
    EXPECT_FALSE(w.audio.isPlaying(voice));
    EXPECT_FLOAT_EQ(w.player->musicVolume(), 0.5f) << "the volume is set back for the next track";
}

TEST(Global, ShowsTheMessageSystemDuringAnEventThatTheReturnKeyEnds) {
    ConfigWorld w;
    eng::Templates& templates = w.h.engine().service<eng::Templates>();
    // The template name must equal the targerAudio string set below, since the player is made from
    // the template of that name.
    templates.add("AudioPlayer", [](eng::Object& parent) {
        eng::Object* o = eng::Object::create("AudioPlayer", &parent);
        o->addComponent<AdventureAudioManager>();
        return o;
    });
    templates.add("Global", [](eng::Object& parent) {
        eng::Object* o = eng::Object::create("Global", &parent);
        o->addComponent<Global>()->targerAudio = "AudioPlayer";
        return o;
    });
    w.h.engine().registerScene("Story", [](eng::Engine& e) {
        // Created before the Global template is instantiated, so the object already exists when
        // that component starts.
        eng::Object::create("Message_System");
        e.service<eng::Templates>().instantiate("Global");
    });
    w.h.engine().loadScene("Story");
    w.h.step(2);
    ASSERT_TRUE(Global::Audio()) << "made from its template when the scene has none";
    ASSERT_TRUE(Global::msgObj());
    EXPECT_FALSE(Global::msgObj()->activeSelf());

    Global::StartEvent();
    EXPECT_TRUE(Global::msgObj()->activeSelf());
    EXPECT_FALSE(Global::canControl());
    EXPECT_TRUE(Global::isEventRunnig());
    // Steps without a key press show that the event does not end by itself.
    w.h.step(3);
    EXPECT_TRUE(Global::isEventRunnig());
    w.h.engine().service<eng::Input>().pressKey(eng::Key::Return);
    w.h.step(2);
    EXPECT_FALSE(Global::isEventRunnig());
    EXPECT_FALSE(Global::msgObj()->activeSelf());
    EXPECT_TRUE(Global::canAI());
}

namespace {

// Opens the dialog on construction and records its answers. The callbacks capture this, so a stage
// must stay where it was built.
struct StoryChangeStage : DialogStage {
    std::vector<std::pair<int, std::string>> started;
    int declined = 0;

    StoryChangeStage() {
        changeStory_debug::Install(engine());
        // Two known names let a test tell a list that was replaced from one left alone.
        GameInterpreter::testScenarioNames() = {"10000101", "10000102"};
        service().show_ChangeStory_popUp([this](int id, std::string label) { started.emplace_back(id, label); },
                                         [this](eng::Object*) { ++declined; });
        step();
        // Discards the sounds made so far, so that a test sees only those of its own presses.
        sounds();
    }
    // The list is shared by the whole process, so names left in it would reach the next test.
    ~StoryChangeStage() { GameInterpreter::testScenarioNames().clear(); }
    changeStory_debug* content() { return dialog(Kind::ChangeStory_DEBUG)->getComponent<changeStory_debug>(); }
    void type(const std::string& text) { content()->input->setText(text); }
};

}  // namespace

TEST(StoryChangeDialog, AChapterNumberStartsThatChapterWithNoLabelAndCloses) {
    StoryChangeStage s;
    ASSERT_TRUE(s.content());
    EXPECT_EQ(s.content()->msg->text, changeStory_debug::kPrompt);
    s.type("10000902");
    EXPECT_TRUE(s.press(Kind::ChangeStory_DEBUG, "YES"));
    EXPECT_EQ(s.started, (std::vector<std::pair<int, std::string>>{{10000902, ""}}));
    // The seeded names are gone: accepting a number replaces the whole list instead of adding to
    // it.
    EXPECT_EQ(GameInterpreter::testScenarioNames(), std::vector<std::string>{"10000902"});
    EXPECT_FALSE(s.shown(Kind::ChangeStory_DEBUG));
    EXPECT_EQ(s.sounds(), std::vector<std::string>{"se_01"});

    s.service().show_ChangeStory_popUp({}, {});
    s.step();
    EXPECT_EQ(s.content()->input->text(), "") << "each showing starts empty";
}

TEST(StoryChangeDialog, AnEmptyOrUnreadableInputKeepsTheDialogOpen) {
    struct Case {
        const char* typed;
        const char* sound;
    };
    // An empty input gives the same sound as an accepted one, yet starts nothing. "100009x" begins
    // with digits, so a parser that stops at the first bad character would accept it; "-5" and "0"
    // are numbers but not positive.
    for (const Case c : {Case{"", "se_01"}, Case{"abc", "se_02"}, Case{"100009x", "se_02"}, Case{"-5", "se_02"},
                         Case{"0", "se_02"}}) {
        SCOPED_TRACE(c.typed);
        StoryChangeStage s;
        s.type(c.typed);
        EXPECT_TRUE(s.press(Kind::ChangeStory_DEBUG, "YES"));
        EXPECT_TRUE(s.started.empty());
        EXPECT_TRUE(s.shown(Kind::ChangeStory_DEBUG));
        EXPECT_EQ(GameInterpreter::testScenarioNames().size(), 2u);
        EXPECT_EQ(s.sounds(), std::vector<std::string>{c.sound});
    }
    StoryChangeStage s;
    EXPECT_TRUE(s.press(Kind::ChangeStory_DEBUG, "NO"));
    EXPECT_EQ(s.declined, 1);
    EXPECT_TRUE(s.started.empty());
}
