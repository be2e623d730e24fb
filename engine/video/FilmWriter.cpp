/*
 * Encodes RGBA pictures and optional mono sound into an MP4 film held in memory. open() checks the
 * spec, sets up encoders, streams and converter, and writes the header; addPicture() and
 * addSound() then feed their encoders, and finish() drains them, writes the trailer and hands over
 * the bytes. Encoded packets of both tracks pass through encode() into the same container. Once
 * finish() has been called, even if it failed, the writer accepts nothing more.
 */
#include "engine/video/FilmWriter.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/macros.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "engine/video/FfmpegIo.h"

namespace eng::video {
namespace {

// Bits per second, for the single channel.
constexpr int kSoundBitRate = 64000;

// Prefers libx264 and falls back to MPEG-4 when it is missing. The caller owns the result, and the
// name is filled in only once the encoder has opened.
AVCodecContext* openVideo(const FilmWriter::Spec& spec, bool globalHeader, std::string& name, std::string& error) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) {
        error = "FFmpeg has no film encoder here";
        return nullptr;
    }
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) {
        error = "out of memory";
        return nullptr;
    }
    c->width = spec.width;
    c->height = spec.height;
    // One tick per picture, so a timestamp is simply the picture's number: at 25 per second,
    // picture 50 stands at 2 s.
    c->time_base = {1, spec.framesPerSecond};
    c->framerate = {spec.framesPerSecond, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // At most two seconds between key pictures: 60 pictures at 30 per second.
    c->gop_size = spec.framesPerSecond * 2;
    c->thread_count = 1;
    c->flags |= AV_CODEC_FLAG_BITEXACT;
    // The container wants the codec's setup data in its own header instead of in the stream. This
    // has to be set before the encoder is opened, as that is when the data is made.
    if (globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (std::string(codec->name) == "libx264") {
        // The crf setting steers by quality, so this branch sets no bit rate.
        av_opt_set(c->priv_data, "preset", "veryfast", 0);
        av_opt_set(c->priv_data, "crf", "28", 0);
    } else {
        // An eighth of a bit per pixel: 640x360 at 30 per second gives 864,000 bits per second.
        c->bit_rate = int64_t(spec.width) * spec.height * spec.framesPerSecond / 8;
    }
    const int r = avcodec_open2(c, codec, nullptr);
    if (r < 0) {
        avcodec_free_context(&c);
        error = std::string("the ") + codec->name + " encoder refuses the film (" + ffmpegError(r) + ")";
        return nullptr;
    }
    name = codec->name;
    return c;
}

AVCodecContext* openAudio(int sampleRate, bool globalHeader, std::string& error) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    AVCodecContext* c = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!c) {
        error = "FFmpeg has no AAC encoder here";
        return nullptr;
    }
    c->sample_rate = sampleRate;
    // Planar float is the format FFmpeg's AAC encoder takes; addSound() converts to it.
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&c->ch_layout, 1);
    c->bit_rate = kSoundBitRate;
    // One tick per sample, which is how encodeSoundFrame() counts its timestamps.
    c->time_base = {1, sampleRate};
    c->thread_count = 1;
    c->flags |= AV_CODEC_FLAG_BITEXACT;
    if (globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Opening also sets frame_size, which addSound() reads to cut the sound into frames.
    const int r = avcodec_open2(c, codec, nullptr);
    if (r < 0) {
        avcodec_free_context(&c);
        error = "the AAC encoder refuses the sound (" + ffmpegError(r) + ")";
        return nullptr;
    }
    return c;
}

}  // namespace

std::unique_ptr<FilmWriter> FilmWriter::open(const Spec& spec, std::string& error) {
    // The sides must be even because YUV420P stores colour at half the width and half the height.
    if (spec.width < 16 || spec.height < 16 || spec.width > 4096 || spec.height > 4096 || spec.width % 2 || spec.height % 2) {
        error = "a film's sides must be even and from 16 to 4096";
        return nullptr;
    }
    if (spec.framesPerSecond < 1 || spec.framesPerSecond > 120) {
        error = "a film's rate must be from 1 to 120 frames per second";
        return nullptr;
    }
    if (spec.sampleRate != 0 && (spec.sampleRate < 8000 || spec.sampleRate > 48000)) {
        error = "a film's sound rate must be from 8000 to 48000";
        return nullptr;
    }
    quietFfmpegLog();
    // As the object exists from here, each failure below can simply return and the destructor
    // frees what has been made.
    std::unique_ptr<FilmWriter> w(new FilmWriter());
    w->m_spec = spec;
    w->m_output = std::make_unique<MemoryOutput>();
    if (!w->m_output->context() || avformat_alloc_output_context2(&w->m_format, nullptr, "mp4", nullptr) < 0 || !w->m_format) {
        error = "FFmpeg cannot write MP4 films here";
        return nullptr;
    }
    w->m_format->pb = w->m_output->context();
    w->m_format->flags |= AVFMT_FLAG_BITEXACT;
    const bool globalHeader = (w->m_format->oformat->flags & AVFMT_GLOBALHEADER) != 0;

    w->m_video = openVideo(spec, globalHeader, w->m_videoCodecName, error);
    if (!w->m_video) return nullptr;
    w->m_videoStream = avformat_new_stream(w->m_format, nullptr);
    // Copied after the encoder has opened, so that the setup data it produced reaches the
    // container.
    if (!w->m_videoStream || avcodec_parameters_from_context(w->m_videoStream->codecpar, w->m_video) < 0) {
        error = "out of memory";
        return nullptr;
    }
    // Only a request: writing the header may pick another time base, which is why encode()
    // rescales each packet.
    w->m_videoStream->time_base = w->m_video->time_base;
    w->m_videoStream->avg_frame_rate = w->m_video->framerate;

    // A rate of 0 makes a silent film. m_audio then stays null, and the other methods go by that.
    if (spec.sampleRate != 0) {
        w->m_audio = openAudio(spec.sampleRate, globalHeader, error);
        if (!w->m_audio) return nullptr;
        w->m_audioStream = avformat_new_stream(w->m_format, nullptr);
        if (!w->m_audioStream || avcodec_parameters_from_context(w->m_audioStream->codecpar, w->m_audio) < 0) {
            error = "out of memory";
            return nullptr;
        }
        w->m_audioStream->time_base = w->m_audio->time_base;
        w->m_sound = av_frame_alloc();
        if (!w->m_sound) {
            error = "out of memory";
            return nullptr;
        }
    }
    // Metadata goes into the film with the header or trailer, so it is set before either is
    // written.
    if (!spec.title.empty()) av_dict_set(&w->m_format->metadata, "title", spec.title.c_str(), 0);

    w->m_packet = av_packet_alloc();
    w->m_picture = av_frame_alloc();
    if (!w->m_packet || !w->m_picture) {
        error = "out of memory";
        return nullptr;
    }
    w->m_picture->format = AV_PIX_FMT_YUV420P;
    w->m_picture->width = spec.width;
    w->m_picture->height = spec.height;
    // Needs format, width and height set first, as they decide the buffer's size.
    if (av_frame_get_buffer(w->m_picture, 0) < 0) {
        error = "out of memory";
        return nullptr;
    }
    // Both sizes are the same, so this converts colours without scaling.
    w->m_scaler = sws_getContext(spec.width, spec.height, AV_PIX_FMT_RGBA, spec.width, spec.height, AV_PIX_FMT_YUV420P,
                                 SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
    if (!w->m_scaler) {
        error = "FFmpeg cannot convert pictures here";
        return nullptr;
    }
    // Comes after both streams are in place, since none can be added once the header is written.
    const int r = avformat_write_header(w->m_format, nullptr);
    if (r < 0) {
        error = "the film cannot be started (" + ffmpegError(r) + ")";
        return nullptr;
    }
    w->m_headerWritten = true;
    return w;
}

// Writes no trailer: a film dropped before finish() is simply discarded.
FilmWriter::~FilmWriter() {
    sws_freeContext(m_scaler);
    av_frame_free(&m_picture);
    av_frame_free(&m_sound);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_video);
    avcodec_free_context(&m_audio);
    // The output belongs to m_output, which frees it afterwards.
    avformat_free_context(m_format);
}

// Sends one frame and writes whatever packets come out, which may be none or several. A null frame
// drains the encoder, after which it accepts no more.
bool FilmWriter::encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error) {
    int r = avcodec_send_frame(codec, frame);
    if (r < 0) {
        error = "the encoder refuses a frame (" + ffmpegError(r) + ")";
        return false;
    }
    for (;;) {
        r = avcodec_receive_packet(codec, m_packet);
        // Wanting more input and being fully drained both mean that there is nothing more to write
        // now.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) {
            error = "the encoder fails (" + ffmpegError(r) + ")";
            return false;
        }
        // From encoder ticks to stream ticks: picture 3 at 1/30 becomes 1536 at 1/15360.
        av_packet_rescale_ts(m_packet, codec->time_base, stream->time_base);
        m_packet->stream_index = stream->index;
        // Takes over the packet's data and leaves m_packet blank for the next round. FFmpeg may
        // hold packets back here to put the two tracks in time order.
        r = av_interleaved_write_frame(m_format, m_packet);
        if (r < 0) {
            error = "the film cannot be written (" + ffmpegError(r) + ")";
            return false;
        }
    }
}

// Adds the next picture; its time follows from its place in the order alone. It must have exactly
// the size of the spec, as nothing here scales.
bool FilmWriter::addPicture(const Texture& picture, std::string& error) {
    if (m_finished) {
        error = "the film is finished";
        return false;
    }
    if (!picture.valid() || picture.width != m_spec.width || picture.height != m_spec.height) {
        error = "a picture of the film must be " + std::to_string(m_spec.width) + "x" + std::to_string(m_spec.height);
        return false;
    }
    // The encoder may still hold the previous picture's buffer. This gives the frame a new one in
    // that case, so the held picture is not overwritten.
    if (av_frame_make_writable(m_picture) < 0) {
        error = "out of memory";
        return false;
    }
    // The converter reads whole vector blocks, past the end of a row: it reads
    // a padded copy.
    const int stride = FFALIGN(picture.width * 4, 64);
    // The slack after the last row gives it the same room to read past as the others. A width of
    // 100 makes 400 bytes a row and a stride of 448.
    m_scratch.resize(size_t(stride) * size_t(picture.height) + 64);
    const size_t row = size_t(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(m_scratch.data() + size_t(stride) * size_t(y), picture.pixels.data() + row * size_t(y), row);
    const uint8_t* planes[4] = {m_scratch.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {stride, 0, 0, 0};
    sws_scale(m_scaler, planes, strides, 0, picture.height, m_picture->data, m_picture->linesize);
    // Numbers start at 0, so at 30 per second number 45 is shown at 1.5 s.
    m_picture->pts = m_pictures++;
    return encode(m_video, m_videoStream, m_picture, error);
}

// Encodes the first samples of m_pendingSound, which must hold at least that many, and removes
// them.
bool FilmWriter::encodeSoundFrame(int samples, std::string& error) {
    // Also resets the frame's fields, so format, rate, count and layout are set anew each time
    // before the buffer is made.
    av_frame_unref(m_sound);
    m_sound->format = AV_SAMPLE_FMT_FLTP;
    m_sound->sample_rate = m_audio->sample_rate;
    m_sound->nb_samples = samples;
    av_channel_layout_default(&m_sound->ch_layout, 1);
    if (av_frame_get_buffer(m_sound, 0) < 0) {
        error = "out of memory";
        return false;
    }
    std::copy_n(m_pendingSound.begin(), samples, reinterpret_cast<float*>(m_sound->data[0]));
    m_pendingSound.erase(m_pendingSound.begin(), m_pendingSound.begin() + samples);
    // Counted in samples: with frames of 1024, the second one starts at 1024.
    m_sound->pts = m_soundSamples;
    m_soundSamples += samples;
    return encode(m_audio, m_audioStream, m_sound, error);
}

bool FilmWriter::addSound(std::span<const int16_t> samples, std::string& error) {
    if (m_finished) {
        error = "the film is finished";
        return false;
    }
    if (!m_audio) {
        error = "the film was opened without sound";
        return false;
    }
    // Scales to the range from -1 up to just below 1: -32768 becomes -1 and 16384 becomes 0.5.
    for (int16_t s : samples) m_pendingSound.push_back(float(s) / 32768.f);
    // The encoder takes sound in frames of this size. With 1024, a call with 2500 samples encodes
    // two frames and leaves 452 waiting for the next call or for finish().
    const int frame = m_audio->frame_size > 0 ? m_audio->frame_size : 1024;
    while (int(m_pendingSound.size()) >= frame)
        if (!encodeSoundFrame(frame, error)) return false;
    return true;
}

std::optional<std::vector<uint8_t>> FilmWriter::finish(std::string& error) {
    if (m_finished) {
        error = "the film is finished";
        return std::nullopt;
    }
    // Set before any work, so a failed finish cannot be tried again on half-drained encoders.
    m_finished = true;
    // The leftover is shorter than a full frame, which is accepted only for the last one. It has
    // to go in before the sound encoder is drained below.
    if (m_audio && !m_pendingSound.empty() && !encodeSoundFrame(int(m_pendingSound.size()), error)) return std::nullopt;
    if (!encode(m_video, m_videoStream, nullptr, error)) return std::nullopt;
    if (m_audio && !encode(m_audio, m_audioStream, nullptr, error)) return std::nullopt;
    // Needs both encoders drained first: it writes out packets still held for ordering and
    // completes the film's index.
    const int r = av_write_trailer(m_format);
    if (r < 0) {
        error = "the film cannot be ended (" + ffmpegError(r) + ")";
        return std::nullopt;
    }
    return m_output->take();
}

}  // namespace eng::video
