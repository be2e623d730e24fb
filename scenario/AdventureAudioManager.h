#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class GameConfig;

// The scenario template's sound player: music and a background sound on the
// music channel, effects on the sound channel, with the volumes of its
// GameConfig and fades of the music. Kept across scene loads once made.
class AdventureAudioManager final : public eng::Component {
public:
    ENG_COMPONENT(AdventureAudioManager)

    // One sound source: what it plays and at what volume.
    struct Source {
        eng::AudioChannel channel = eng::AudioChannel::Music;
        bool loop = true;
        std::shared_ptr<eng::AudioClip> clip = {};
        float volume = 1;
        int voice = 0;  // 0 while nothing plays
    };

    AdventureAudioManager() = default;
    // A copy plays nothing of the original's.
    AdventureAudioManager(const AdventureAudioManager& o) : eng::Component(o) {}

    Source BGM{eng::AudioChannel::Music, true};
    Source BGS{eng::AudioChannel::Music, true};
    Source SE{eng::AudioChannel::Sound, false};
    GameConfig* gameConfig = nullptr;

    // The music and the background sound at _BGM_volume x volume.
    void SetBGMVolume(float volume);
    // The clip already playing (or paused) goes on; another one replaces it.
    void PlayBGM(std::shared_ptr<eng::AudioClip> bgm, float volume = 1);
    void PlayBGS(std::shared_ptr<eng::AudioClip> bgs, float volume = 1);
    void SetSEVolume(float volume);
    // Once, over whatever plays.
    void PlaySE(std::shared_ptr<eng::AudioClip> se, float volume = 1);

    // Routines of this object (start them on it): the music rises from 0 to
    // _BGM_volume (x targetVolume) in FadeTime seconds, or falls to 0 and stops.
    eng::Routine FadeInBGM(std::shared_ptr<eng::AudioClip> bgm, float FadeTime, float targetVolume = 1);
    eng::Routine FadeOutBGM(float FadeTime);

    // The music source's volume now.
    float musicVolume() const { return BGM.volume; }

protected:
    void awake() override;

private:
    void play(Source& source, std::shared_ptr<eng::AudioClip> clip);
    void applyVolume(Source& source, float volume);
};
