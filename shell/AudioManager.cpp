/*
 * Turns requests by name into playback on three audio channels: music, interface sounds and voice.
 * A music request is checked against the remembered name, loaded through FileManager, then handed
 * to startMusic, which swaps the tracks and records the new name and id. Stop, pause and resume
 * act on that id, and a scene change clears both.
 */
#include "shell/AudioManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "shell/FileManager.h"

namespace {

eng::AudioSystem& audio() { return eng::Engine::current().service<eng::AudioSystem>(); }

}  // namespace

AudioManager& AudioManager::GetInstance() { return *eng::singleton<AudioManager>("AudioManager"); }

void AudioManager::awake() {
    // The scene change drops every clip, the current track included; forgetting
    // its name lets the new scene start the same track again.
    m_sceneListener = engine().addSceneLoadedListener([self = eng::Handle<AudioManager>(this)](const std::string&) {
        // The listener holds a handle, not a bare pointer, so a call arriving after the component
        // has gone does nothing.
        if (AudioManager* m = self.get()) {
            m->m_bgmName.clear();
            m->m_bgmAudioId = -1;
        }
    });
}

void AudioManager::onDestroy() {
    if (m_sceneListener >= 0) engine().removeSceneLoadedListener(m_sceneListener);
    m_sceneListener = -1;
}

void AudioManager::startMusic(const std::string& name, const std::shared_ptr<eng::AudioClip>& clip) {
    eng::AudioSystem& a = audio();
    // Fades out whatever is on the music channel, not just the remembered track, so leftovers of a
    // quick earlier switch go too. This must come before play, or the new track would be among
    // those faded out.
    for (int id : a.playingIds(eng::AudioChannel::Music)) a.fadeTo(id, 0, kMusicFadeSeconds, true);
    const int id = a.play(eng::AudioChannel::Music, clip, 0, true);
    a.fadeTo(id, 1, kMusicFadeSeconds, false);
    m_bgmAudioId = id;
    m_bgmName = name;
}

void AudioManager::PlayBGM(const std::string& name) {
    AudioManager& m = GetInstance();
    // Only the name is compared, before any loading. A paused track therefore stays paused when
    // asked for again; ResumeBGM is what continues it.
    if (name == m.m_bgmName) return;
    auto clip = FileManager::LoadBGM(name);
    if (!clip) {
        // A failed load leaves the old track playing and still remembered, since startMusic is not
        // reached.
        eng::log::error("PlayBGM Missing AudioClip : ", name);
        return;
    }
    m.startMusic(name, clip);
}

void AudioManager::PlayBGM_FromResources(const std::string& name) {
    AudioManager& m = GetInstance();
    if (name == m.m_bgmName) return;
    auto clip = FileManager::LoadAudio_FromResources(name);
    if (!clip) {
        eng::log::error("PlayBGM_FromResources Missing AudioClip : ", name);
        return;
    }
    m.startMusic(name, clip);
}

void AudioManager::StopBGM() {
    AudioManager& m = GetInstance();
    eng::AudioSystem& a = audio();
    if (!a.isPlaying(m.m_bgmAudioId)) return;
    a.fadeTo(m.m_bgmAudioId, 0, kMusicFadeSeconds, true);
    // Forgotten while the fade is still running, so a request for the same track during that
    // second starts it afresh instead of returning early.
    m.m_bgmName.clear();
    m.m_bgmAudioId = -1;
}

void AudioManager::PauseBGM() { audio().pause(GetInstance().m_bgmAudioId); }

void AudioManager::ResumeBGM() { audio().resume(GetInstance().m_bgmAudioId); }

void AudioManager::PlaySE(const std::string& name) {
    auto clip = FileManager::LoadSE(name);
    if (!clip) {
        eng::log::error("PlaySE Missing AudioClip : ", name);
        return;
    }
    // The id is not kept, so a single sound cannot be stopped later; StopAllSE ends them together.
    audio().play(eng::AudioChannel::Interface, clip, 1, false);
}

void AudioManager::PlaySE_FromResources(const std::string& name) {
    auto clip = FileManager::LoadAudio_FromResources(name);
    if (!clip) {
        eng::log::error("PlaySE Missing AudioClip : ", name);
        return;
    }
    audio().play(eng::AudioChannel::Interface, clip, 1, false);
}

void AudioManager::PlayVoice(const std::string& name, const std::string& seriesID) {
    AudioManager& m = GetInstance();
    auto clip = FileManager::LoadVoice(name, seriesID);
    if (!clip) {
        eng::log::error("PlayVoice Missing AudioClip : ", name, " in SeriesID: ", seriesID);
        return;
    }
    eng::AudioSystem& a = audio();
    // Runs after the load check, so a missing clip does not cut off the current voice, and before
    // play, so the new voice is not stopped.
    a.stopAll(eng::AudioChannel::Sound);
    m.m_voiceAudioId = a.play(eng::AudioChannel::Sound, clip, 1, false);
}

void AudioManager::StopAllVoice() { audio().stopAll(eng::AudioChannel::Sound); }

void AudioManager::StopAllSE() { audio().stopAll(eng::AudioChannel::Interface); }

// Asks about the latest voice only; a paused one counts as not playing.
bool AudioManager::IsVoicePlaying() {
    const int id = GetInstance().m_voiceAudioId;
    const eng::AudioSystem& a = audio();
    return a.isPlaying(id) && !a.isPaused(id);
}

void AudioManager::SetBGMVolume(float value) { audio().setChannelVolume(eng::AudioChannel::Music, value); }

void AudioManager::SetVoiceVolume(float value) { audio().setChannelVolume(eng::AudioChannel::Sound, value); }

void AudioManager::SetSEVolume(float value) { audio().setChannelVolume(eng::AudioChannel::Interface, value); }

// Refers to the live member, so the text changes with the track; copy it to keep a name.
const std::string& AudioManager::BGM_Name() { return GetInstance().m_bgmName; }

int AudioManager::BGM_AudioID() { return GetInstance().m_bgmAudioId; }

int AudioManager::Voice_AudioID() { return GetInstance().m_voiceAudioId; }
