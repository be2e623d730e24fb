#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

// The sound facade: one music track at a time by name, interface sounds that
// overlap, and one voice at a time, over the engine's audio system. Every
// operation is static; the remembered track and voice live in the running
// engine's instance.
//
// A music track loops at volume 1, fades in over a second and fades out over a
// second when it is stopped or replaced. Asking for the track that is playing
// again does nothing. A new scene drops every clip; the remembered track is
// forgotten with it, so the new scene's request for the same track starts it.
class AudioManager final : public eng::Component {
public:
    ENG_COMPONENT(AudioManager)

    static constexpr double kMusicFadeSeconds = 1.0;

    // The running engine's instance, made on first use.
    static AudioManager& GetInstance();

    static void PlayBGM(const std::string& name);
    static void PlayBGM_FromResources(const std::string& name);
    static void StopBGM();
    static void PauseBGM();
    static void ResumeBGM();
    static void PlaySE(const std::string& name);
    static void PlaySE_FromResources(const std::string& name);
    static void PlayVoice(const std::string& name, const std::string& seriesID);
    static void StopAllVoice();
    static void StopAllSE();
    static bool IsVoicePlaying();
    static void SetBGMVolume(float value);
    static void SetVoiceVolume(float value);
    static void SetSEVolume(float value);

    // The remembered state: the current track's name ("" for none) and the
    // audio system's ids of the current track and the last voice.
    static const std::string& BGM_Name();
    static int BGM_AudioID();
    static int Voice_AudioID();

protected:
    void awake() override;
    void onDestroy() override;

private:
    void startMusic(const std::string& name, const std::shared_ptr<eng::AudioClip>& clip);

    std::string m_bgmName;
    int m_bgmAudioId = 0;
    int m_voiceAudioId = 0;
    int m_sceneListener = -1;
};
