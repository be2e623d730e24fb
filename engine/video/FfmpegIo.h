#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVIOContext;

namespace eng::video {

// FFmpeg's text for one of its error codes.
std::string ffmpegError(int code);
// Keeps FFmpeg's own log quiet: its failures reach us as return codes.
void quietFfmpegLog();

// FFmpeg input and output over bytes in memory. Each owns its context; the
// input keeps the bytes alive while FFmpeg reads them.
class MemoryInput {
public:
    explicit MemoryInput(std::shared_ptr<const std::vector<uint8_t>> bytes);
    ~MemoryInput();
    MemoryInput(const MemoryInput&) = delete;
    MemoryInput& operator=(const MemoryInput&) = delete;

    // nullptr when FFmpeg could not make one.
    AVIOContext* context() const { return m_context; }

private:
    static int read(void* opaque, uint8_t* buffer, int size);
    static int64_t seek(void* opaque, int64_t offset, int whence);

    std::shared_ptr<const std::vector<uint8_t>> m_bytes;
    size_t m_position = 0;
    AVIOContext* m_context = nullptr;
};

class MemoryOutput {
public:
    MemoryOutput();
    ~MemoryOutput();
    MemoryOutput(const MemoryOutput&) = delete;
    MemoryOutput& operator=(const MemoryOutput&) = delete;

    AVIOContext* context() const { return m_context; }
    // What has been written; call after FFmpeg's last write (the context is flushed first).
    std::vector<uint8_t> take();

    // FFmpeg's write and seek, through the context.
    int write(const uint8_t* buffer, int size);
    int64_t seek(int64_t offset, int whence);

private:

    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
    AVIOContext* m_context = nullptr;
};

}  // namespace eng::video
