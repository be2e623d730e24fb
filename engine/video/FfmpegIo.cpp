/*
 * Lets FFmpeg read from and write to byte vectors in memory instead of files. MemoryInput and
 * MemoryOutput each own an AVIOContext whose callbacks receive the object itself as the opaque
 * pointer, so the object must stay at its address while the context is in use. Both keep a
 * position that reads, writes and seeks share. Output bytes pass through the context's buffer
 * first, so the result is collected with take(), which flushes it.
 */
#include "engine/video/FfmpegIo.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavformat/avio.h>
#include <libavformat/version.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace eng::video {
namespace {

constexpr int kBufferSize = 32 * 1024;

// The new position for a seek, or -1 when it would leave 0..size.
int64_t seekTarget(int64_t position, int64_t size, int64_t offset, int whence) {
    int64_t target = -1;
    // AVSEEK_FORCE is only a hint combined with the mode, so it is masked off before the
    // comparison.
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = position + offset; break;
        case SEEK_END: target = size + offset; break;
        default: return -1;
    }
    // The upper end is left to the callers: MemoryInput refuses a target past its size,
    // MemoryOutput grows to reach it.
    return target < 0 ? -1 : target;
}

// The write callback's buffer became const in later FFmpeg versions.
#if LIBAVFORMAT_VERSION_MAJOR >= 61
using WriteBuffer = const uint8_t*;
#else
using WriteBuffer = uint8_t*;
#endif

int writeToOutput(void* opaque, WriteBuffer buffer, int size) { return static_cast<MemoryOutput*>(opaque)->write(buffer, size); }
int64_t seekInOutput(void* opaque, int64_t offset, int whence) { return static_cast<MemoryOutput*>(opaque)->seek(offset, whence); }

}  // namespace

void quietFfmpegLog() {
    // A static initialiser runs once even when several threads arrive together. The log level
    // applies to the whole process.
    static const bool once = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)once;
}

std::string ffmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

MemoryInput::MemoryInput(std::shared_ptr<const std::vector<uint8_t>> bytes) : m_bytes(std::move(bytes)) {
    auto* buffer = static_cast<uint8_t*>(av_malloc(kBufferSize));
    if (!buffer) return;
    m_context = avio_alloc_context(buffer, kBufferSize, 0, this, &MemoryInput::read, nullptr, &MemoryInput::seek);
    // The context takes over the buffer only when it is created, so on failure it is freed here.
    if (!m_context) av_free(buffer);
}

MemoryInput::~MemoryInput() {
    // Freed through the context, not a saved pointer, because FFmpeg may have replaced the buffer;
    // avio_context_free() does not release it.
    if (m_context) av_freep(&m_context->buffer);
    avio_context_free(&m_context);
}

int MemoryInput::read(void* opaque, uint8_t* buffer, int size) {
    auto* self = static_cast<MemoryInput*>(opaque);
    const size_t total = self->m_bytes ? self->m_bytes->size() : 0;
    // The end is reported as AVERROR_EOF, not as zero bytes. With 10 bytes and position 8, a large
    // read returns 2 and the next one gets this.
    if (self->m_position >= total) return AVERROR_EOF;
    const size_t n = std::min(total - self->m_position, size_t(std::max(size, 0)));
    std::memcpy(buffer, self->m_bytes->data() + self->m_position, n);
    self->m_position += n;
    return int(n);
}

int64_t MemoryInput::seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<MemoryInput*>(opaque);
    const int64_t size = self->m_bytes ? int64_t(self->m_bytes->size()) : 0;
    // A size query, not a move: the position stays as it is.
    if (whence & AVSEEK_SIZE) return size;
    const int64_t target = seekTarget(int64_t(self->m_position), size, offset, whence);
    // A target equal to the size is allowed; the next read then reports the end.
    if (target < 0 || target > size) return AVERROR(EINVAL);
    self->m_position = size_t(target);
    return target;
}

MemoryOutput::MemoryOutput() {
    auto* buffer = static_cast<uint8_t*>(av_malloc(kBufferSize));
    if (!buffer) return;
    m_context = avio_alloc_context(buffer, kBufferSize, 1, this, nullptr, &writeToOutput, &seekInOutput);
    if (!m_context) av_free(buffer);
}

MemoryOutput::~MemoryOutput() {
    if (m_context) av_freep(&m_context->buffer);
    avio_context_free(&m_context);
}

int MemoryOutput::write(const uint8_t* buffer, int size) {
    if (size <= 0) return 0;
    const size_t end = m_position + size_t(size);
    // Grow only when the write passes the end. After a seek back, 3 bytes at position 4 of 10
    // overwrite in place and the size stays 10.
    if (end > m_bytes.size()) m_bytes.resize(end);
    std::memcpy(m_bytes.data() + m_position, buffer, size_t(size));
    m_position = end;
    return size;
}

int64_t MemoryOutput::seek(int64_t offset, int whence) {
    const int64_t size = int64_t(m_bytes.size());
    if (whence & AVSEEK_SIZE) return size;
    const int64_t target = seekTarget(int64_t(m_position), size, offset, whence);
    if (target < 0) return AVERROR(EINVAL);
    // A seek past the end leaves a gap that the next write fills with zeros.
    if (target > size) m_bytes.resize(size_t(target));
    m_position = size_t(target);
    return target;
}

std::vector<uint8_t> MemoryOutput::take() {
    // The flush calls write(), which needs m_position, so it comes before the reset and the move.
    // Without it the last buffered bytes would be missing.
    if (m_context) avio_flush(m_context);
    m_position = 0;
    return std::move(m_bytes);
}

}  // namespace eng::video
