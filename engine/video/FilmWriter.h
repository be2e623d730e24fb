#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/image/Texture.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace eng::video {

class MemoryOutput;

// Encodes pictures and a mono sound track into an MP4 film in memory with
// FFmpeg: H.264 pictures (MPEG-4 Part 2 where FFmpeg has no H.264 encoder)
// and AAC sound. One encoder thread and FFmpeg's bit-exact flags, so the
// same input gives the same bytes on this machine.
class FilmWriter {
public:
    struct Spec {
        int width = 0;   // even, 16 to 4096
        int height = 0;  // even, 16 to 4096
        int framesPerSecond = 24;
        int sampleRate = 0;  // 0: no sound track
        std::string title;   // kept in the film's metadata when not empty
    };

    [[nodiscard]] static std::unique_ptr<FilmWriter> open(const Spec& spec, std::string& error);
    ~FilmWriter();
    FilmWriter(const FilmWriter&) = delete;
    FilmWriter& operator=(const FilmWriter&) = delete;

    // The next picture, RGBA at the film's size.
    [[nodiscard]] bool addPicture(const Texture& picture, std::string& error);
    // More mono samples of the sound track.
    [[nodiscard]] bool addSound(std::span<const int16_t> samples, std::string& error);
    // Ends the film and gives its bytes.
    [[nodiscard]] std::optional<std::vector<uint8_t>> finish(std::string& error);

    const std::string& videoCodecName() const { return m_videoCodecName; }

private:
    FilmWriter() = default;
    [[nodiscard]] bool encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error);
    [[nodiscard]] bool encodeSoundFrame(int samples, std::string& error);

    std::unique_ptr<MemoryOutput> m_output;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_video = nullptr;
    AVCodecContext* m_audio = nullptr;
    AVStream* m_videoStream = nullptr;
    AVStream* m_audioStream = nullptr;
    AVFrame* m_picture = nullptr;
    AVFrame* m_sound = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
    Spec m_spec;
    std::vector<float> m_pendingSound;
    std::vector<uint8_t> m_scratch;
    int64_t m_pictures = 0;
    int64_t m_soundSamples = 0;
    bool m_headerWritten = false;
    bool m_finished = false;
    std::string m_videoCodecName;
};

}  // namespace eng::video
