#pragma once

#include <map>

#include "engine/device/ReplyScript.h"
#include "engine/device/VideoPlayer.h"

namespace eng::device {

// A film player on a machine without one. "prepare" (and "prepareClip", by the
// clip's name) is answered per script (an answer reports Prepared, a failure
// Error; nothing scripted means the film never becomes ready). A playing film
// runs for its scripted length, counted on the unscaled frame clock, shows one
// frame per engine frame, and reports Ended at the first frame start at or
// after its end. It has no picture.
class FakeVideoPlayer final : public VideoPlayer {
public:
    static constexpr double kDefaultPlayLength = 1.0;

    explicit FakeVideoPlayer(const FrameTime& time) : m_time(time), m_script(time) {}

    void setListener(Listener listener) override { m_listener = std::move(listener); }
    void prepare(const std::string& pathOrAddress) override;
    void prepareClip(const VideoClipPtr& clip) override;
    bool isPrepared() const override { return m_state == State::Prepared || m_state == State::Playing; }
    void play() override;
    void stop() override;
    bool isPlaying() const override { return m_state == State::Playing; }
    void setSkippable(bool skippable) override;
    int64_t frameIndex() const override { return m_frameIndex; }
    TexturePtr picture() const override { return nullptr; }
    void beginFrame() override;

    ReplyScript& script() { return m_script; }
    // How long the film of that address (or clip name) plays; kDefaultPlayLength when not set.
    void setPlayLength(const std::string& source, double seconds) { m_lengths[source] = seconds; }
    // The player taps to skip; honoured at the next frame start when the film is skippable.
    void skip();

private:
    enum class State { Idle, Preparing, Prepared, Playing };
    static constexpr const char* kTag = "film";

    void emit(VideoEvent event);
    void startPreparing(const char* callName, const std::string& source);
    void end();

    const FrameTime& m_time;
    ReplyScript m_script;
    Listener m_listener;
    std::map<std::string, double> m_lengths;
    std::string m_source;
    State m_state = State::Idle;
    bool m_skippable = false;
    double m_startedAt = 0;
    uint64_t m_startedFrame = 0;
    int64_t m_frameIndex = 0;
};

}  // namespace eng::device
