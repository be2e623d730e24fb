#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/image/Texture.h"

namespace contentbuilder {

// Small pictures, sounds and films made at build time from a description, so
// a sample source needs no committed binaries. Everything is
// made with integer arithmetic only, so the bytes are the same on every machine.
//
// The description ("generate.json" at the top of a source):
//
//     {"pictures": [{"path": "packages/bg100/texture/bg_room.png", "style": "gradient",
//                    "width": 90, "height": 160, "colors": ["#203050", "#c08860"]}],
//      "sounds":   [{"path": "packages/bgm/audio/bgm01.wav", "hz": 220, "milliseconds": 800}],
//      "films":    [{"path": "video_1/op.mp4", "label": "opening", "width": 180, "height": 320,
//                    "fps": 12, "milliseconds": 2000, "colors": ["#203050", "#c08860"], "hz": 440}]}
//
// Picture styles: "gradient" (top colour to bottom colour), "figure" (a
// character silhouette in the first colour, outlined in the second, on a
// transparent ground), "frame" (the first colour inside a border of the second),
// "pointer" (an arrow in the first colour outlined in the second on a
// transparent ground, its point at "tip": [x, y], its shaft running to the
// point opposite through the centre).
// A picture may list "tiles", each {"x", "y", "width", "height", "style",
// "colors"} inside it, drawn over it in order: one atlas picture then holds
// sprites of several looks.
// A sound of 0 Hz is silence. A film is a real MP4 film (H.264 pictures, AAC
// sound): its two colours cross-fade over a gradient while a disc crosses the
// picture and a bar fills up to its end, over a tone (none at 0 Hz); all but
// "path" have the defaults shown in FilmDescription.
struct GeneratedFile {
    std::string path;  // relative to the source's top, "/"-separated
    std::vector<uint8_t> bytes;
};

inline constexpr const char* kGenerateFileName = "generate.json";
inline constexpr int kMaxPictureSide = 2048;
inline constexpr int kMaxSoundMilliseconds = 60000;
inline constexpr int kSoundSampleRate = 11025;

// Reads the description and makes its files.
eng::Result<std::vector<GeneratedFile>> generateFiles(std::string_view description);
// Makes the files of the description file under the folder (each replaced
// whole).
eng::Status generateInto(const std::filesystem::path& descriptionFile, const std::filesystem::path& folder);

enum class PictureStyle { Gradient, Figure, Frame };
eng::Texture makePicture(PictureStyle style, int width, int height, uint32_t firstRgba, uint32_t secondRgba);
eng::Texture makePointer(int width, int height, int tipX, int tipY, uint32_t firstRgba, uint32_t secondRgba);
// A mono 16-bit PCM WAV file of a soft triangle tone with short fades.
std::vector<uint8_t> makeToneWav(int hz, int milliseconds);
// The same tone's samples, at the given rate.
std::vector<int16_t> makeToneSamples(int hz, int milliseconds, int sampleRate = kSoundSampleRate);

struct FilmDescription {
    std::string label;  // the film's title in its metadata
    int width = 180;    // even, 16 to 1280
    int height = 320;   // even, 16 to 1280
    int fps = 12;       // 1 to 60
    int milliseconds = 2000;  // 100 to 60000
    uint32_t firstRgba = 0x203050ff;
    uint32_t secondRgba = 0xc08860ff;
    int hz = 440;  // 0: no sound track
};
inline constexpr int kMaxFilmSide = 1280;
inline constexpr int kFilmSampleRate = 22050;

// Picture i of the film's frameCount pictures.
eng::Texture makeFilmPicture(const FilmDescription& film, int i, int frameCount);
// The film's MP4 bytes; empty with the reason in error when it cannot be encoded.
std::vector<uint8_t> makeFilm(const FilmDescription& film, std::string& error);

}  // namespace contentbuilder
