/*
 * Names the channels, prints events, and records what the audio system tells its backend. Only
 * play() is given a channel and clip, so it notes them by id and about() fills them into the later
 * events of that voice. The note lasts until the voice stops.
 */
#include "engine/audio/AudioBackend.h"

#include <utility>

namespace eng {

const char* toString(AudioChannel channel) {
    switch (channel) {
        case AudioChannel::Music: return "music";
        case AudioChannel::Sound: return "sound";
        case AudioChannel::Interface: return "interface";
    }
    return "?";
}

std::ostream& operator<<(std::ostream& os, const AudioEvent& e) {
    // Indexed by the value of Kind, so the words must keep the order of that enum.
    static constexpr const char* kKinds[] = {"play", "stop", "pause", "resume", "volume"};
    os << kKinds[int(e.kind)] << ' ' << toString(e.channel) << ' ' << e.clip << " #" << e.id;
    if (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::Volume) os << " vol " << e.volume;
    if (e.kind == AudioEvent::Kind::Play && e.loop) os << " loop";
    return os;
}

void RecordingAudioBackend::play(int id, AudioChannel channel, const std::shared_ptr<AudioClip>& clip, float volume,
                                 bool loop) {
    const std::string name = clip ? clip->name : std::string();
    m_known[id] = {channel, name};
    record({AudioEvent::Kind::Play, id, channel, name, volume, loop});
}

void RecordingAudioBackend::stop(int id) {
    // The event is built before the erase, which would take away the clip name it needs.
    record(about(AudioEvent::Kind::Stop, id));
    m_known.erase(id);
}

void RecordingAudioBackend::pause(int id) { record(about(AudioEvent::Kind::Pause, id)); }

void RecordingAudioBackend::resume(int id) { record(about(AudioEvent::Kind::Resume, id)); }

void RecordingAudioBackend::setVolume(int id, float volume) {
    AudioEvent e = about(AudioEvent::Kind::Volume, id);
    e.volume = volume;
    record(std::move(e));
}

// m_known is kept, so events of voices still playing go on carrying their names.
std::vector<AudioEvent> RecordingAudioBackend::take() { return std::exchange(m_events, {}); }

// An id that is not known gives the default channel, Sound, and an empty clip name.
AudioEvent RecordingAudioBackend::about(AudioEvent::Kind kind, int id) const {
    AudioEvent e;
    e.kind = kind;
    e.id = id;
    if (auto it = m_known.find(id); it != m_known.end()) {
        e.channel = it->second.channel;
        e.clip = it->second.clip;
    }
    return e;
}

void RecordingAudioBackend::record(AudioEvent e) {
    // Dropping half at once keeps the shifting of the vector rare: at 4096 events the oldest 2048
    // go, and the next drop comes 2048 events later.
    if (m_events.size() >= kMaxEvents) m_events.erase(m_events.begin(), m_events.begin() + kMaxEvents / 2);
    m_events.push_back(std::move(e));
}

}  // namespace eng
