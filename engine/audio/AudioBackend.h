#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

enum class AudioChannel { Music, Sound, Interface };
inline constexpr int kAudioChannelCount = 3;

const char* toString(AudioChannel channel);

// What makes the sound: the audio system tells it about each voice by id.
// Volumes are the effective ones (the voice's volume times its channel's).
// The audio system's own clock decides when a clip ends; the backend is told
// to stop then as well, so both agree.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(int id, AudioChannel channel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
    virtual void stop(int id) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;
};

// One notification as a recording backend saw it. Every kind carries the
// voice's channel and clip name, so a reader can pick out one channel.
struct AudioEvent {
    enum class Kind { Play, Stop, Pause, Resume, Volume };
    Kind kind = Kind::Play;
    int id = 0;
    AudioChannel channel = AudioChannel::Sound;
    std::string clip;
    float volume = 0;   // Play and Volume
    bool loop = false;  // Play

    friend bool operator==(const AudioEvent&, const AudioEvent&) = default;
};

// "play music bgm14 #1 vol 0.5 loop", for test failures and logs.
std::ostream& operator<<(std::ostream& os, const AudioEvent& e);

// The backend until a real one is installed: makes no sound and records every
// notification in order. Only the newest kMaxEvents are kept, so a build that
// runs with it for hours does not grow without end.
class RecordingAudioBackend final : public AudioBackend {
public:
    static constexpr size_t kMaxEvents = 4096;

    void play(int id, AudioChannel channel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void setVolume(int id, float volume) override;

    const std::vector<AudioEvent>& events() const { return m_events; }
    // The events so far; the record starts over.
    std::vector<AudioEvent> take();

private:
    struct Known {
        AudioChannel channel;
        std::string clip;
    };
    void record(AudioEvent e);
    AudioEvent about(AudioEvent::Kind kind, int id) const;

    std::vector<AudioEvent> m_events;
    std::unordered_map<int, Known> m_known;
};

}  // namespace eng
