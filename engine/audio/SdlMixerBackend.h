#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace eng {

// Plays voices through SDL_mixer on the machine's audio device. Every voice is
// one mixer channel; clips are decoded once (WAV and Ogg Vorbis) and kept while
// any voice of theirs plays. Only the audio subsystem of SDL is started here,
// so the renderer still picks its own video driver.
class SdlMixerBackend final : public AudioBackend {
public:
    // A backend on the default device, or nullptr with the reason when there is
    // no usable device (the caller keeps the recording backend then).
    [[nodiscard]] static std::unique_ptr<SdlMixerBackend> open(std::string& reason);
    ~SdlMixerBackend() override;

    void play(int id, AudioChannel channel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void setVolume(int id, float volume) override;

    // The mixer channel that plays the voice, or -1.
    int mixerChannelOf(int id) const;

private:
    SdlMixerBackend() = default;
    struct Decoded {
        std::shared_ptr<AudioClip> clip;  // keeps the bytes the chunk was made from alive
        Mix_Chunk* chunk = nullptr;
        int users = 0;
    };
    // The mixer channel still plays this voice (SDL reuses a channel once its
    // sound ended, possibly before our clock ends the voice).
    bool owns(int id, int mixerChannel) const;
    void release(int id);

    std::unordered_map<const AudioClip*, Decoded> m_decoded;
    std::unordered_map<int, int> m_channelOfVoice;
    std::unordered_map<int, const AudioClip*> m_clipOfVoice;
    std::vector<int> m_voiceOnChannel;  // by mixer channel; 0 when free
};

}  // namespace eng
