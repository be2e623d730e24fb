/*
 * Builds small asset packages in memory and serves them through a lookup that logs requests, so
 * loader tests need no package files on disk. PackageBuilder feeds generated pictures and sounds
 * to the real writer, open() reads the result back as a package, and FakeLookup stores it under
 * the package's own name.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetPackage.h"
#include "engine/assets/AssetPackageWriter.h"
#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"
#include "shell/AssetLookup.h"
#include "tests/support/LogCapture.h"

namespace shell_test {

using LogCapture = testing_support::LogCapture;

inline std::vector<uint8_t> pngBytes(int w, int h) {
    eng::Texture t(w, h);
    t.fill(eng::Color::rgb8(10, 200, 30));
    return eng::encodePng(t);
}

// A mono 16-bit PCM WAV of the given length at 8 kHz.
inline std::vector<uint8_t> wavBytes(double seconds) {
    // The length is cut to whole samples: 0.25 seconds give 2000 samples, so 4000 data bytes.
    const uint32_t samples = uint32_t(seconds * 8000);
    std::vector<uint8_t> b;
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto le16 = [&](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36.
    le32(36 + samples * 2);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    le32(16);
    le16(1);
    le16(1);
    le32(8000);
    le32(16000);
    le16(2);
    le16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    le32(samples * 2);
    // The ramp wraps at 16 bits after sample 218, which gives a sawtooth instead of silence.
    for (uint32_t i = 0; i < samples; ++i) le16(uint16_t(i * 300));
    return b;
}

// Builds one package with the writer, in memory.
class PackageBuilder {
public:
    // The adders return the builder for chaining, and their EXPECT checks let the chain go on
    // after a refused entry.
    explicit PackageBuilder(std::string name) : m_writer(std::move(name)) {}
    PackageBuilder& texture(const std::string& name, int w = 4, int h = 2) {
        EXPECT_TRUE(m_writer.addTexture(name, pngBytes(w, h)));
        return *this;
    }
    PackageBuilder& text(const std::string& name, const std::string& content) {
        EXPECT_TRUE(m_writer.addText(name, content));
        return *this;
    }
    PackageBuilder& audio(const std::string& name, double seconds = 0.5) {
        EXPECT_TRUE(m_writer.addAudio(name, wavBytes(seconds)));
        return *this;
    }
    PackageBuilder& video(const std::string& name) {
        EXPECT_TRUE(m_writer.addVideo(name, {1, 2, 3}, "mp4"));
        return *this;
    }
    // The sheet is 16 by 16 pixels, so sprite rectangles should lie within that.
    PackageBuilder& atlas(const std::string& name, std::vector<eng::AtlasSpriteRect> sprites) {
        EXPECT_TRUE(m_writer.addSpriteAtlas(name, pngBytes(16, 16), std::move(sprites)));
        return *this;
    }
    PackageBuilder& templ(const std::string& name) {
        EXPECT_TRUE(m_writer.addTemplate(name));
        return *this;
    }
    eng::AssetPackageWriter& writer() { return m_writer; }
    // Returns null when the package does not open, which add() below turns into a test failure.
    std::shared_ptr<const eng::AssetPackage> open() {
        auto bytes = m_writer.finish();
        EXPECT_TRUE(bytes) << bytes.error();
        auto pkg = eng::AssetPackage::open(bytes.take());
        EXPECT_TRUE(pkg) << pkg.error();
        return pkg ? pkg.value() : nullptr;
    }

private:
    eng::AssetPackageWriter m_writer;
};

// A store of packages held in memory that records which packages were asked for.
class FakeLookup final : public AssetLookup {
public:
    std::map<std::string, std::shared_ptr<const eng::AssetPackage>> packages;
    std::vector<std::string> asked;

    // Records the name before searching, so misses and repeated requests appear too, in call
    // order.
    std::shared_ptr<const eng::AssetPackage> findPackage(const std::string& name) override {
        asked.push_back(name);
        auto it = packages.find(name);
        return it == packages.end() ? nullptr : it->second;
    }
    // A second package of the same name replaces the first.
    void add(PackageBuilder& b) {
        auto p = b.open();
        ASSERT_TRUE(p);
        packages[p->name()] = p;
    }
    // Takes a bare temporary. Inside, b is an lvalue, so the call goes to the overload above and
    // does not recurse.
    void add(PackageBuilder&& b) { add(b); }
};

}  // namespace shell_test
