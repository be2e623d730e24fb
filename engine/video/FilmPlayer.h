#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/VideoPlayer.h"
#include "engine/video/FilmDecoder.h"

namespace eng {
class Engine;
struct AudioClip;
}  // namespace eng

namespace eng::video {

// The film player of the desktop and of headless runs: decodes MP4 films with
// FFmpeg on the main thread and keeps the picture due now in picture(), which
// the screen draws like any other texture; the sound track plays through the
// engine's audio system (music channel) from the moment the film starts.
//
// Time is the engine's unscaled frame clock, so a headless run shows the same
// frames as a window and a test can step through a film frame by frame. The
// film is prepared inside prepare() (events still arrive at the next frame
// start); an address that is not a local file is refused.
class FilmPlayer final : public device::VideoPlayer {
public:
    // Pictures larger than this are scaled down (shape kept) before upload.
    static constexpr int kMaxPictureWidth = 720;
    static constexpr int kMaxPictureHeight = 1280;

    explicit FilmPlayer(Engine& engine);
    ~FilmPlayer() override;

    void setListener(Listener listener) override { m_listener = std::move(listener); }
    void prepare(const std::string& pathOrAddress) override;
    void prepareClip(const VideoClipPtr& clip) override;
    bool isPrepared() const override { return m_state == State::Prepared || m_state == State::Playing; }
    void play() override;
    void stop() override;
    bool isPlaying() const override { return m_state == State::Playing; }
    void setSkippable(bool skippable) override { m_skippable = skippable; }
    int64_t frameIndex() const override { return m_frameIndex; }
    TexturePtr picture() const override { return m_hasPicture ? m_picture : nullptr; }
    void beginFrame() override;

    // The film's facts once prepared.
    std::optional<FilmInfo> info() const;
    // Seconds of film from its start to its end (pictures or sound, whichever is longer).
    double length() const { return m_length; }

private:
    enum class State { Idle, Prepared, Playing };

    void open(FilmSource source);
    void fail(const std::string& why);
    void queue(device::VideoEvent event);
    void stopSound();
    void finish();

    Engine& m_engine;
    Listener m_listener;
    std::vector<device::VideoEvent> m_events;
    FilmSource m_source;
    std::unique_ptr<FilmDecoder> m_decoder;
    std::shared_ptr<AudioClip> m_sound;
    TexturePtr m_picture;
    State m_state = State::Idle;
    bool m_hasPicture = false;
    bool m_skippable = false;
    bool m_rewind = false;
    int64_t m_frameIndex = 0;
    double m_startedAt = 0;
    double m_length = 0;
    int m_voice = 0;
};

}  // namespace eng::video
