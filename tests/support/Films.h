#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/image/Texture.h"
#include "engine/video/FilmWriter.h"

namespace testing_support {

// The colour that picture i of a test film is filled with: red and green step
// through 64 frames, so a picture read back tells which frame it is.
inline eng::Color filmFrameColor(int i) {
    return eng::Color::rgb8(uint8_t(20 + (i % 8) * 30), uint8_t(20 + (i / 8 % 8) * 30), 160);
}

// Which frame a colour read back belongs to; -1 when none is near.
inline int filmFrameOf(eng::Color c, int frames) {
    for (int i = 0; i < frames; ++i) {
        const eng::Color want = filmFrameColor(i);
        if (std::fabs(want.r - c.r) < 0.05f && std::fabs(want.g - c.g) < 0.05f && std::fabs(want.b - c.b) < 0.05f) return i;
    }
    return -1;
}

struct TestFilm {
    int width = 64;
    int height = 112;
    int framesPerSecond = 24;
    int frames = 12;
    int sampleRate = 0;  // with sound when not 0: a tone as long as the pictures
};

// A real MP4 film of solid pictures, made with the engine's writer.
inline std::vector<uint8_t> makeTestFilm(const TestFilm& f) {
    std::string error;
    eng::video::FilmWriter::Spec spec;
    spec.width = f.width;
    spec.height = f.height;
    spec.framesPerSecond = f.framesPerSecond;
    spec.sampleRate = f.sampleRate;
    auto writer = eng::video::FilmWriter::open(spec, error);
    EXPECT_TRUE(writer) << error;
    if (!writer) return {};
    eng::Texture picture(f.width, f.height);
    for (int i = 0; i < f.frames; ++i) {
        picture.fill(filmFrameColor(i));
        EXPECT_TRUE(writer->addPicture(picture, error)) << error;
        if (f.sampleRate) {
            std::vector<int16_t> tone(size_t(f.sampleRate / f.framesPerSecond));
            for (size_t k = 0; k < tone.size(); ++k) tone[k] = int16_t(((k / 20) % 2) ? 6000 : -6000);
            EXPECT_TRUE(writer->addSound(tone, error)) << error;
        }
    }
    auto bytes = writer->finish(error);
    EXPECT_TRUE(bytes) << error;
    return bytes ? *bytes : std::vector<uint8_t>{};
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace testing_support
