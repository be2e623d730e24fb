#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/Texture.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace eng::video {

class MemoryInput;

// Where a film's bytes come from: a file, or bytes in memory (a clip built
// into the application, a film of an asset package).
struct FilmSource {
    std::filesystem::path file;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    std::string name;  // for log lines

    static FilmSource ofFile(std::filesystem::path path);
    static FilmSource ofBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string name);
};

struct FilmInfo {
    int width = 0;
    int height = 0;
    double framesPerSecond = 0;  // the film's own rate; 30 when it does not say
    double durationSeconds = 0;  // as the container says; 0 when unknown
    bool hasSound = false;
};

// The film's sound, decoded whole: interleaved 16-bit samples at the film's own rate.
struct FilmSound {
    int sampleRate = 0;
    int channels = 0;  // 1 or 2
    std::vector<int16_t> samples;

    double seconds() const { return sampleRate > 0 && channels > 0 ? double(samples.size()) / channels / sampleRate : 0; }
    // A WAV file of the samples, as the audio system loads clips.
    std::vector<uint8_t> toWav() const;
};

// Reads an MP4 film picture by picture with FFmpeg. Only the MP4 container is
// read, and only from a plain file or memory: a film is outside input, and
// other containers can name further files or addresses to open.
//
// The decoder keeps the picture shown now and the one after it, so a player
// can tell when the next is due without decoding ahead further.
class FilmDecoder {
public:
    static constexpr int kMaxSide = 4096;
    // Films are short; a longer sound track is cut here.
    static constexpr double kMaxSoundSeconds = 20 * 60;

    // The decoder with the first picture ready as the next one, or nullptr and
    // the reason (unreadable, not an MP4 film, no picture track, no decodable picture).
    [[nodiscard]] static std::unique_ptr<FilmDecoder> open(const FilmSource& source, std::string& error);
    ~FilmDecoder();
    FilmDecoder(const FilmDecoder&) = delete;
    FilmDecoder& operator=(const FilmDecoder&) = delete;

    const FilmInfo& info() const { return m_info; }
    double frameSeconds() const { return 1.0 / m_info.framesPerSecond; }

    // The next picture exists; false at the end of the film.
    bool hasNext() const { return m_hasNext; }
    // Its time from the film's start, in seconds.
    double nextTime() const { return m_nextTime; }
    // The next picture becomes the current one and the one after it is
    // decoded. False (with error()) when the film breaks off.
    [[nodiscard]] bool advance();
    double currentTime() const { return m_currentTime; }
    bool hasCurrent() const { return m_hasCurrent; }
    const std::string& error() const { return m_error; }

    // Draws the current picture into the texture, RGBA, at the texture's size
    // (made the film's size when it has none); the texture's revision moves on.
    void drawCurrent(Texture& texture);

    // The whole sound track of the source; nothing (with the reason) when it
    // has none or it cannot be decoded.
    [[nodiscard]] static std::optional<FilmSound> decodeSound(const FilmSource& source, std::string& error);

private:
    FilmDecoder() = default;
    [[nodiscard]] bool decodeNext();

    std::unique_ptr<MemoryInput> m_input;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_current = nullptr;
    AVFrame* m_next = nullptr;
    SwsContext* m_scaler = nullptr;
    std::vector<uint8_t> m_scratch;
    int m_stream = -1;
    double m_timeBase = 0;
    int64_t m_firstPts = INT64_MIN;
    int64_t m_decoded = 0;
    bool m_flushing = false;
    bool m_hasNext = false;
    bool m_hasCurrent = false;
    double m_nextTime = 0;
    double m_currentTime = 0;
    FilmInfo m_info;
    std::string m_error;
};

}  // namespace eng::video
