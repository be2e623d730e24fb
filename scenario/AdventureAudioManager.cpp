/*
 * Plays the story's music, background sound and effects through three sources, with each requested
 * volume scaled by the one in GameConfig. The Play methods set the source's volume before starting
 * a clip, because the start reads it from there. The fades are routines that move the music's
 * volume once per frame.
 */
#include "scenario/AdventureAudioManager.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "scenario/GameConfig.h"

void AdventureAudioManager::awake() {
    // Until this is set, the volume methods use a factor of 1.
    gameConfig = &GameConfig::Obj();
    object().dontDestroyOnLoad();
}

void AdventureAudioManager::applyVolume(Source& source, float volume) {
    // Stored even when nothing plays, so that the next clip starts at this volume.
    source.volume = volume;
    eng::AudioSystem& audio = engine().service<eng::AudioSystem>();
    if (source.voice != 0 && (audio.isPlaying(source.voice))) audio.setVolume(source.voice, volume);
}

void AdventureAudioManager::SetBGMVolume(float volume) {
    const float config = gameConfig ? gameConfig->_BGM_volume : 1.f;
    // Both sources get the same value, so PlayBGM and PlayBGS each change the other's volume too.
    // A _BGM_volume of 0.5 and a volume of 0.8 give 0.4 for both.
    applyVolume(BGM, config * volume);
    applyVolume(BGS, config * volume);
}

void AdventureAudioManager::SetSEVolume(float volume) {
    applyVolume(SE, (gameConfig ? gameConfig->_SE_volume : 1.f) * volume);
}

void AdventureAudioManager::play(Source& source, std::shared_ptr<eng::AudioClip> clip) {
    eng::AudioSystem& audio = engine().service<eng::AudioSystem>();
    const bool live = source.voice != 0 && audio.isPlaying(source.voice);
    // Clips are compared by name, so the same music loaded again goes on without a restart. An
    // empty clip fails this test and ends what is playing.
    if (live && clip && source.clip && source.clip->name == clip->name) {
        if (audio.isPaused(source.voice)) audio.resume(source.voice);
        return;
    }
    if (live) audio.stop(source.voice);
    source.clip = std::move(clip);
    source.voice = source.clip ? audio.play(source.channel, source.clip, source.volume, source.loop) : 0;
}

void AdventureAudioManager::PlayBGM(std::shared_ptr<eng::AudioClip> bgm, float volume) {
    SetBGMVolume(volume);
    play(BGM, std::move(bgm));
}

void AdventureAudioManager::PlayBGS(std::shared_ptr<eng::AudioClip> bgs, float volume) {
    SetBGMVolume(volume);
    play(BGS, std::move(bgs));
}

void AdventureAudioManager::PlaySE(std::shared_ptr<eng::AudioClip> se, float volume) {
    SetSEVolume(volume);
    // The voice is not kept, so effects overlap and a later SetSEVolume does not reach one already
    // started.
    if (se) engine().service<eng::AudioSystem>().play(SE.channel, se, SE.volume, false);
}

eng::Routine AdventureAudioManager::FadeInBGM(std::shared_ptr<eng::AudioClip> bgm, float FadeTime, float targetVolume) {
    PlayBGM(std::move(bgm), 0);
    const float target = targetVolume * (gameConfig ? gameConfig->_BGM_volume : 1.f);
    // With a target of 0.8, a FadeTime of 2 and frames of 0.1 seconds, each step is 0.04 and the
    // rise takes about 20 frames. A target of 0 skips the loop.
    while (BGM.volume < target) {
        // A fade of no time, or a frame longer than the rest of it, lands on the target.
        const float step = FadeTime > 0 ? target * float(engine().time().deltaTime) / FadeTime : target;
        applyVolume(BGM, std::min(target, BGM.volume + step));
        co_await eng::nextFrame();
    }
    applyVolume(BGM, target);
}

eng::Routine AdventureAudioManager::FadeOutBGM(float FadeTime) {
    const float start = BGM.volume;
    while (BGM.volume > 0) {
        const float step = FadeTime > 0 ? start * float(engine().time().deltaTime) / FadeTime : start;
        applyVolume(BGM, std::max(0.f, BGM.volume - step));
        co_await eng::nextFrame();
    }
    eng::AudioSystem& audio = engine().service<eng::AudioSystem>();
    if (BGM.voice != 0 && audio.isPlaying(BGM.voice)) audio.stop(BGM.voice);
    BGM.voice = 0;
    // With the voice gone this only restores the stored volume, so the source is not left at 0
    // after the fade.
    applyVolume(BGM, start);
}
