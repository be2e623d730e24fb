/*
 * Keeps the playing voices in a map by id and passes each change on to the backend. Calls from the
 * game act at once, while beginFrame() moves fades and clip clocks forward and stops what has
 * ended. A voice stores its own volume, and the channel factor is multiplied in only when the
 * backend is told. Ids only grow, so the map's order is also the order of starting.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Sums of frame deltas drift by a few ulps (sixty 1/60 s frames fall short of
// one second), so a moment counts as reached within a microsecond.
constexpr double kTimeEpsilon = 1e-6;

// Stored volumes are compared with == to skip needless calls, which works because NaN, unequal
// even to itself, is turned into 0 here.
float clampVolume(float v) {
    if (!(v > 0)) return 0;  // NaN too
    return v > 1 ? 1 : v;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : m_engine(engine), m_backend(std::make_unique<RecordingAudioBackend>()) {
    // The listener is removed in the destructor, so it never outlives this service.
    m_sceneListener = m_engine.addSceneLoadedListener([this](const std::string&) { stopEverything(); });
}

AudioSystem::~AudioSystem() {
    m_engine.removeSceneLoadedListener(m_sceneListener);
    // Runs while m_backend still exists, so the backend hears a stop for each remaining voice.
    stopEverything();
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    m_backend = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    for (auto& [id, v] : m_voices) {
        // effective() gives a voice in mid-fade its present level. play() has no paused argument,
        // so a paused voice needs the second call.
        m_backend->play(id, v.channel, v.clip, effective(v), v.loop);
        if (v.paused) m_backend->pause(id);
    }
}

void AudioSystem::setChannelVolume(AudioChannel channel, float factor) {
    float& slot = m_channelVolume[size_t(channel)];
    const float clamped = clampVolume(factor);
    if (slot == clamped) return;
    slot = clamped;
    for (auto& [id, v] : m_voices)
        if (v.channel == channel) m_backend->setVolume(id, effective(v));
}

int AudioSystem::play(AudioChannel channel, std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    if (!clip) {
        log::warn("audio: nothing to play on the ", toString(channel), " channel (no clip)");
        return 0;
    }
    // Counting up first makes the first id 1 and leaves 0 to mean that nothing was started.
    const int id = ++m_nextId;
    Voice v;
    v.channel = channel;
    v.clip = std::move(clip);
    v.volume = clampVolume(volume);
    v.loop = loop;
    v.startFrame = m_engine.time().frameCount;
    // The clip has been moved into the map by now, so the backend call must use the placed voice
    // and not `clip`.
    auto& placed = m_voices.emplace(id, std::move(v)).first->second;
    m_backend->play(id, channel, placed.clip, effective(placed), loop);
    return id;
}

bool AudioSystem::isPaused(int id) const {
    auto it = m_voices.find(id);
    return it != m_voices.end() && it->second.paused;
}

void AudioSystem::pause(int id) {
    auto it = m_voices.find(id);
    if (it == m_voices.end() || it->second.paused) return;
    it->second.paused = true;
    m_backend->pause(id);
}

void AudioSystem::resume(int id) {
    auto it = m_voices.find(id);
    if (it == m_voices.end() || !it->second.paused) return;
    it->second.paused = false;
    m_backend->resume(id);
}

void AudioSystem::stop(int id) {
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    m_voices.erase(it);
    m_backend->stop(id);
}

void AudioSystem::stopAll(AudioChannel channel) {
    // playingIds() returns a copy, so stop() can erase from the map during this loop.
    for (int id : playingIds(channel)) stop(id);
}

void AudioSystem::stopEverything() {
    while (!m_voices.empty()) stop(m_voices.begin()->first);
}

// Expects a clamped volume and leaves the fade alone, so beginFrame() can use it for each step of
// a fade.
void AudioSystem::changeVolume(int id, Voice& v, float volume) {
    if (v.volume == volume) return;
    v.volume = volume;
    m_backend->setVolume(id, effective(v));
}

void AudioSystem::setVolume(int id, float volume) {
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    it->second.fade.reset();
    changeVolume(id, it->second, clampVolume(volume));
}

void AudioSystem::fadeTo(int id, float target, double seconds, bool stopAtEnd) {
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    Voice& v = it->second;
    const float to = clampVolume(target);
    // Written as a negation so that NaN is taken here along with zero and negative times. A fade
    // that is stored therefore has a length beginFrame() can divide by.
    if (!(seconds > kTimeEpsilon)) {
        v.fade.reset();
        changeVolume(id, v, to);
        // stop() erases the voice, so `v` must not be used after this.
        if (stopAtEnd) stop(id);
        return;
    }
    Fade f;
    // Starting from the present volume lets a new fade take over a running one without a jump.
    f.from = v.volume;
    f.to = to;
    f.seconds = seconds;
    f.stopAtEnd = stopAtEnd;
    f.startFrame = m_engine.time().frameCount;
    v.fade = f;
}

std::shared_ptr<AudioClip> AudioSystem::clipOf(int id) const {
    auto it = m_voices.find(id);
    return it == m_voices.end() ? nullptr : it->second.clip;
}

std::vector<int> AudioSystem::playingIds(AudioChannel channel) const {
    std::vector<int> ids;
    for (const auto& [id, v] : m_voices)
        if (v.channel == channel) ids.push_back(id);
    return ids;
}

void AudioSystem::beginFrame() {
    const double dt = m_engine.time().unscaledDeltaTime;
    const uint64_t frame = m_engine.time().frameCount;
    // Ended voices are gathered and stopped after the loop, since erasing one inside it would
    // break the iteration.
    std::vector<int> finished;
    for (auto& [id, v] : m_voices) {
        if (v.paused) continue;
        // A fade begun in this same frame waits for the next delta, even on a voice that started
        // long ago.
        if (v.fade && v.fade->startFrame != frame) {
            Fade& f = *v.fade;
            f.elapsed += dt;
            const bool done = f.elapsed >= f.seconds - kTimeEpsilon;
            const double t = done ? 1.0 : f.elapsed / f.seconds;
            // From 1 to 0 over 2 seconds, a first delta of 0.5 gives t = 0.25 and volume 0.75. The
            // last step sets the target itself, free of rounding.
            changeVolume(id, v, done ? f.to : float(double(f.from) + (double(f.to) - double(f.from)) * t));
            if (done) {
                // `f` refers into v.fade, so the flag is copied before the reset.
                const bool stopNow = f.stopAtEnd;
                v.fade.reset();
                if (stopNow) {
                    finished.push_back(id);
                    continue;
                }
            }
        }
        if (v.startFrame == frame) continue;
        v.elapsed += dt;
        // The clip is not null here, because play() refuses a voice without one.
        if (!v.loop && v.elapsed >= v.clip->lengthSeconds - kTimeEpsilon) finished.push_back(id);
    }
    for (int id : finished) stop(id);
}

}  // namespace eng
