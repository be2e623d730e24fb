#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class AudioFormat { Generated, Wav, OggVorbis };

// A sound ready to be played: its length, read from the file when loaded, and
// the encoded file itself, kept whole for a backend that decodes it.
struct AudioClip {
    std::string name;
    double lengthSeconds = 0;
    AudioFormat format = AudioFormat::Generated;
    // Shared, so every voice of the clip and the backend hold the same bytes; empty for generated clips.
    std::shared_ptr<const std::vector<uint8_t>> encoded;
};

// Reads a WAV (PCM or float samples) or Ogg Vorbis file. nullptr, with a log
// line naming the clip, when the bytes are neither or are damaged.
[[nodiscard]] std::shared_ptr<AudioClip> loadClip(std::string name, std::vector<uint8_t> bytes);

// A clip of silence of the given length (negative or non-finite lengths count as zero).
std::shared_ptr<AudioClip> makeSilentClip(std::string name, double seconds);

}  // namespace eng
