#include "engine/image/ImageCodec.h"

#include "engine/util/Files.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "engine/core/Log.h"

// The decoder is compiled here, private to this file, with only the two
// formats the game ships and a size limit, so no other decoder is reachable
// from outside input.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 8192
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#pragma GCC diagnostic pop

// The encoder comes compiled in Debian's libstb.
#include <stb_image_write.h>

static_assert(STBI_MAX_DIMENSIONS == eng::kMaxImageSide);

namespace eng {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool isPng(std::span<const uint8_t> b) { return b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0; }
bool isJpeg(std::span<const uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

// Every chunk whole with a right checksum, the header first, up to the end
// chunk. The decoder checks neither checksums nor that the file is whole, and
// would turn a damaged or cut file into a picture with wrong pixels.
bool pngComplete(std::span<const uint8_t> b, std::string& reason) {
    size_t pos = 8;
    bool first = true;
    while (b.size() - pos >= 12) {
        const uint32_t length = be32(b.data() + pos);
        if (length > uint32_t(INT_MAX) || b.size() - pos - 12 < length) break;
        const uint8_t* type = b.data() + pos + 4;
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, uInt(length) + 4);
        if (crc != be32(type + 4 + length)) {
            reason = "a chunk is damaged (checksum)";
            return false;
        }
        if (first && std::memcmp(type, "IHDR", 4) != 0) {
            reason = "it does not start with a header chunk";
            return false;
        }
        first = false;
        if (std::memcmp(type, "IEND", 4) == 0) return true;
        pos += 12 + size_t(length);
    }
    reason = "it is cut short";
    return false;
}

// The decoder's Huffman tables hold 256 codes and it trusts a table's counts
// to add up to no more, so a damaged table would make it write past them.
bool huffmanTablesFit(std::span<const uint8_t> segment) {
    size_t at = 0;
    while (at < segment.size()) {
        if (segment.size() - at < 17) return false;
        size_t codes = 0;
        for (size_t i = 1; i <= 16; ++i) codes += segment[at + i];
        if (codes > 256 || segment.size() - at - 17 < codes) return false;
        at += 17 + codes;
    }
    return true;
}

// Walks the markers up to the end marker, skipping each segment by its length
// and each scan's coded data to the next marker, and checks the Huffman tables
// on the way (progressive files define more between their scans).
bool jpegSafe(std::span<const uint8_t> b, std::string& reason) {
    const size_t size = b.size();
    size_t pos = 2;
    bool sawScan = false;
    reason = "it is cut short";
    while (pos < size) {
        if (b[pos] != 0xFF) {
            reason = "a marker is missing";
            return false;
        }
        while (pos < size && b[pos] == 0xFF) ++pos;  // fill bytes
        if (pos >= size) return false;
        const uint8_t marker = b[pos++];
        if (marker == 0xD9) {
            if (!sawScan) reason = "it has no picture data";
            return sawScan;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0x00) {
            reason = "a marker is missing";
            return false;
        }
        if (size - pos < 2) return false;
        const size_t length = size_t(b[pos]) << 8 | b[pos + 1];
        if (length < 2) {
            reason = "a segment length is wrong";
            return false;
        }
        if (size - pos < length) return false;
        if (marker == 0xC4 && !huffmanTablesFit(b.subspan(pos + 2, length - 2))) {
            reason = "a Huffman table is damaged";
            return false;
        }
        pos += length;
        if (marker != 0xDA) continue;
        sawScan = true;
        // Coded data: 0xFF is followed by 0x00 (a stuffed byte), a restart
        // marker or more 0xFF fill; anything else is the next marker.
        for (;;) {
            if (pos >= size) return false;
            if (b[pos] != 0xFF) {
                ++pos;
                continue;
            }
            if (pos + 1 >= size) return false;
            const uint8_t next = b[pos + 1];
            if (next == 0xFF) {
                ++pos;
            } else if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                pos += 2;
            } else {
                break;
            }
        }
    }
    return false;
}

void appendToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

std::optional<Texture> decodeImage(std::span<const uint8_t> bytes, std::string name) {
    auto fail = [&](const std::string& reason) -> std::optional<Texture> {
        log::warn("image: ", name.empty() ? std::string("(unnamed)") : name, " cannot be decoded: ", reason);
        return std::nullopt;
    };
    if (bytes.empty()) return fail("it is empty");
    if (bytes.size() > size_t(INT_MAX)) return fail("it is too large");
    std::string reason;
    if (isPng(bytes)) {
        if (!pngComplete(bytes, reason)) return fail(reason);
    } else if (isJpeg(bytes)) {
        if (!jpegSafe(bytes, reason)) return fail(reason);
    } else {
        return fail("it is neither PNG nor JPEG");
    }

    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels))
        return fail(std::string("its header cannot be read (") + stbi_failure_reason() + ")");
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide)
        return fail("its size " + std::to_string(w) + "x" + std::to_string(h) + " is over the limit");

    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return fail(std::string("its pixels cannot be read (") + stbi_failure_reason() + ")");
    Texture t;
    t.name = std::move(name);
    t.width = w;
    t.height = h;
    t.pixels.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return t;
}

std::vector<uint8_t> encodePng(const Texture& texture) {
    std::vector<uint8_t> out;
    if (!texture.valid() || texture.width > INT_MAX / 4) return out;
    if (!stbi_write_png_to_func(&appendToVector, &out, texture.width, texture.height, 4, texture.pixels.data(),
                                texture.width * 4))
        out.clear();
    return out;
}

bool writePngFile(const Texture& texture, const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = encodePng(texture);
    if (bytes.empty()) {
        log::error("image: ", texture.name, " is not a valid picture; ", path.string(), " not written");
        return false;
    }
    std::string reason;
    if (!files::replaceFileAtomically(path, std::span<const char>(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                      reason)) {
        log::error("image: ", path.string(), " not written: ", reason);
        return false;
    }
    return true;
}

std::optional<Texture> copyRegion(const Texture& source, int x, int y, int w, int h) {
    if (!source.valid() || w <= 0 || h <= 0 || x < 0 || y < 0) return std::nullopt;
    if (int64_t(x) + w > source.width || int64_t(y) + h > source.height) return std::nullopt;
    Texture out(w, h, source.name);
    const size_t rowBytes = size_t(w) * 4;
    for (int row = 0; row < h; ++row) {
        const size_t from = (size_t(y + row) * size_t(source.width) + size_t(x)) * 4;
        std::memcpy(&out.pixels[size_t(row) * rowBytes], &source.pixels[from], rowBytes);
    }
    return out;
}

}  // namespace eng
