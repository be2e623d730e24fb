/*
 * Drives the static AudioManager calls against an engine's audio system whose backend records what
 * it is told, and checks music, voices and interface sounds. The fixture installs fake asset
 * packages first; a test then makes calls and advances frames with h.step. Results are read two
 * ways: the audio system says what is playing now, while the recorded events give play counts and
 * the last volume sent. Starts, stops and forgotten names show at once, but fades and clip ends
 * need steps.
 */
#include "shell/AudioManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "shell/FileManager.h"
#include "tests/shell/FileManagerFixture.h"
#include "tests/support/Harness.h"

using namespace shell_test;
using eng::AudioChannel;
using eng::AudioEvent;
using eng::log::Level;
using testing_support::Harness;

namespace {

// Starts a scene's music the way a page does, from its first frame.
class MusicOnStart final : public eng::Component {
public:
    ENG_COMPONENT(MusicOnStart)
    std::string track;

protected:
    // track can be read here because start runs in the first frame, after the scene builder has
    // assigned it to the component that addComponent returned.
    void start() override { AudioManager::PlayBGM(track); }
};

struct AudioManagerTest : ::testing::Test {
    // Members initialize in declaration order, so h must stay above audio, which is taken from its
    // engine.
    Harness h;
    std::shared_ptr<FakeLookup> store = std::make_shared<FakeLookup>();
    LogCapture log;
    eng::AudioSystem& audio = h.engine().service<eng::AudioSystem>();

    // The lookup has to be in place before the first play call. A voice's series picks its
    // package: "100" finds voice100, while "101" has none here.
    AudioManagerTest() {
        store->add(PackageBuilder("bgm").audio("bgm01", 3).audio("bgm07", 3).audio("bgm14", 3));
        store->add(PackageBuilder("se").audio("se_10", 0.2));
        store->add(PackageBuilder("voice100").audio("v01", 0.5).audio("v02", 0.5));
        FileManager::SetAssetLookup(store);
    }

    eng::RecordingAudioBackend& backend() { return static_cast<eng::RecordingAudioBackend&>(audio.backend()); }
    std::vector<int> music() const { return audio.playingIds(AudioChannel::Music); }
    std::string clipOf(int id) const {
        auto c = audio.clipOf(id);
        return c ? c->name : std::string();
    }
    // Counts over the whole test and ignores stops, so a track started, stopped and started again
    // gives 2. That tells a restart from a track that kept playing.
    int playsOf(const std::string& clip) {
        int n = 0;
        for (const auto& e : backend().events())
            if (e.kind == AudioEvent::Kind::Play && e.clip == clip) ++n;
        return n;
    }
    // The effective volume the backend was last told for the voice.
    float volumeOf(int id) {
        // The last matching event wins. A result of -1 means the backend heard nothing about this
        // id, which keeps an unknown voice apart from a silent one at 0.
        float v = -1;
        for (const auto& e : backend().events())
            if (e.id == id && (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::Volume)) v = e.volume;
        return v;
    }
};

}  // namespace

TEST_F(AudioManagerTest, AskingForThePlayingTrackAgainKeepsIt) {
    AudioManager::PlayBGM("bgm01");
    const int id = AudioManager::BGM_AudioID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(AudioManager::BGM_Name(), "bgm01");
    h.step(10);
    // A restart would show as a new id, a second voice in music() or a second Play event.
    AudioManager::PlayBGM("bgm01");
    EXPECT_EQ(AudioManager::BGM_AudioID(), id);
    EXPECT_EQ(music(), (std::vector<int>{id}));
    EXPECT_EQ(playsOf("bgm01"), 1);
}

TEST_F(AudioManagerTest, ANewTrackFadesInOverASecondWhileTheOldFadesOut) {
    AudioManager::PlayBGM("bgm01");
    const int first = AudioManager::BGM_AudioID();
    EXPECT_EQ(volumeOf(first), 0.f) << "a track starts silent and fades in";
    h.step(61);
    EXPECT_FLOAT_EQ(volumeOf(first), 1.f);

    AudioManager::PlayBGM("bgm07");
    const int second = AudioManager::BGM_AudioID();
    EXPECT_NE(second, first);
    // A fade takes about 60 frames, so 31 land near its middle: 31/60 is 0.517 for the new track
    // and 0.483 for the old, both inside the 0.02 tolerance.
    h.step(31);
    EXPECT_NEAR(volumeOf(first), 0.5f, 0.02f);
    EXPECT_NEAR(volumeOf(second), 0.5f, 0.02f);
    EXPECT_EQ(music().size(), 2u);
    h.step(30);
    EXPECT_EQ(music(), (std::vector<int>{second})) << "the old track stops when its fade ends";
    EXPECT_FLOAT_EQ(volumeOf(second), 1.f);
    EXPECT_EQ(clipOf(second), "bgm07");
}

TEST_F(AudioManagerTest, StopBGMFadesOutAndForgetsTheTrack) {
    AudioManager::PlayBGM("bgm01");
    const int id = AudioManager::BGM_AudioID();
    h.step(61);
    AudioManager::StopBGM();
    // The name and id are forgotten at once although the voice lives on through its fade, which is
    // why the id was saved before the stop.
    EXPECT_EQ(AudioManager::BGM_Name(), "");
    EXPECT_EQ(AudioManager::BGM_AudioID(), -1);
    EXPECT_TRUE(audio.isPlaying(id)) << "it fades out first";
    h.step(61);
    EXPECT_FALSE(audio.isPlaying(id));

    AudioManager::PlayBGM("bgm01");
    EXPECT_EQ(playsOf("bgm01"), 2);
    EXPECT_EQ(volumeOf(AudioManager::BGM_AudioID()), 0.f);

    // With nothing playing any more, stopping, pausing and resuming do nothing.
    AudioManager::StopBGM();
    h.step(61);
    AudioManager::StopBGM();
    AudioManager::PauseBGM();
    AudioManager::ResumeBGM();
    EXPECT_TRUE(music().empty());
}

TEST_F(AudioManagerTest, AMissingTrackLeavesTheCurrentOnePlaying) {
    AudioManager::PlayBGM("bgm07");
    const int id = AudioManager::BGM_AudioID();
    AudioManager::PlayBGM("bgm99");
    EXPECT_TRUE(log.has("PlayBGM Missing AudioClip : bgm99", Level::Error));
    EXPECT_EQ(AudioManager::BGM_Name(), "bgm07");
    EXPECT_EQ(music(), (std::vector<int>{id}));

    AudioManager::PlayBGM_FromResources("bgm99");
    EXPECT_TRUE(log.has("PlayBGM_FromResources Missing AudioClip : bgm99", Level::Error));
    EXPECT_EQ(AudioManager::BGM_Name(), "bgm07");
}

TEST_F(AudioManagerTest, OnlyTheNameIsCompared) {
    AudioManager::PlayBGM_FromResources("bgm14");
    const int id = AudioManager::BGM_AudioID();
    ASSERT_GT(id, 0);
    // bgm14 was started from resources and is now asked for from the packages. The source does not
    // matter: equal names keep the first voice, so the play count stays at 1.
    AudioManager::PlayBGM("bgm14");
    EXPECT_EQ(AudioManager::BGM_AudioID(), id);
    EXPECT_EQ(playsOf("bgm14"), 1);
}

TEST_F(AudioManagerTest, TheSameTrackPlaysAgainAfterASceneReload) {
    h.engine().registerScene("MyPage", [](eng::Engine&) {
        eng::Object::create("page")->addComponent<MusicOnStart>()->track = "bgm01";
    });
    h.engine().loadScene("MyPage");
    h.step(2);
    ASSERT_EQ(playsOf("bgm01"), 1);
    ASSERT_EQ(music().size(), 1u);

    // The reload drops every clip; the page asks for its track again and must get it.
    h.engine().loadScene("MyPage");
    h.step(2);
    // A name remembered across the reload would make PlayBGM take this for the track already
    // playing and leave the scene silent. The 2 is one play for each load.
    EXPECT_EQ(playsOf("bgm01"), 2);
    ASSERT_EQ(music().size(), 1u);
    EXPECT_EQ(clipOf(music()[0]), "bgm01");
    EXPECT_EQ(AudioManager::BGM_AudioID(), music()[0]);
    EXPECT_EQ(AudioManager::BGM_Name(), "bgm01");
}

TEST_F(AudioManagerTest, ASceneChangeForgetsTheDroppedTrack) {
    h.engine().registerScene("Title", [](eng::Engine&) {});
    AudioManager::PlayBGM("bgm01");
    h.engine().loadScene("Title");
    h.step(1);
    EXPECT_TRUE(music().empty());
    EXPECT_EQ(AudioManager::BGM_Name(), "");
    AudioManager::PlayBGM("bgm01");
    EXPECT_EQ(music().size(), 1u);
}

TEST_F(AudioManagerTest, ANewVoiceStopsTheOthersButNotInterfaceSounds) {
    AudioManager::PlaySE("se_10");
    AudioManager::PlayVoice("v01", "100");
    const int firstVoice = AudioManager::Voice_AudioID();
    // The new voice cuts the old one off with no step in between. Voices use the Sound channel and
    // interface sounds the Interface channel, so se_10 plays on.
    AudioManager::PlayVoice("v02", "100");
    const int secondVoice = AudioManager::Voice_AudioID();
    EXPECT_FALSE(audio.isPlaying(firstVoice));
    EXPECT_EQ(audio.playingIds(AudioChannel::Sound), (std::vector<int>{secondVoice}));
    EXPECT_EQ(audio.playingIds(AudioChannel::Interface).size(), 1u);
    EXPECT_TRUE(AudioManager::IsVoicePlaying());

    // A missing voice leaves the playing one alone.
    AudioManager::PlayVoice("v09", "101");
    EXPECT_TRUE(log.has("PlayVoice Missing AudioClip : v09 in SeriesID: 101", Level::Error));
    EXPECT_EQ(AudioManager::Voice_AudioID(), secondVoice);
    EXPECT_TRUE(audio.isPlaying(secondVoice));

    // Voices have no fallback to the series' hundred.
    AudioManager::PlayVoice("v01", "101");
    EXPECT_TRUE(log.has("PlayVoice Missing AudioClip : v01 in SeriesID: 101", Level::Error));

    // v02 was built with 0.5, and 40 frames at about 60 a second are 0.67 seconds, so it has ended
    // without a stop call.
    h.step(40);
    EXPECT_FALSE(AudioManager::IsVoicePlaying()) << "a voice plays once";
}

TEST_F(AudioManagerTest, InterfaceSoundsOverlapAndStopTogether) {
    AudioManager::PlaySE_FromResources("se_01");
    AudioManager::PlaySE_FromResources("se_02");
    AudioManager::PlaySE("se_10");
    EXPECT_EQ(audio.playingIds(AudioChannel::Interface).size(), 3u);
    AudioManager::PlaySE("se_99");
    EXPECT_TRUE(log.has("PlaySE Missing AudioClip : se_99", Level::Error));
    AudioManager::PlaySE_FromResources("se_99");
    // PlaySE and PlaySE_FromResources log a missing clip with the same text, unlike the two BGM
    // calls, so one failure from each gives 2.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const auto& l) { return l.text == "PlaySE Missing AudioClip : se_99"; }),
              2);
    AudioManager::PlayVoice("v01", "100");
    AudioManager::StopAllSE();
    EXPECT_TRUE(audio.playingIds(AudioChannel::Interface).empty());
    EXPECT_TRUE(AudioManager::IsVoicePlaying());
    AudioManager::StopAllVoice();
    EXPECT_FALSE(AudioManager::IsVoicePlaying());
}

TEST_F(AudioManagerTest, ChannelVolumesScaleWhatPlays) {
    AudioManager::SetSEVolume(0);
    AudioManager::SetVoiceVolume(0);
    AudioManager::SetBGMVolume(0.7f);
    AudioManager::PlaySE_FromResources("se_01");
    AudioManager::PlayVoice("v01", "100");
    AudioManager::PlayBGM("bgm01");
    const int se = audio.playingIds(AudioChannel::Interface).at(0);
    EXPECT_EQ(volumeOf(se), 0.f) << "the sound switch off plays interface sounds silently";
    EXPECT_EQ(volumeOf(AudioManager::Voice_AudioID()), 0.f);
    // By now the fade has reached 1, so the backend was last told 1 times the channel's 0.7.
    h.step(62);
    EXPECT_FLOAT_EQ(volumeOf(AudioManager::BGM_AudioID()), 0.7f);

    // The settings pass 100 for "on"; a clip's volume never passes full.
    AudioManager::SetSEVolume(100.f);
    EXPECT_FLOAT_EQ(audio.channelVolume(AudioChannel::Interface), 1.f);
}

TEST_F(AudioManagerTest, PauseAndResumeTheTrack) {
    AudioManager::PlayBGM("bgm01");
    const int id = AudioManager::BGM_AudioID();
    AudioManager::PauseBGM();
    EXPECT_TRUE(audio.isPaused(id));
    AudioManager::ResumeBGM();
    EXPECT_FALSE(audio.isPaused(id));
}
