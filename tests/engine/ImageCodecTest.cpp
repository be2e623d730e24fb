/*
 * Tests the image functions that decode PNG and JPEG bytes to RGBA textures, encode textures as
 * PNG, copy regions and write PNG files. The helpers make the input: textures with telling pixels,
 * pictures written by stb, and PNG files built chunk by chunk, so that a header can claim more
 * than the body holds. Some tests compare decoded pixels with their source, exactly for PNG and
 * within a tolerance for JPEG. Others cut, flip or patch the bytes and expect an empty result or,
 * where a picture still decodes, a valid texture. Helpers that patch bytes rely on the chunk and
 * segment layouts of the two formats.
 */
#include "engine/image/ImageCodec.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/Harness.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Keeps the decoder's complaints about the broken files fed to it out of the output.
struct QuietLog {
    // The quiet lasts as long as the object, so tests declare it as a named local before the first
    // decode.
    QuietLog() {
        log::setSink([](log::Level, std::string_view, void*) {}, nullptr);
    }
    ~QuietLog() { log::setSink(nullptr, nullptr); }
};

// Every pixel different, alpha included, so a swapped channel or row shows.
Texture pattern(int w, int h) {
    Texture t(w, h, "pattern");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows follow each other without padding at four bytes a pixel. In a texture 7 wide,
            // pixel (2, 1) starts at byte (1 * 7 + 2) * 4 = 36.
            uint8_t* p = &t.pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x * 37 + y * 11);
            p[1] = uint8_t(y * 53 + 7);
            p[2] = uint8_t(x * y * 5 + 3);
            // Every third diagonal is fully transparent but keeps its colour: pixel (0, 0) is 0,
            // 7, 3 with alpha 0. A codec that cleared or premultiplied the colour of transparent
            // pixels would fail the round trip.
            p[3] = uint8_t((x + y) % 3 == 0 ? 0 : x * 19 + y * 23);
        }
    return t;
}

// The stb writers call this with pieces of the file, possibly many times, so it appends and never
// replaces. The context is the output vector passed to the writer.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// Four flat quarters, so JPEG's block compression leaves each centre close to its colour.
struct Quarters {
    // Each quarter is 16 pixels wide and high, so its borders fall on JPEG's 8 x 8 blocks and no
    // block mixes two colours.
    static constexpr int kSide = 32;
    static constexpr uint8_t kColours[4][3] = {{220, 30, 30}, {30, 200, 40}, {20, 40, 210}, {240, 240, 240}};
    static std::vector<uint8_t> rgb() {
        std::vector<uint8_t> px(size_t(kSide) * kSide * 3);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // The two comparisons give the index, in the order top left, top right, bottom
                // left, bottom right. For x = 5, y = 20 it is 1 * 2 + 0 = 2.
                const auto& c = kColours[(y >= kSide / 2) * 2 + (x >= kSide / 2)];
                std::memcpy(&px[(size_t(y) * kSide + size_t(x)) * 3], c, 3);
            }
        return px;
    }
};

// A 16 x 16 progressive JPEG with restart markers, of the same four quarters,
// written with libjpeg for these tests (stb's encoder writes baseline only).
const uint8_t kProgressiveJpeg[] = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
    0xff, 0xdb, 0x00, 0x43, 0x00, 0x03, 0x02, 0x02, 0x03, 0x02, 0x02, 0x03, 0x03, 0x03, 0x03, 0x04, 0x03, 0x03, 0x04, 0x05,
    0x08, 0x05, 0x05, 0x04, 0x04, 0x05, 0x0a, 0x07, 0x07, 0x06, 0x08, 0x0c, 0x0a, 0x0c, 0x0c, 0x0b, 0x0a, 0x0b, 0x0b, 0x0d,
    0x0e, 0x12, 0x10, 0x0d, 0x0e, 0x11, 0x0e, 0x0b, 0x0b, 0x10, 0x16, 0x10, 0x11, 0x13, 0x14, 0x15, 0x15, 0x15, 0x0c, 0x0f,
    0x17, 0x18, 0x16, 0x14, 0x18, 0x12, 0x14, 0x15, 0x14, 0xff, 0xdb, 0x00, 0x43, 0x01, 0x03, 0x04, 0x04, 0x05, 0x04, 0x05,
    0x09, 0x05, 0x05, 0x09, 0x14, 0x0d, 0x0b, 0x0d, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14,
    0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0xff, 0xc2,
    0x00, 0x11, 0x08, 0x00, 0x10, 0x00, 0x10, 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xff, 0xc4, 0x00,
    0x16, 0x00, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x07,
    0x08, 0xff, 0xc4, 0x00, 0x14, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x01, 0xff, 0xdd, 0x00, 0x04, 0x00, 0x02, 0xff, 0xda, 0x00, 0x0c, 0x03, 0x01, 0x00, 0x02, 0x10, 0x03, 0x10,
    0x00, 0x00, 0x01, 0x10, 0xee, 0x2f, 0xbe, 0x53, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x05, 0x02,
    0x3f, 0xff, 0xd0, 0x3f, 0xff, 0xc4, 0x00, 0x1e, 0x11, 0x00, 0x01, 0x01, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x13, 0x00, 0x04, 0x06, 0x12, 0x16, 0x21, 0x51, 0x62, 0x71, 0xff, 0xda, 0x00, 0x08,
    0x01, 0x03, 0x01, 0x01, 0x3f, 0x01, 0x88, 0x1e, 0xaa, 0x74, 0xac, 0x9a, 0x67, 0x63, 0x30, 0xe6, 0x1b, 0xff, 0xc4, 0x00,
    0x1d, 0x11, 0x00, 0x01, 0x02, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x00,
    0x05, 0x06, 0x13, 0x14, 0x23, 0x42, 0x61, 0x71, 0xff, 0xda, 0x00, 0x08, 0x01, 0x02, 0x01, 0x01, 0x3f, 0x01, 0x78, 0x86,
    0x68, 0x65, 0xde, 0x24, 0xe3, 0xcd, 0xaf, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x06, 0x3f, 0x02, 0x3f,
    0xff, 0xd0, 0x3f, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x10, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x3f, 0x21, 0x3f, 0xff, 0xd0, 0x3f, 0xff,
    0xda, 0x00, 0x0c, 0x03, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x10, 0x9f, 0xff, 0xc4, 0x00, 0x19, 0x11, 0x01,
    0x00, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x21, 0x41, 0x71, 0xa1,
    0xb1, 0xff, 0xda, 0x00, 0x08, 0x01, 0x03, 0x01, 0x01, 0x3f, 0x10, 0xee, 0x4e, 0x84, 0x99, 0xad, 0x13, 0xff, 0xc4, 0x00,
    0x18, 0x11, 0x00, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11,
    0x51, 0x71, 0xc1, 0xff, 0xda, 0x00, 0x08, 0x01, 0x02, 0x01, 0x01, 0x3f, 0x10, 0xc4, 0x62, 0x56, 0xc9, 0xff, 0xc4, 0x00,
    0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0xff,
    0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x3f, 0x10, 0x3f, 0xff, 0xd0, 0x3f, 0xff, 0xd9,
};

std::vector<uint8_t> progressiveJpeg() { return {std::begin(kProgressiveJpeg), std::end(kProgressiveJpeg)}; }

std::vector<uint8_t> jpegOfQuarters(int channels = 3) {
    std::vector<uint8_t> src = Quarters::rgb();
    if (channels == 1) {
        std::vector<uint8_t> grey;
        // The green sample serves as the grey value, so the expected grey of a quarter is simply
        // the second number of its colour.
        for (size_t i = 0; i < src.size(); i += 3) grey.push_back(src[i + 1]);
        src = grey;
    }
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(&appendBytes, &out, Quarters::kSide, Quarters::kSide, channels, src.data(), 95);
    return out;
}

std::vector<uint8_t> pngOf(int w, int h, int channels, const std::vector<uint8_t>& px) {
    std::vector<uint8_t> out;
    // The last argument is the length of a row in bytes, so px has to hold h rows of w * channels
    // bytes with nothing between them.
    stbi_write_png_to_func(&appendBytes, &out, w, h, channels, px.data(), w * channels);
    return out;
}

void putBe32(std::vector<uint8_t>& b, uint32_t v) {
    // Highest byte first, as PNG wants its numbers: 9 becomes 0, 0, 0, 9.
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

void putPngChunk(std::vector<uint8_t>& b, const char* type, const std::vector<uint8_t>& data) {
    putBe32(b, uint32_t(data.size()));
    // The length field counts the data alone, while the checksum covers type and data, so the
    // start is noted after the length. It is an index and not a pointer because the inserts may
    // move the buffer. An empty IEND has length 0 and a checksum over four bytes.
    const size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    putBe32(b, uint32_t(crc32(0, &b[start], uInt(data.size() + 4))));
}

// A well-formed PNG whose header claims w x h; idatRows rows of pixel data are really there.
std::vector<uint8_t> pngClaiming(uint32_t w, uint32_t h, uint32_t idatRows) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    putBe32(ihdr, w);
    putBe32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    putPngChunk(b, "IHDR", ihdr);
    // A PNG row is one filter byte followed by the pixels, here four bytes each. All zeros means
    // no filter and transparent black. The row count is separate from h, so the header can promise
    // more than there is.
    std::vector<uint8_t> raw(size_t(idatRows) * (1 + size_t(w) * 4), 0);
    // compress needs room for the worst case and then stores the real size in packedSize, to which
    // the buffer is cut before it goes into the chunk.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
    packed.resize(packedSize);
    putPngChunk(b, "IDAT", packed);
    putPngChunk(b, "IEND", {});
    return b;
}

// Recomputes every chunk checksum, so that a change reaches the decoder
// instead of being caught as a damaged chunk.
void fixPngChecksums(std::vector<uint8_t>& b) {
    // The eight bytes of the signature come before the first chunk.
    size_t pos = 8;
    // Twelve bytes are the least a chunk takes: length, type and checksum around empty data.
    while (pos + 12 <= b.size()) {
        const uint32_t len = uint32_t(b[pos]) << 24 | uint32_t(b[pos + 1]) << 16 | uint32_t(b[pos + 2]) << 8 | b[pos + 3];
        // Written as a subtraction so that a huge length can't overflow; the loop condition keeps
        // the right side from going below zero. A length that runs past the end stops the walk and
        // leaves the rest as it is.
        if (len > b.size() - pos - 12) return;
        const uint32_t crc = uint32_t(crc32(0, &b[pos + 4], uInt(len + 4)));
        // The checksum follows the data. For IHDR at 8 with 13 bytes of data it lies at 8 + 8 + 13
        // = 29, and the next chunk begins at 33.
        for (int k = 0; k < 4; ++k) b[pos + 8 + len + size_t(k)] = uint8_t(crc >> (24 - 8 * k));
        pos += 12 + len;
    }
}

// The offset of the first segment with this marker (its 0xFF), walking segment lengths.
size_t findJpegSegment(const std::vector<uint8_t>& b, uint8_t marker) {
    // Starts after the two-byte start marker. A segment's length includes its own two bytes but
    // not the marker, so in the progressive picture the segment at 2 with length 16 leads to 2 + 2
    // + 16 = 20. This works only up to the scan data, which carries no lengths.
    size_t pos = 2;
    while (pos + 4 < b.size() && !(b[pos] == 0xFF && b[pos + 1] == marker))
        pos += 2 + (size_t(b[pos + 2]) << 8 | b[pos + 3]);
    // Only records a failure and still returns the position, so a caller that goes on must mind
    // the end of the buffer itself.
    EXPECT_LT(pos + 4, b.size()) << "no segment " << int(marker);
    return pos;
}

// Takes the first n bytes; n may be as large as the size but no larger.
std::vector<uint8_t> cut(const std::vector<uint8_t>& b, size_t n) { return {b.begin(), b.begin() + long(n)}; }

std::vector<uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that can't be opened gives an empty vector, since reading stops at once.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(ImageCodec, APngRoundTripKeepsEveryPixelAndItsAlpha) {
    // One pixel, odd sides and a flat strip: sizes at which a mistaken row length or a swapped
    // width and height would show.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 5}, std::pair{64, 3}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Texture src = pattern(w, h);
        const std::vector<uint8_t> png = encodePng(src);
        auto back = decodeImage(png, "card_01");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->name, "card_01");
        EXPECT_EQ(back->width, w);
        EXPECT_EQ(back->height, h);
        EXPECT_EQ(back->pixels, src.pixels);
    }
}

TEST(ImageCodec, DecodesEveryKindOfSourceToRgba) {
    const std::vector<uint8_t> rgb = Quarters::rgb();
    std::vector<uint8_t> grey, greyAlpha;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        grey.push_back(rgb[i + 1]);
        greyAlpha.push_back(rgb[i + 1]);
        // An alpha that is neither 0 nor 255, so it can't come from a default.
        greyAlpha.push_back(77);
    }
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool colour;
        uint8_t alpha;
        // JPEG loses detail and gets some room, while PNG must match exactly.
        int tolerance;
        // Only the progressive picture names a side of its own, 16; the other cases take the
        // default.
        int side = Quarters::kSide;
    };
    const int side = Quarters::kSide;
    const std::vector<Case> cases = {
        {"JPEG", jpegOfQuarters(3), true, 255, 12},
        {"greyscale JPEG", jpegOfQuarters(1), false, 255, 12},
        {"progressive JPEG", progressiveJpeg(), true, 255, 16, 16},
        {"RGB PNG", pngOf(side, side, 3, rgb), true, 255, 0},
        {"greyscale PNG", pngOf(side, side, 1, grey), false, 255, 0},
        {"greyscale PNG with alpha", pngOf(side, side, 2, greyAlpha), false, 77, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int s = c.side;
        auto t = decodeImage(c.bytes, "photo");
        ASSERT_TRUE(t);
        ASSERT_EQ(t->width, s);
        ASSERT_EQ(t->height, s);
        for (int q = 0; q < 4; ++q) {
            // The centre of quarter q, as far as possible from its borders. With s = 32, quarter 2
            // gives x = 0 + 8 and y = 16 + 8 = 24.
            const int cx = (q % 2) * s / 2 + s / 4, cy = (q / 2) * s / 2 + s / 4;
            const uint8_t* p = &t->pixels[(size_t(cy) * size_t(s) + size_t(cx)) * 4];
            const auto& want = Quarters::kColours[q];
            for (int ch = 0; ch < 3; ++ch) {
                // A grey source must give the same value in red, green and blue, so the one stored
                // sample is expected in all three.
                const int expected = c.colour ? want[ch] : want[1];
                EXPECT_NEAR(p[ch], expected, c.tolerance) << "quarter " << q << " channel " << ch;
            }
            EXPECT_EQ(p[3], c.alpha);
        }
    }
}

TEST(ImageCodec, CutShortDamagedOrForeignBytesGiveNothing) {
    QuietLog quiet;
    const std::vector<uint8_t> png = encodePng(pattern(9, 9));
    const std::vector<uint8_t> jpeg = jpegOfQuarters();
    auto flipped = [](std::vector<uint8_t> b, size_t at) {
        // The mask isn't zero, so the byte is sure to change.
        b[at] ^= 0x5a;
        return b;
    };
    auto withTrailer = [](std::vector<uint8_t> b, std::vector<uint8_t> tail) {
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    // The damaged header is hit at offset 17, inside the width that fills bytes 16 to 19, so its
    // checksum no longer fits. The cases with noise keep a proper start, which gets them past a
    // check of the first bytes alone.
    std::vector<Case> cases = {
        {"empty", {}},
        {"one byte", {0x89}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"a BMP header", {'B', 'M', 0x3e, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}},
        {"the PNG signature alone", cut(png, 8)},
        {"the PNG signature and noise", withTrailer(cut(png, 8), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})},
        {"a PNG damaged inside its pixel data", flipped(png, png.size() - 20)},
        {"a PNG with a damaged header", flipped(png, 17)},
        {"the JPEG start marker alone", cut(jpeg, 3)},
        {"a JPEG without its end marker", cut(jpeg, jpeg.size() - 2)},
        {"a JPEG start marker and noise", withTrailer(cut(jpeg, 3), {0x10, 0x20, 0x30, 0x40})},
        {"a JPEG Huffman table of more than 256 codes", [&] {
             auto b = jpeg;
             const size_t dht = findJpegSegment(b, 0xC4);
             // The counts start behind the marker, the length and one byte for the table's kind,
             // so the sixteenth count is at 4 + 16. Setting it to 255 adds to the 12 codes that
             // the table already has.
             b[dht + 4 + 16] = 0xFF;  // the first table's count of 16-bit codes: 267 codes in all
             return b;
         }()},
    };
    // The cuts fall at telling places: 20 is inside the header chunk, 33 is just behind it, size -
    // 12 drops the whole IEND chunk and size - 1 only the last byte of its checksum.
    for (size_t n : {size_t(20), size_t(33), png.size() / 2, png.size() - 12, png.size() - 1})
        cases.push_back({"a PNG cut at " + std::to_string(n), cut(png, n)});
    // The last of these keeps the 0xFF of the end marker but not its second byte.
    for (size_t n : {size_t(4), size_t(20), size_t(200), jpeg.size() / 2, jpeg.size() - 1})
        cases.push_back({"a JPEG cut at " + std::to_string(n), cut(jpeg, n)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decodeImage(c.bytes, "bad"));
    }
    EXPECT_TRUE(decodeImage(withTrailer(jpeg, {0, 0, 0})).has_value()) << "padding after the end marker is fine";
}

TEST(ImageCodec, RefusesPicturesOverTheSizeLimitWithoutDecodingThem) {
    QuietLog quiet;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool decodes;
    };
    // The limit applies to each side alone. The pictures at the limit carry all their rows, so
    // they must decode in full, and the ones next to them differ by a single pixel.
    const uint32_t kMax = uint32_t(kMaxImageSide);
    const std::vector<Case> cases = {
        {"at the limit in width", pngClaiming(kMax, 1, 1), true},
        {"at the limit in height", pngClaiming(1, kMax, kMax), true},
        {"one over in width", pngClaiming(kMax + 1, 1, 1), false},
        {"one over in height", pngClaiming(1, kMax + 1, kMax + 1), false},
        // Claims 64 GB of pixels behind a tiny body.
        {"absurd", pngClaiming(131072, 131072, 1), false},
        {"width of zero", pngClaiming(0, 4, 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeImage(c.bytes).has_value(), c.decodes);
    }

    // A JPEG whose frame header is made to claim 9000 x 9000.
    std::vector<uint8_t> jpeg = jpegOfQuarters();
    // Behind the frame marker come two bytes of length and one of precision, so the height is at 5
    // and the width at 7.
    const size_t sof = findJpegSegment(jpeg, 0xC0);
    // The search doesn't stop the test when it finds nothing, so the writes below need this check.
    ASSERT_LT(sof + 9, jpeg.size());
    for (size_t at : {sof + 5, sof + 7}) {
        // High byte first: 9000 is 0x2328 and is stored as 0x23, 0x28.
        jpeg[at] = 9000 >> 8;
        jpeg[at + 1] = 9000 & 0xff;
    }
    EXPECT_FALSE(decodeImage(jpeg));
}

// Under the sanitizers this shows that no damaged picture makes the decoder
// read past its bytes (each copy is exactly as long as its content).
TEST(ImageCodec, SurvivesEveryCutAndEveryFlippedByteOfAPicture) {
    QuietLog quiet;
    struct Case {
        const char* name;
        std::vector<uint8_t> original;
        bool fixChecksums;
    };
    // The PNG is run twice. With wrong checksums most damage is turned away early; with corrected
    // ones it reaches the code that unpacks and unfilters the pixels.
    const std::vector<Case> cases = {
        {"png", encodePng(pattern(12, 10)), false},
        {"png with its checksums made right", encodePng(pattern(12, 10)), true},
        {"jpeg", jpegOfQuarters(), false},
        {"progressive jpeg", progressiveJpeg(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto check = [&](std::vector<uint8_t> bytes) {
            // The lambda takes its bytes by value, so the correction never touches the original.
            if (c.fixChecksums) fixPngChecksums(bytes);
            // Either outcome is allowed, because some flips still leave a readable picture. What
            // does decode must be a valid texture.
            if (auto t = decodeImage(bytes)) {
                EXPECT_TRUE(t->valid());
            }
        };
        // Runs from no bytes at all up to and including the whole picture.
        for (size_t n = 0; n <= c.original.size(); ++n) check(cut(c.original, n));
        // Each byte is changed in three ways: all bits, the lowest one and the highest one. The
        // last makes a length or count jump far, the second moves it by one.
        for (size_t i = 0; i < c.original.size(); ++i)
            for (uint8_t flip : {uint8_t(0xff), uint8_t(0x01), uint8_t(0x80)}) {
                std::vector<uint8_t> b = c.original;
                b[i] ^= flip;
                check(std::move(b));
            }
    }
}

TEST(ImageCodec, CopyRegionTakesOnlyRegionsInsideTheTexture) {
    const Texture src = pattern(6, 4);
    struct Case {
        const char* name;
        int x, y, w, h;
        bool ok;
    };
    // In the two overflow cases x + w doesn't fit in an int: INT_MAX + 2 could wrap to a negative
    // number and pass for an end inside the texture. Regions without width or height are refused
    // too, and not returned as empty textures.
    const std::vector<Case> cases = {
        {"inside", 1, 2, 3, 2, true},
        {"the whole texture", 0, 0, 6, 4, true},
        {"the last pixel", 5, 3, 1, 1, true},
        {"no width", 1, 1, 0, 2, false},
        {"negative height", 1, 1, 2, -1, false},
        {"left of the texture", -1, 0, 2, 2, false},
        {"above the texture", 0, -1, 2, 2, false},
        {"past the right edge", 5, 0, 2, 1, false},
        {"past the bottom edge", 0, 3, 1, 2, false},
        {"an end that overflows int", INT_MAX, 0, 2, 1, false},
        {"a size that overflows int", 1, 1, INT_MAX, INT_MAX, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = copyRegion(src, c.x, c.y, c.w, c.h);
        ASSERT_EQ(r.has_value(), c.ok);
        // A refused region has nothing to compare.
        if (!r) continue;
        ASSERT_EQ(r->width, c.w);
        ASSERT_EQ(r->height, c.h);
        // Pixels are compared by their shifted position: in the first case (0, 0) of the copy must
        // equal (1, 2) of the source. The assertion stops at the first difference.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) ASSERT_EQ(r->pixel(x, y), src.pixel(c.x + x, c.y + y)) << x << "," << y;
    }
    EXPECT_FALSE(copyRegion(Texture{}, 0, 0, 1, 1)) << "an empty texture has no regions";
}

TEST(ImageCodec, WritePngFileReplacesTheFileWholeOrLeavesItAlone) {
    QuietLog quiet;
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "card.png";
    // The two differ in size and content, so a second write that changed nothing or only part of
    // the file would show.
    const Texture first = pattern(5, 5), second = pattern(8, 3);

    ASSERT_TRUE(writePngFile(first, file));
    ASSERT_TRUE(writePngFile(second, file));
    auto back = decodeImage(readAll(file));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, second.pixels);
    // Counts the entries of the folder; the one left must be the picture itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "no temp file is left";

    // Read before the failing writes, so that the comparison at the end shows whether one of them
    // touched the existing file.
    const std::vector<uint8_t> before = readAll(file);
    EXPECT_FALSE(writePngFile(Texture{}, file)) << "an empty texture";
    EXPECT_FALSE(writePngFile(first, dir.path() / "missing" / "card.png")) << "a folder that does not exist";
    // A folder with something in it takes the name the writer uses for its temporary file. It
    // can't be opened as a file or removed like one, so the write has to fail.
    fs::create_directories(dir.path() / "card2.png.tmp" / "x");
    EXPECT_FALSE(writePngFile(first, dir.path() / "card2.png")) << "the temp name is taken";
    EXPECT_EQ(readAll(file), before);
    // The failed write must not leave a picture under the final name either.
    EXPECT_FALSE(fs::exists(dir.path() / "card2.png"));
}
