/*
 * Turns an MP4 film into RGBA pictures one at a time, and its sound track into 16-bit samples in
 * one go. FilmDecoder::open() sets up container and codec and decodes the first picture as the
 * next one; advance() then makes it current and decodes the one after, and drawCurrent() scales
 * the current one into a texture. decodeSound() opens the source a second time with a context of
 * its own, so it does not move the place of a decoder reading the same film. Both paths share
 * openContainer(), openCodec() and receive().
 */
#include "engine/video/FilmDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "engine/video/FfmpegIo.h"

namespace eng::video {
namespace {

// Stands in when the container gives no rate or one outside 0.5 to 240.
constexpr double kDefaultRate = 30;
// In bytes, for the row stride and for the slack after the last row; FFALIGN needs a power of two.
constexpr int kScratchAlign = 64;
// Damaged packets are passed over; this many in a row end the film.
constexpr int kMaxBadPackets = 64;

// Opens the container of the source: MP4 only, files through the file protocol only.
AVFormatContext* openContainer(const FilmSource& source, std::unique_ptr<MemoryInput>& input, std::string& error) {
    quietFfmpegLog();
    const AVInputFormat* mp4 = av_find_input_format("mp4");
    // The free call below accepts null, so both failures can share one branch.
    AVFormatContext* format = avformat_alloc_context();
    if (!mp4 || !format) {
        avformat_free_context(format);
        error = "FFmpeg cannot read MP4 films here";
        return nullptr;
    }
    AVDictionary* options = nullptr;
    int r = 0;
    if (source.bytes) {
        input = std::make_unique<MemoryInput>(source.bytes);
        if (!input->context()) {
            avformat_free_context(format);
            error = "out of memory";
            return nullptr;
        }
        format->pb = input->context();
        // Tells FFmpeg that the I/O context is not its own: closing the format leaves it to the
        // MemoryInput. The input goes back to the caller for this reason and must outlive the
        // format.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        r = avformat_open_input(&format, nullptr, mp4, &options);
    } else {
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        // The explicit prefix keeps a path with a colon in it from being read as the name of
        // another protocol.
        const std::string path = "file:" + source.file.string();
        r = avformat_open_input(&format, path.c_str(), mp4, &options);
    }
    // The open call leaves the options it did not use in the dictionary, so it is freed on success
    // and failure alike.
    av_dict_free(&options);
    if (r < 0) {
        // avformat_open_input frees the context on failure.
        error = "not a readable MP4 film (" + ffmpegError(r) + ")";
        return nullptr;
    }
    // Reads ahead to learn what the header leaves out. FFmpeg keeps the packets it read and
    // returns them again from av_read_frame, so no picture is lost.
    r = avformat_find_stream_info(format, nullptr);
    if (r < 0) {
        // From here the context is open, so it has to be closed rather than just freed.
        avformat_close_input(&format);
        error = "no film in the file (" + ffmpegError(r) + ")";
        return nullptr;
    }
    return format;
}

// Makes a decoder for one stream, which the caller frees. The parameters are copied before the
// codec is opened because they carry the setup data the decoder starts from.
AVCodecContext* openCodec(AVFormatContext* format, int stream, std::string& error) {
    const AVCodecParameters* par = format->streams[stream]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    if (!decoder) {
        error = std::string("no decoder for ") + avcodec_get_name(par->codec_id);
        return nullptr;
    }
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    if (!codec || avcodec_parameters_to_context(codec, par) < 0) {
        avcodec_free_context(&codec);
        error = "out of memory";
        return nullptr;
    }
    // One thread: pictures come out in the same frames on every run.
    codec->thread_count = 1;
    const int r = avcodec_open2(codec, decoder, nullptr);
    if (r < 0) {
        avcodec_free_context(&codec);
        error = std::string("the ") + decoder->name + " decoder refuses the film (" + ffmpegError(r) + ")";
        return nullptr;
    }
    return codec;
}

// Feeds packets of the stream to the codec until it gives a frame: 1 with a
// frame, 0 at the end, -1 on an error (with the reason).
int receive(AVFormatContext* format, AVCodecContext* codec, AVPacket* packet, int stream, AVFrame* frame, bool& flushing,
            std::string& error) {
    // Counts refused packets in a row within this call. An accepted one sets it back to 0, while
    // packets of other streams leave it alone; the 65th refusal in a row is the one that ends the
    // film.
    int bad = 0;
    for (;;) {
        // Frames are taken before more is fed: one packet can yield several, and a decoder with
        // frames waiting may not accept another packet. EAGAIN here means it needs input.
        int r = avcodec_receive_frame(codec, frame);
        if (r == 0) return 1;
        if (r == AVERROR_EOF) return 0;
        if (r != AVERROR(EAGAIN)) {
            error = "the film cannot be decoded (" + ffmpegError(r) + ")";
            return -1;
        }
        // Nothing is left to feed after the flush, so a codec that still asks for input counts as
        // ended.
        if (flushing) return 0;
        r = av_read_frame(format, packet);
        if (r == AVERROR_EOF) {
            flushing = true;
            // A null packet starts draining: the decoder gives out the frames it held back for
            // reordering, then reports the end. The flag belongs to the caller because draining
            // goes on over several calls.
            avcodec_send_packet(codec, nullptr);
            continue;
        }
        if (r < 0) {
            error = "the film cannot be read on (" + ffmpegError(r) + ")";
            return -1;
        }
        if (packet->stream_index == stream) {
            r = avcodec_send_packet(codec, packet);
            if (r < 0 && r != AVERROR(EAGAIN)) {
                if (++bad > kMaxBadPackets) {
                    av_packet_unref(packet);
                    error = "the film is damaged (" + ffmpegError(r) + ")";
                    return -1;
                }
            } else {
                bad = 0;
            }
        }
        av_packet_unref(packet);
    }
}

// Appends the low bytes of the value, least significant first: 0x1234 in 2 bytes becomes 0x34,
// 0x12.
void writeLe(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

FilmSource FilmSource::ofFile(std::filesystem::path path) {
    FilmSource s;
    // The name is read first, since the path is moved from on the next line.
    s.name = path.filename().string();
    s.file = std::move(path);
    return s;
}

FilmSource FilmSource::ofBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string name) {
    FilmSource s;
    s.bytes = std::move(bytes);
    s.name = std::move(name);
    return s;
}

std::vector<uint8_t> FilmSound::toWav() const {
    // The sample count covers both channels, two bytes each. The longest track decodeSound() keeps
    // at 48000 Hz stereo is 115,200,000 samples or 230,400,000 bytes, well within the 32-bit size
    // fields.
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    // RIFF counts what follows its first 8 bytes: 36 of the 44 header bytes, plus the samples.
    writeLe(b, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    writeLe(b, 16, 4);
    writeLe(b, 1, 2);
    writeLe(b, uint32_t(channels), 2);
    writeLe(b, uint32_t(sampleRate), 4);
    // Bytes per second, then bytes per sample frame: 48000 Hz stereo gives 192000 and 4.
    writeLe(b, uint32_t(sampleRate * channels * 2), 4);
    writeLe(b, uint32_t(channels * 2), 2);
    writeLe(b, 16, 2);
    tag("data");
    writeLe(b, dataBytes, 4);
    const size_t at = b.size();
    b.resize(at + dataBytes);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Split by hand so the low byte comes first whatever the machine's byte order.
        const auto v = uint16_t(samples[i]);
        b[at + 2 * i] = uint8_t(v);
        b[at + 2 * i + 1] = uint8_t(v >> 8);
    }
    return b;
}

std::unique_ptr<FilmDecoder> FilmDecoder::open(const FilmSource& source, std::string& error) {
    // The constructor is private, so make_unique cannot reach it. On each early return below, the
    // destructor frees what has been made so far.
    std::unique_ptr<FilmDecoder> d(new FilmDecoder());
    d->m_format = openContainer(source, d->m_input, error);
    if (!d->m_format) return nullptr;
    d->m_stream = av_find_best_stream(d->m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (d->m_stream < 0) {
        error = "the file has no picture track";
        return nullptr;
    }
    const AVStream* st = d->m_format->streams[d->m_stream];
    const AVCodecParameters* par = st->codecpar;
    // Checked before the codec is opened, so a refused size costs no decoder. A side of exactly
    // kMaxSide passes.
    if (par->width <= 0 || par->height <= 0 || par->width > kMaxSide || par->height > kMaxSide) {
        error = "the film's size " + std::to_string(par->width) + "x" + std::to_string(par->height) + " is refused";
        return nullptr;
    }
    d->m_codec = openCodec(d->m_format, d->m_stream, error);
    if (!d->m_codec) return nullptr;
    d->m_packet = av_packet_alloc();
    d->m_current = av_frame_alloc();
    d->m_next = av_frame_alloc();
    if (!d->m_packet || !d->m_current || !d->m_next) {
        error = "out of memory";
        return nullptr;
    }
    // Seconds per timestamp tick: with a base of 1/15360, a timestamp of 512 is 1/30 s.
    d->m_timeBase = av_q2d(st->time_base);
    AVRational rate = st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0 ? st->avg_frame_rate : st->r_frame_rate;
    double fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    // 30000/1001 (about 29.97) is kept, while 1000 becomes 30. The result is above zero, which
    // frameSeconds() and decodeNext() rely on when they divide by it.
    if (!(fps > 0.5 && fps <= 240)) fps = kDefaultRate;
    d->m_info.width = par->width;
    d->m_info.height = par->height;
    d->m_info.framesPerSecond = fps;
    // The container's duration is in microseconds, so 2,500,000 gives 2.5. FFmpeg's mark for an
    // unknown duration is negative and ends up as 0.
    d->m_info.durationSeconds = d->m_format->duration > 0 ? double(d->m_format->duration) / AV_TIME_BASE : 0;
    // Says that there is a sound track, not that it can be decoded.
    d->m_info.hasSound = av_find_best_stream(d->m_format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    // Packets of other tracks are read and dropped.
    for (unsigned i = 0; i < d->m_format->nb_streams; ++i)
        if (int(i) != d->m_stream) d->m_format->streams[i]->discard = AVDISCARD_ALL;
    // Comes last because decodeNext() needs the time base and the rate set above. No picture is
    // current yet: the caller has to call advance() once before drawCurrent() draws anything.
    if (!d->decodeNext()) {
        error = d->m_error.empty() ? "the film has no picture that can be decoded" : d->m_error;
        return nullptr;
    }
    return d;
}

// The format is closed here, before the members go, so m_input outlives it. The FFmpeg calls
// accept null, which a half-opened decoder depends on.
FilmDecoder::~FilmDecoder() {
    sws_freeContext(m_scaler);
    av_frame_free(&m_current);
    av_frame_free(&m_next);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
}

bool FilmDecoder::decodeNext() {
    const int r = receive(m_format, m_codec, m_packet, m_stream, m_next, m_flushing, m_error);
    m_hasNext = r == 1;
    if (r != 1) return false;
    const int64_t pts = m_next->best_effort_timestamp;
    // The first timestamp found becomes time zero, so a film whose stamps begin at 1000 still
    // starts at 0 s. INT64_MIN marks it as not found yet.
    if (pts != AV_NOPTS_VALUE && m_firstPts == INT64_MIN) m_firstPts = pts;
    // A picture without a time follows the one before it at the film's rate.
    if (pts != AV_NOPTS_VALUE)
        m_nextTime = std::max(double(pts - m_firstPts) * m_timeBase, m_decoded > 0 ? m_currentTime : 0.0);
    else
        m_nextTime = double(m_decoded) / m_info.framesPerSecond;
    // Raised after the time is set, so the first picture counts as number 0; without a stamp, the
    // fourth at 30 per second falls at 3 / 30 = 0.1 s.
    ++m_decoded;
    return true;
}

bool FilmDecoder::advance() {
    if (!m_hasNext) return false;
    // The move below overwrites its target without releasing it, so the old picture has to be let
    // go first. The move copies no pixels and leaves m_next empty for the next decode.
    av_frame_unref(m_current);
    av_frame_move_ref(m_current, m_next);
    m_hasCurrent = true;
    // Set before decodeNext(), which uses it as the lower limit for the next picture's time.
    m_currentTime = m_nextTime;
    // Reaching the end is still a success: the last picture has just become current and hasNext()
    // turns false.
    if (!decodeNext()) return m_error.empty();
    return true;
}

void FilmDecoder::drawCurrent(Texture& texture) {
    if (!m_hasCurrent || m_current->width <= 0 || m_current->height <= 0) return;
    // Only a texture without a size takes the film's; any other keeps its own and the picture is
    // stretched to it.
    if (!texture.valid()) texture = Texture(m_current->width, m_current->height, texture.name);
    // Reuses the scaler while sizes and format stay the same and otherwise replaces it, freeing
    // the old one. The result must therefore go back into m_scaler, even when it is null.
    m_scaler = sws_getCachedContext(m_scaler, m_current->width, m_current->height, AVPixelFormat(m_current->format),
                                    texture.width, texture.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scaler) return;
    // FFmpeg's converters write whole vector blocks, past the end of a row and
    // of the picture: they get a padded buffer, and the rows are copied over.
    const int stride = FFALIGN(texture.width * 4, kScratchAlign);
    // A width of 360 needs 1440 bytes a row, padded to a stride of 1472.
    const size_t need = size_t(stride) * size_t(texture.height) + kScratchAlign;
    if (m_scratch.size() < need) m_scratch.assign(need, 0);
    uint8_t* planes[4] = {m_scratch.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    sws_scale(m_scaler, m_current->data, m_current->linesize, 0, m_current->height, planes, strides);
    // Texture rows lie back to back without padding, so the copy goes row by row.
    const size_t row = size_t(texture.width) * 4;
    for (int y = 0; y < texture.height; ++y)
        std::memcpy(texture.pixels.data() + row * size_t(y), m_scratch.data() + size_t(stride) * size_t(y), row);
    ++texture.revision;
}

std::optional<FilmSound> FilmDecoder::decodeSound(const FilmSource& source, std::string& error) {
    // Declared ahead of the format so that it is still alive when the format is closed at the end.
    // The pointers below start as null, so one cleanup serves every outcome past this open.
    std::unique_ptr<MemoryInput> input;
    AVFormatContext* format = openContainer(source, input, error);
    if (!format) return std::nullopt;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwrContext* resampler = nullptr;
    std::optional<FilmSound> result;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0) {
        error = "the film has no sound";
    } else if ((codec = openCodec(format, stream, error))) {
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (int(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        FilmSound sound;
        sound.sampleRate = codec->sample_rate;
        // Mono stays mono and anything wider is mixed down to stereo: 6 channels become 2.
        sound.channels = std::clamp(codec->ch_layout.nb_channels, 1, 2);
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, sound.channels);
        // Input and output rates are equal, so this changes sample format and channel layout but
        // not speed.
        const int made = swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S16, sound.sampleRate, &codec->ch_layout,
                                             codec->sample_fmt, codec->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&outLayout);
        // The order matters: swr_init runs only once the resampler is known to exist.
        if (sound.sampleRate <= 0 || made < 0 || !packet || !frame || swr_init(resampler) < 0) {
            error = "the film's sound cannot be converted";
        } else {
            // Counts values over all channels: 1200 s at 48000 Hz stereo is 115,200,000.
            const size_t cap = size_t(kMaxSoundSeconds * sound.sampleRate) * size_t(sound.channels);
            bool flushing = false;
            int r = 0;
            while ((r = receive(format, codec, packet, stream, frame, flushing, error)) == 1) {
                // An upper bound per channel. The buffer grows by that much, then shrinks to what
                // was really converted; a failed conversion adds nothing.
                const int room = swr_get_out_samples(resampler, frame->nb_samples);
                if (room > 0) {
                    const size_t at = sound.samples.size();
                    sound.samples.resize(at + size_t(room) * size_t(sound.channels));
                    // Taken after the resize, which may have moved the samples.
                    uint8_t* out = reinterpret_cast<uint8_t*>(sound.samples.data() + at);
                    const int n = swr_convert(resampler, &out, room, const_cast<const uint8_t**>(frame->extended_data),
                                              frame->nb_samples);
                    sound.samples.resize(at + size_t(std::max(n, 0)) * size_t(sound.channels));
                }
                av_frame_unref(frame);
                if (sound.samples.size() >= cap) {
                    // The cap is a multiple of the channel count, so the cut never splits a left
                    // and right pair.
                    sound.samples.resize(cap);
                    break;
                }
            }
            // Sound that breaks off partway is kept up to that point and counts as success, so the
            // reason is cleared. A track that ends without a sample gives an empty result, which
            // callers have to check for.
            if (r >= 0 || !sound.samples.empty()) {
                error.clear();
                result = std::move(sound);
            }
        }
    }
    swr_free(&resampler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return result;
}

}  // namespace eng::video
