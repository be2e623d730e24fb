#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace eng {

// The voices being played, in three channels (music, sounds, interface
// sounds), each with its own volume factor. A voice plays at its clip volume
// (clamped to 0..1) times its channel's factor.
//
// Time is the unscaled frame clock, advanced at the start of each frame, so
// pausing the game's time scale neither stops music nor stretches fades. A
// voice started during a frame counts from the next one. A clip that does not
// loop ends once its length has passed; a paused voice's clock (and fade) stands
// still. Every voice is dropped when a new scene has loaded: music for a scene
// is best started from a component's start(), which runs after that.
class AudioSystem final : public EngineService {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Install at start-up; voices already playing are announced to the new
    // backend. nullptr puts a recording backend back.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *m_backend; }

    // Clamped to 0..1; the channel's voices follow at once.
    void setChannelVolume(AudioChannel channel, float factor);
    float channelVolume(AudioChannel channel) const { return m_channelVolume[size_t(channel)]; }

    // The new voice's id (> 0), or 0 when there is no clip.
    int play(AudioChannel channel, std::shared_ptr<AudioClip> clip, float volume = 1, bool loop = false);

    // A paused voice still counts as playing until it is stopped or ends.
    bool isPlaying(int id) const { return m_voices.count(id) != 0; }
    bool isPaused(int id) const;
    void pause(int id);
    void resume(int id);
    void stop(int id);
    void stopAll(AudioChannel channel);
    void stopEverything();

    // Sets the voice's own volume (clamped to 0..1) and ends any fade on it.
    void setVolume(int id, float volume);
    // Moves the voice's volume linearly to target over the next seconds of
    // unscaled time; stopAtEnd stops the voice when it gets there. A later
    // fadeTo or setVolume replaces it.
    void fadeTo(int id, float target, double seconds, bool stopAtEnd);

    // nullptr for an id that is not playing.
    std::shared_ptr<AudioClip> clipOf(int id) const;
    // The channel's voices in the order they were started.
    std::vector<int> playingIds(AudioChannel channel) const;

    void beginFrame() override;

private:
    struct Fade {
        float from = 0;
        float to = 0;
        double seconds = 0;
        double elapsed = 0;
        bool stopAtEnd = false;
        uint64_t startFrame = 0;
    };
    struct Voice {
        AudioChannel channel = AudioChannel::Sound;
        std::shared_ptr<AudioClip> clip;
        float volume = 1;
        bool loop = false;
        bool paused = false;
        double elapsed = 0;
        uint64_t startFrame = 0;
        std::optional<Fade> fade;
    };

    float effective(const Voice& v) const { return v.volume * m_channelVolume[size_t(v.channel)]; }
    void changeVolume(int id, Voice& v, float volume);

    Engine& m_engine;
    std::unique_ptr<AudioBackend> m_backend;
    std::map<int, Voice> m_voices;
    std::array<float, kAudioChannelCount> m_channelVolume{1, 1, 1};
    int m_nextId = 0;
    int m_sceneListener = 0;
};

}  // namespace eng
