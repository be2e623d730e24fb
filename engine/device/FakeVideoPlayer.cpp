/*
 * Plays a film as a small state machine driven by the frame clock. Preparing takes a scripted
 * reply and schedules its outcome; play() notes the start time and frame, and beginFrame() works
 * out progress from these. Deliveries for the film share one tag, so a new film or a stop drops
 * them together.
 */
#include "engine/device/FakeVideoPlayer.h"

#include "engine/core/Log.h"

namespace eng::device {

void FakeVideoPlayer::emit(VideoEvent event) {
    if (!m_listener) return;
    Listener listener = m_listener;
    listener(event);
}

void FakeVideoPlayer::prepare(const std::string& pathOrAddress) { startPreparing("prepare", pathOrAddress); }

void FakeVideoPlayer::prepareClip(const VideoClipPtr& clip) { startPreparing("prepareClip", clip ? clip->name : std::string()); }

void FakeVideoPlayer::startPreparing(const char* callName, const std::string& source) {
    Reply reply = m_script.onCall(callName, {source});
    // Without this, the previous film's answer or a waiting skip could act on the new one.
    m_script.cancel(kTag);
    m_source = source;
    m_state = State::Preparing;
    m_frameIndex = 0;
    if (reply.kind == Reply::Kind::Never) return;
    m_script.schedule(reply.frames, [this, reply] {
        if (reply.kind == Reply::Kind::Answer) {
            m_state = State::Prepared;
            emit({VideoEvent::Type::Prepared, {}});
        } else {
            m_state = State::Idle;
            emit({VideoEvent::Type::Error, reply.error});
        }
    }, kTag);
}

void FakeVideoPlayer::play() {
    m_script.record("play");
    if (m_state == State::Playing) return;
    if (m_state != State::Prepared) {
        log::warn("film not played: it is not prepared");
        return;
    }
    m_state = State::Playing;
    m_startedAt = m_time.unscaledTime;
    m_startedFrame = m_time.frameCount;
    m_frameIndex = 1;
}

void FakeVideoPlayer::stop() {
    m_script.record("stop");
    m_script.cancel(kTag);
    m_state = State::Idle;
    m_frameIndex = 0;
}

void FakeVideoPlayer::setSkippable(bool skippable) {
    m_script.record("setSkippable", {skippable ? "true" : "false"});
    m_skippable = skippable;
}

void FakeVideoPlayer::skip() {
    m_script.schedule(1, [this] {
        // Checked when the delivery runs, so a change of state or of skippability after the tap
        // still counts.
        if (m_state == State::Playing && m_skippable) end();
    }, kTag);
}

void FakeVideoPlayer::end() {
    // A film that has ended can be played again from its start.
    m_state = State::Prepared;
    // Comes last, because the listener may call play() at once, which needs the Prepared state.
    emit({VideoEvent::Type::Ended, {}});
}

void FakeVideoPlayer::beginFrame() {
    m_script.runDue();
    // A film started in this same frame, say by a listener during runDue(), stays at frame 1.
    if (m_state != State::Playing || m_time.frameCount <= m_startedFrame) return;
    // Started in frame 10, the film shows its third frame in frame 12: 12 - 10 + 1.
    m_frameIndex = int64_t(m_time.frameCount - m_startedFrame) + 1;
    auto it = m_lengths.find(m_source);
    const double length = it == m_lengths.end() ? kDefaultPlayLength : it->second;
    // The tolerance absorbs the rounding of summed frame durations.
    if (m_time.unscaledTime - m_startedAt + 1e-9 >= length) end();
}

}  // namespace eng::device
