/*
 * Plays one film at a time against the engine's unscaled clock. prepare() and prepareClip() lead
 * to open(), which readies the decoder, the whole sound track and the texture; play() shows the
 * first picture and starts the sound, and beginFrame() then moves the pictures on. Events are
 * queued and reach the listener only from beginFrame(), after that frame's pictures have been
 * handled. A film that has ended goes back to Prepared with m_rewind set, and the next play()
 * opens it again.
 */
#include "engine/video/FilmPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/UrlForLog.h"

namespace eng::video {
namespace {

// A local path from what the callers pass: a plain path or a "file://"
// address; nothing for any other address.
std::optional<std::filesystem::path> localPath(const std::string& pathOrAddress) {
    constexpr std::string_view kFile = "file://";
    if (pathOrAddress.compare(0, kFile.size(), kFile) == 0) return std::filesystem::path(pathOrAddress.substr(kFile.size()));
    if (pathOrAddress.find("://") != std::string::npos) return std::nullopt;
    return std::filesystem::path(pathOrAddress);
}

// The picture's size: the film's, scaled down to fit the limits with its shape kept.
std::pair<int, int> pictureSize(int w, int h) {
    // Never above 1, so small films are not enlarged. 1920x1080 gets 0.375, which makes 720x405
    // and, with even sides, 720x404. Both sides must be above zero, which FilmDecoder::open() has
    // checked.
    const double scale = std::min({1.0, double(FilmPlayer::kMaxPictureWidth) / w, double(FilmPlayer::kMaxPictureHeight) / h});
    // Even sides keep the colour planes aligned when scaling.
    auto side = [scale](int v) { return std::max(2, int(std::lround(v * scale)) & ~1); };
    return {scale < 1 ? side(w) : w, scale < 1 ? side(h) : h};
}

}  // namespace

// The texture exists from the start, so open() can compare sizes without a null check; picture()
// hides it until m_hasPicture is set.
FilmPlayer::FilmPlayer(Engine& engine) : m_engine(engine), m_picture(std::make_shared<Texture>()) {
    m_picture->name = "film";
}

FilmPlayer::~FilmPlayer() { stopSound(); }

void FilmPlayer::queue(device::VideoEvent event) { m_events.push_back(std::move(event)); }

// Leaves m_hasPicture alone, so a film that breaks off midway keeps showing its last picture.
void FilmPlayer::fail(const std::string& why) {
    log::error("film ", m_source.name.empty() ? std::string("(unnamed)") : m_source.name, ": ", why);
    stopSound();
    m_decoder.reset();
    m_state = State::Idle;
    queue({device::VideoEvent::Type::Error, why});
}

void FilmPlayer::prepare(const std::string& pathOrAddress) {
    std::optional<std::filesystem::path> path = localPath(pathOrAddress);
    if (!path) {
        // Must come before fail(): stop() empties the event queue and would take the Error with
        // it.
        stop();
        m_source = FilmSource{};
        m_source.name = urlForLog(pathOrAddress);
        fail("only films stored on this device are played");
        return;
    }
    open(FilmSource::ofFile(*path));
}

void FilmPlayer::prepareClip(const VideoClipPtr& clip) {
    if (!clip || !clip->bytes) {
        stop();
        m_source = FilmSource{};
        fail("the clip holds no film");
        return;
    }
    open(FilmSource::ofBytes(clip->bytes, clip->name));
}

void FilmPlayer::open(FilmSource source) {
    stop();
    m_source = std::move(source);
    std::string why;
    m_decoder = FilmDecoder::open(m_source, why);
    if (!m_decoder) {
        fail(why);
        return;
    }
    const FilmInfo& info = m_decoder->info();
    m_sound.reset();
    // Trouble with the sound does not fail the film. The track is decoded whole here, so a long
    // one holds up the call.
    if (info.hasSound) {
        std::string soundWhy;
        if (auto sound = FilmDecoder::decodeSound(m_source, soundWhy); sound && !sound->samples.empty())
            m_sound = loadClip(m_source.name + " (sound)", sound->toWav());
        else
            log::warn("film ", m_source.name, ": plays without sound: ", soundWhy);
    }
    const auto [w, h] = pictureSize(info.width, info.height);
    if (m_picture->width != w || m_picture->height != h) {
        // A new texture, so a renderer holding the old one uploads afresh.
        m_picture = std::make_shared<Texture>(w, h, "film");
    }
    // With 4.0 s by the container and 4.6 s of sound, the length is 4.6.
    m_length = std::max(info.durationSeconds, m_sound ? m_sound->lengthSeconds : 0.0);
    m_state = State::Prepared;
    m_rewind = false;
    queue({device::VideoEvent::Type::Prepared, {}});
}

std::optional<FilmInfo> FilmPlayer::info() const {
    if (!m_decoder) return std::nullopt;
    return m_decoder->info();
}

void FilmPlayer::play() {
    if (m_state == State::Playing) return;
    if (m_state != State::Prepared || !m_decoder) {
        log::warn("film not played: it is not prepared");
        return;
    }
    // The decoder only moves forward, so a replay needs a new one.
    if (m_rewind) {
        // A film that has ended plays again from its start.
        FilmSource source = m_source;
        open(std::move(source));
        // Reopening queued another Prepared; the listener does not get it for a replay.
        m_events.clear();
        if (m_state != State::Prepared) return;
    }
    // open() left the first picture waiting as the next one; this makes it current.
    if (!m_decoder->advance()) {
        fail(m_decoder->error());
        return;
    }
    m_state = State::Playing;
    // Zero for the film's clock, read after any reopening. beginFrame() measures the position from
    // here.
    m_startedAt = m_engine.time().unscaledTime;
    m_frameIndex = 1;
    m_decoder->drawCurrent(*m_picture);
    m_hasPicture = true;
    if (m_sound) m_voice = m_engine.service<AudioSystem>().play(AudioChannel::Music, m_sound, 1, false);
}

void FilmPlayer::stopSound() {
    if (m_voice == 0) return;
    // The audio system may be absent and the voice may have run out by itself, so both are checked
    // before stopping it.
    if (AudioSystem* audio = m_engine.findService<AudioSystem>(); audio && audio->isPlaying(m_voice)) audio->stop(m_voice);
    m_voice = 0;
}

// Keeps m_source, which fail() uses for its log line. The queue is cleared last.
void FilmPlayer::stop() {
    stopSound();
    m_decoder.reset();
    m_sound.reset();
    m_state = State::Idle;
    m_hasPicture = false;
    m_frameIndex = 0;
    m_length = 0;
    // Answers about the film that was dropped no longer apply.
    m_events.clear();
}

// Decoder and last picture stay, so picture() goes on returning the final one.
void FilmPlayer::finish() {
    stopSound();
    m_state = State::Prepared;
    m_rewind = true;
    queue({device::VideoEvent::Type::Ended, {}});
}

void FilmPlayer::beginFrame() {
    if (m_state == State::Playing && m_decoder) {
        const double position = m_engine.time().unscaledTime - m_startedAt;
        bool moved = false;
        // Catches up after a slow frame: if 0.1 s has passed at 30 pictures per second, about
        // three are decoded but only the last is drawn. The tiny margin absorbs rounding.
        while (m_decoder->hasNext() && m_decoder->nextTime() <= position + 1e-9) {
            if (!m_decoder->advance()) {
                fail(m_decoder->error());
                break;
            }
            ++m_frameIndex;
            moved = true;
        }
        // fail() above drops the decoder and leaves Playing, so the state is checked again before
        // the decoder is used.
        if (m_state == State::Playing) {
            if (moved) m_decoder->drawCurrent(*m_picture);
            // The last picture is shown for its full time: one at 2.0 s at 25 per second lasts
            // until 2.04 s, or longer if m_length says so.
            const double picturesEnd = m_decoder->hasNext() ? 0 : m_decoder->currentTime() + m_decoder->frameSeconds();
            if (!m_decoder->hasNext() && position + 1e-9 >= std::max(picturesEnd, m_length)) finish();
        }
    }
    if (m_events.empty()) return;
    // Moved out first, because a listener may call back into the player and change the queue.
    // Events queued meanwhile wait for the next frame.
    std::vector<device::VideoEvent> events = std::move(m_events);
    m_events.clear();
    for (const device::VideoEvent& e : events) {
        if (!m_listener) break;
        // A copy, so a listener that replaces itself does not destroy the function being run; the
        // check above is repeated because it may also remove itself.
        Listener listener = m_listener;
        listener(e);
    }
}

}  // namespace eng::video
