#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/Texture.h"

namespace contentbuilder {

// Small pictures, sounds and film stand-ins made at build time from a
// description, so a sample source needs no committed binaries. Everything is
// made with integer arithmetic only, so the bytes are the same on every machine.
//
// The description ("generate.json" at the top of a source):
//
//     {"pictures": [{"path": "packages/bg100/texture/bg_room.png", "style": "gradient",
//                    "width": 90, "height": 160, "colors": ["#203050", "#c08860"]}],
//      "sounds":   [{"path": "packages/bgm/audio/bgm01.wav", "hz": 220, "milliseconds": 800}],
//      "films":    [{"path": "video_1/op.mp4", "label": "opening"}]}
//
// Picture styles: "gradient" (top colour to bottom colour), "figure" (a
// character silhouette in the first colour, outlined in the second, on a
// transparent ground), "frame" (the first colour inside a border of the second).
// A sound of 0 Hz is silence.
struct GeneratedFile {
    std::string path;  // relative to the source's top, "/"-separated
    std::vector<uint8_t> bytes;
};

inline constexpr const char* kGenerateFileName = "generate.json";
inline constexpr int kMaxPictureSide = 2048;
inline constexpr int kMaxSoundMilliseconds = 60000;
inline constexpr int kSoundSampleRate = 11025;

// Reads the description and makes its files; an error text (empty on success).
std::string generateFiles(std::string_view description, std::vector<GeneratedFile>& out);

enum class PictureStyle { Gradient, Figure, Frame };
eng::Texture makePicture(PictureStyle style, int width, int height, uint32_t firstRgba, uint32_t secondRgba);
// A mono 16-bit PCM WAV file of a soft triangle tone with short fades.
std::vector<uint8_t> makeToneWav(int hz, int milliseconds);
// A few bytes shaped like the start of an MP4 file ("ftyp", then a "free"
// box holding the label): enough for a file that only has to exist.
std::vector<uint8_t> makePlaceholderFilm(std::string_view label);

}  // namespace contentbuilder
