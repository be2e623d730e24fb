#include "engine/audio/AudioClip.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/core/Log.h"

// The decoder itself comes compiled in Debian's libstb; only its declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace eng {
namespace {

constexpr uint16_t kWavPcm = 1;
constexpr uint16_t kWavFloat = 3;
constexpr uint16_t kWavExtensible = 0xFFFE;

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
bool tagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// The length in seconds, or why the file cannot be read. Only the chunk
// headers are looked at; every read is checked against the end of the bytes.
std::optional<double> wavLength(const std::vector<uint8_t>& b, std::string& reason, const std::string& name) {
    const uint8_t* d = b.data();
    const uint64_t size = b.size();
    bool haveFmt = false, haveData = false;
    uint16_t tag = 0, channels = 0, blockAlign = 0;
    uint32_t sampleRate = 0;
    uint64_t dataBytes = 0;

    uint64_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = d + pos;
        const uint64_t declared = le32(chunk + 4);
        const uint64_t body = pos + 8;
        const uint64_t available = size - body;
        if (tagIs(chunk, "fmt ")) {
            if (declared < 16 || declared > available) {
                reason = "its format chunk is cut short";
                return std::nullopt;
            }
            const uint8_t* f = d + body;
            tag = le16(f);
            channels = le16(f + 2);
            sampleRate = le32(f + 4);
            blockAlign = le16(f + 12);
            if (tag == kWavExtensible) {
                // The real encoding is the first two bytes of the sub-format id.
                if (declared < 40) {
                    reason = "its extensible format chunk is cut short";
                    return std::nullopt;
                }
                tag = le16(f + 24);
            }
            haveFmt = true;
        } else if (tagIs(chunk, "data") && !haveData) {
            haveData = true;
            dataBytes = declared;
            if (declared > available) {
                // Recorders that were stopped early leave the declared size unpatched.
                log::warn("audio: ", name, ": the data chunk claims more bytes than the file holds; counting what is there");
                dataBytes = available;
            }
        }
        pos = body + declared + (declared & 1);  // chunks are padded to an even size
    }
    if (!haveFmt) {
        reason = "it has no format chunk";
        return std::nullopt;
    }
    if (!haveData) {
        reason = "it has no data chunk";
        return std::nullopt;
    }
    if (tag != kWavPcm && tag != kWavFloat) {
        reason = "its encoding " + std::to_string(tag) + " is not PCM or float samples";
        return std::nullopt;
    }
    if (channels == 0 || sampleRate == 0 || blockAlign == 0) {
        reason = "its format gives no channels, sample rate or frame size";
        return std::nullopt;
    }
    return double(dataBytes / blockAlign) / double(sampleRate);
}

// Ogg pages carry a CRC-32 (polynomial 0x04c11db7, no reflection, no final xor).
uint32_t oggCrc(uint32_t crc, const uint8_t* p, size_t n) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : (r << 1);
            t[i] = r;
        }
        return t;
    }();
    for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xff];
    return crc;
}

// Checks that the bytes are whole Ogg pages with right checksums and that the
// Vorbis comment header's lengths fit inside it. The decoder trusts those
// lengths (a wrong one makes it free memory it never had), so they are
// checked here, before it sees them.
bool checkOggStructure(const std::vector<uint8_t>& b, std::string& reason) {
    const size_t size = b.size();
    size_t pos = 0;
    uint32_t serial = 0;
    int packetIndex = 0;  // packets of the first stream completed so far
    std::vector<uint8_t> comment;
    bool commentDone = false;
    while (pos < size) {
        if (size - pos < 27 || !tagIs(b.data() + pos, "OggS") || b[pos + 4] != 0) {
            reason = "it is not made of whole Ogg pages (at byte " + std::to_string(pos) + ")";
            return false;
        }
        const size_t segments = b[pos + 26];
        if (size - pos < 27 + segments) {
            reason = "its last page is cut short";
            return false;
        }
        size_t bodySize = 0;
        for (size_t k = 0; k < segments; ++k) bodySize += b[pos + 27 + k];
        const size_t pageSize = 27 + segments + bodySize;
        if (size - pos < pageSize) {
            reason = "its last page is cut short";
            return false;
        }
        const uint8_t* page = b.data() + pos;
        // The checksum is taken with its own field counted as zeros.
        static constexpr uint8_t kZeros[4] = {};
        uint32_t crc = oggCrc(0, page, 22);
        crc = oggCrc(crc, kZeros, 4);
        crc = oggCrc(crc, page + 26, pageSize - 26);
        if (crc != le32(page + 22)) {
            reason = "the page at byte " + std::to_string(pos) + " is damaged (checksum)";
            return false;
        }
        const uint32_t pageSerial = le32(page + 14);
        if (pos == 0) serial = pageSerial;
        if (pageSerial == serial && !commentDone) {
            // The comment header is the stream's second packet.
            size_t offset = 27 + segments;
            for (size_t k = 0; k < segments && !commentDone; ++k) {
                const size_t lace = page[27 + k];
                if (packetIndex == 1) comment.insert(comment.end(), page + offset, page + offset + lace);
                offset += lace;
                if (lace < 255) {
                    ++packetIndex;
                    commentDone = packetIndex == 2;
                }
            }
        }
        pos += pageSize;
    }
    if (!commentDone) {
        reason = "it has no Vorbis comment header";
        return false;
    }
    // type 3, "vorbis", vendor length and text, comment count, each comment's length and text, framing bit
    size_t at = 7;
    auto take32 = [&](uint64_t& out) {
        if (comment.size() - at < 4) return false;
        out = le32(comment.data() + at);
        at += 4;
        return true;
    };
    auto skip = [&](uint64_t n) {
        if (comment.size() - at < n) return false;
        at += size_t(n);
        return true;
    };
    uint64_t vendor = 0, count = 0;
    bool ok = comment.size() >= 7 && comment[0] == 3 && std::memcmp(comment.data() + 1, "vorbis", 6) == 0 &&
              take32(vendor) && vendor < uint64_t(INT_MAX) && skip(vendor) && take32(count) && count < uint64_t(INT_MAX);
    for (uint64_t i = 0; ok && i < count; ++i) {
        uint64_t len = 0;
        ok = take32(len) && len < uint64_t(INT_MAX) && skip(len);
    }
    ok = ok && at < comment.size() && (comment[at] & 1);
    if (!ok) {
        reason = "its Vorbis comment header is damaged";
        return false;
    }
    return true;
}

std::optional<double> oggLength(const std::vector<uint8_t>& b, std::string& reason) {
    if (b.size() > size_t(INT_MAX)) {
        reason = "it is too large";
        return std::nullopt;
    }
    if (!checkOggStructure(b, reason)) return std::nullopt;
    // The decoder works in memory of ours, so nothing it allocates can leak
    // when it gives up half-way through a damaged setup header.
    constexpr size_t kFirstArena = size_t(256) << 10;
    constexpr size_t kLargestArena = size_t(32) << 20;
    for (size_t arenaSize = kFirstArena; arenaSize <= kLargestArena; arenaSize *= 2) {
        auto arena = std::make_unique_for_overwrite<char[]>(arenaSize);
        stb_vorbis_alloc alloc{arena.get(), int(arenaSize)};
        int error = 0;
        stb_vorbis* v = stb_vorbis_open_memory(b.data(), int(b.size()), &error, &alloc);
        if (!v) {
            if (error == VORBIS_outofmem) continue;
            reason = "its Vorbis headers cannot be read (decoder error " + std::to_string(error) + ")";
            return std::nullopt;
        }
        const stb_vorbis_info info = stb_vorbis_get_info(v);
        const unsigned samples = stb_vorbis_stream_length_in_samples(v);
        stb_vorbis_close(v);
        // A file cut short has no last page to read the sample count from.
        if (samples == 0 || info.sample_rate == 0) {
            reason = "its length cannot be found";
            return std::nullopt;
        }
        return double(samples) / double(info.sample_rate);
    }
    reason = "its Vorbis setup needs more memory than any sound should";
    return std::nullopt;
}

}  // namespace

std::shared_ptr<AudioClip> loadClip(std::string name, std::vector<uint8_t> bytes) {
    std::string reason;
    std::optional<double> length;
    AudioFormat format = AudioFormat::Generated;
    if (bytes.size() >= 12 && tagIs(bytes.data(), "RIFF") && tagIs(bytes.data() + 8, "WAVE")) {
        format = AudioFormat::Wav;
        length = wavLength(bytes, reason, name);
    } else if (bytes.size() >= 4 && tagIs(bytes.data(), "OggS")) {
        format = AudioFormat::OggVorbis;
        length = oggLength(bytes, reason);
    } else {
        reason = bytes.empty() ? "it is empty" : "it is neither a WAV nor an Ogg file";
    }
    if (!length) {
        log::error("audio: clip ", name, " cannot be loaded: ", reason);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->lengthSeconds = *length;
    clip->format = format;
    clip->encoded = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    return clip;
}

std::shared_ptr<AudioClip> makeSilentClip(std::string name, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->lengthSeconds = seconds > 0 && std::isfinite(seconds) ? seconds : 0;
    return clip;
}

}  // namespace eng
