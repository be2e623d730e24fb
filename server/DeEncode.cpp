#include "server/DeEncode.h"

#include "engine/util/Utf8.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <array>
#include <cassert>
#include <climits>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"
#include "server/BuildSettings.h"

namespace {

constexpr std::string_view kCipherLogPrefix = "A Cryptographic error occurred: ";
constexpr std::string_view kNotWholeBlocks = "The input data is not a complete block.";
constexpr std::string_view kBadPadding = "Padding is invalid and cannot be removed.";
constexpr std::string_view kNotBase64 = "The input is not a valid Base-64 string.";
constexpr std::string_view kNotUtf8 = "The plain text is not valid UTF-8.";
constexpr std::string_view kEmptyKey = "The session key has no characters.";
constexpr size_t kAesBlock = 16;

std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::span<uint8_t> writableBytesOf(std::string& text) {
    return {reinterpret_cast<uint8_t*>(text.data()), text.size()};
}

std::string textOf(std::span<const uint8_t> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

const EVP_CIPHER* aesCbcForKeySize(size_t bytes) {
    switch (bytes) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: return nullptr;
    }
}

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

enum class Direction { Encrypt, Decrypt };

// One AES-CBC/PKCS#7 pass over the whole input into out (bytes or text);
// false with a reason on failure.
template <class Buffer>
bool aesCbc(Direction dir, std::span<const uint8_t> input, std::string_view key, std::string_view iv, Buffer& out,
            std::string& why) {
    const EVP_CIPHER* cipher = aesCbcForKeySize(key.size());
    if (!cipher) {
        why = "Specified key is not a valid size for this algorithm.";
        return false;
    }
    if (iv.size() != kAesBlock) {
        why = "Specified initialization vector (IV) does not match the block size for this algorithm.";
        return false;
    }
    if (input.size() > size_t(INT_MAX) - kAesBlock) {
        why = "The input is too long.";
        return false;
    }
    if (dir == Direction::Decrypt && (input.empty() || input.size() % kAesBlock != 0)) {
        why = kNotWholeBlocks;
        return false;
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) {
        why = "The cipher could not be made.";
        return false;
    }
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    const int enc = dir == Direction::Encrypt ? 1 : 0;
    out.resize(input.size() + kAesBlock);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int last = 0;
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, v, enc) != 1 ||
        EVP_CipherUpdate(ctx.get(), o, &written, input.data(), int(input.size())) != 1) {
        ERR_clear_error();
        why = "The cipher failed.";
        return false;
    }
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &last) != 1) {
        ERR_clear_error();
        why = dir == Direction::Decrypt ? kBadPadding : "The cipher failed.";
        return false;
    }
    out.resize(size_t(written) + size_t(last));
    return true;
}

// Base64 decoding table: a sextet, or one of the markers below.
constexpr int8_t kInvalid = -1;
constexpr int8_t kSpace = -2;
constexpr int8_t kPad = -3;

constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = kInvalid;
    for (size_t i = 0; i < DeEncode::kBase64Alphabet.size(); ++i) t[uint8_t(DeEncode::kBase64Alphabet[i])] = int8_t(i);
    t[uint8_t(' ')] = t[uint8_t('\t')] = t[uint8_t('\r')] = t[uint8_t('\n')] = kSpace;
    t[uint8_t('\v')] = t[uint8_t('\f')] = kSpace;
    t[uint8_t('=')] = kPad;
    return t;
}
constexpr auto kDecode = makeDecodeTable();

// Strict standard Base64 into out (bytes or text); white space is skipped.
template <class Buffer>
bool decodeBase64(std::string_view text, Buffer& out) {
    out.resize(text.size() / 4 * 3 + 3);
    auto* w = reinterpret_cast<uint8_t*>(out.data());
    size_t o = 0;
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    uint32_t acc = 0;
    size_t sextets = 0;  // data characters seen
    size_t pads = 0;
    while (i < n) {
        if (sextets % 4 == 0 && pads == 0) {
            // Whole quads of data characters, the usual case: four lookups and three stores.
            while (i + 4 <= n) {
                const int a = kDecode[p[i]], b = kDecode[p[i + 1]], c = kDecode[p[i + 2]], d = kDecode[p[i + 3]];
                if ((a | b | c | d) < 0) break;
                const uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(d);
                w[o++] = uint8_t(v >> 16);
                w[o++] = uint8_t(v >> 8);
                w[o++] = uint8_t(v);
                i += 4;
            }
            if (i == n) break;
        }
        const int8_t v = kDecode[p[i++]];
        if (v == kSpace) continue;
        if (v == kPad) {
            ++pads;
            continue;
        }
        if (v == kInvalid || pads > 0) return false;  // nothing but padding after padding
        acc = (acc << 6) | uint32_t(v);
        if (++sextets % 4 == 0) {
            w[o++] = uint8_t(acc >> 16);
            w[o++] = uint8_t(acc >> 8);
            w[o++] = uint8_t(acc);
            acc = 0;
        }
    }
    const size_t tail = sextets % 4;
    if ((sextets + pads) % 4 != 0 || pads > 2 || tail == 1 || (tail == 0 && pads != 0)) return false;
    if (tail == 2) {
        w[o++] = uint8_t(acc >> 4);
    } else if (tail == 3) {
        w[o++] = uint8_t(acc >> 10);
        w[o++] = uint8_t(acc >> 2);
    }
    out.resize(o);
    return true;
}

// Rotation pair per key character, so the scramble does one lookup a byte.
std::vector<uint8_t> rotationTable(std::string_view key) {
    std::vector<uint8_t> r(key.size() * 2);
    for (size_t h = 0; h < key.size(); ++h) {
        const uint32_t v = uint32_t(DeEncode::GetBase64Byte(key[h]));
        r[2 * h] = uint8_t(v & 7u);
        r[2 * h + 1] = uint8_t((v >> 3) & 7u);
    }
    return r;
}

struct RotateLeft {
    uint8_t operator()(uint8_t b, unsigned r) const { return uint8_t((b << r) | (b >> ((8 - r) & 7))); }
};
struct RotateRight {
    uint8_t operator()(uint8_t b, unsigned r) const { return uint8_t((b >> r) | (b << ((8 - r) & 7))); }
};

template <class Rotate>
void scramble(std::span<uint8_t> bytes, std::string_view key, Rotate rotate) {
    const std::vector<uint8_t> table = rotationTable(key);
    // The rotations repeat every two key lengths; a whole period at a time keeps the inner loop branch-free.
    const size_t period = table.size();
    for (size_t pos = 0; pos < bytes.size(); pos += period) {
        const size_t m = std::min(period, bytes.size() - pos);
        uint8_t* b = bytes.data() + pos;
        for (size_t k = 0; k < m; ++k) b[k] = rotate(b[k], table[k]);
    }
}

// Feeds zlib inputs larger than its 32-bit counters a piece at a time.
constexpr size_t kZlibChunk = size_t(1) << 30;

class GzipReader final : public ByteReader {
public:
    explicit GzipReader(std::span<const uint8_t> input) : m_input(input) {
        if (inflateInit2(&m_z, 16 + MAX_WBITS) != Z_OK) fail("The gzip stream could not be opened.");
    }
    ~GzipReader() override { inflateEnd(&m_z); }

    size_t read(std::span<uint8_t> into) override {
        if (m_failed || into.empty()) return 0;
        m_z.next_out = into.data();
        m_z.avail_out = uInt(into.size());
        while (m_z.avail_out > 0) {
            if (m_z.avail_in == 0) {
                if (m_offset == m_input.size()) {
                    if (m_inMember) fail("The gzip stream ends early.");
                    break;
                }
                const size_t n = std::min(kZlibChunk, m_input.size() - m_offset);
                m_z.next_in = const_cast<Bytef*>(m_input.data() + m_offset);
                m_z.avail_in = uInt(n);
                m_offset += n;
            }
            if (!m_inMember) {
                // Another member may follow a finished one; anything else is not gzip.
                if (m_z.next_in[0] != 0x1f) {
                    fail("The bytes are not a gzip stream.");
                    break;
                }
                if (m_started) inflateReset(&m_z);
                m_inMember = m_started = true;
            }
            const int rc = inflate(&m_z, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) {
                m_inMember = false;
            } else if (rc != Z_OK && !(rc == Z_BUF_ERROR && m_z.avail_in == 0)) {
                fail(m_z.msg ? std::string("The bytes are not a gzip stream: ") + m_z.msg
                             : std::string("The bytes are not a gzip stream."));
                break;
            }
        }
        return into.size() - m_z.avail_out;
    }

    bool failed() const { return m_failed; }
    const std::string& why() const { return m_why; }

private:
    void fail(std::string why) {
        m_failed = true;
        m_why = std::move(why);
    }

    std::span<const uint8_t> m_input;
    size_t m_offset = 0;
    z_stream m_z{};
    bool m_inMember = false;
    bool m_started = false;
    bool m_failed = false;
    std::string m_why;
};

class CappedBuffer final : public ByteWriter {
public:
    explicit CappedBuffer(size_t cap) : m_cap(cap) {}
    bool write(std::span<const uint8_t> bytes) override {
        if (bytes.size() > m_cap - m_bytes.size()) {
            m_overflow = true;
            return false;
        }
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return true;
    }
    bool overflow() const { return m_overflow; }
    DeEncode::Bytes take() { return std::move(m_bytes); }

private:
    size_t m_cap;
    DeEncode::Bytes m_bytes;
    bool m_overflow = false;
};

}  // namespace

const std::string& DeEncode::cryptKey() { return build_settings::data_crypt_key(); }
const std::string& DeEncode::cryptIV() { return build_settings::data_crypt_iv(); }

DeEncode::TextResult DeEncode::EncryptString(std::string_view plainText, std::string_view key, std::string_view iv) {
    std::string why;
    Bytes cipher;
    if (!aesCbc(Direction::Encrypt, bytesOf(plainText), key, iv, cipher, why)) {
        eng::log::error(kCipherLogPrefix, why);
        return TextResult::failure(Error::Cipher, why);
    }
    return TextResult::success(ToBase64(cipher));
}

DeEncode::TextResult DeEncode::Decrypt(std::string_view cipherText, std::string_view key, std::string_view iv) {
    Bytes cipher;
    if (!decodeBase64(cipherText, cipher)) return TextResult::failure(Error::NotBase64, std::string(kNotBase64));
    std::string why;
    std::string plain;
    if (!aesCbc(Direction::Decrypt, cipher, key, iv, plain, why)) {
        eng::log::error(kCipherLogPrefix, why);
        return TextResult::failure(Error::Cipher, why);
    }
    if (plain.starts_with("\xEF\xBB\xBF")) plain.erase(0, 3);
    if (!eng::utf8::isValid(plain)) return TextResult::failure(Error::NotUtf8, std::string(kNotUtf8));
    return TextResult::success(std::move(plain));
}

std::optional<std::string> DeEncode::TryDecrypt(std::string_view cipherText, std::string_view key,
                                                std::string_view iv) {
    auto r = Decrypt(cipherText, key, iv);
    if (!r) return std::nullopt;
    return std::move(r.value);
}

DeEncode::TextResult DeEncode::EncryptFast(std::string_view text, std::string_view key, Compression compression) {
    if (key.empty()) return TextResult::failure(Error::EmptyKey, std::string(kEmptyKey));
    Bytes bytes = compression == Compression::Gzip ? Compress(bytesOf(text)) : Bytes(text.begin(), text.end());
    scramble(bytes, key, RotateLeft{});
    return TextResult::success(ToBase64(bytes));
}

DeEncode::TextResult DeEncode::DecryptFast(std::string_view text, std::string_view key, Compression compression) {
    if (key.empty()) return TextResult::failure(Error::EmptyKey, std::string(kEmptyKey));
    std::string plain;
    if (!decodeBase64(text, plain)) return TextResult::failure(Error::NotBase64, std::string(kNotBase64));
    scramble(writableBytesOf(plain), key, RotateRight{});
    if (compression == Compression::Gzip) {
        auto inflated = Decompress(bytesOf(plain));
        if (!inflated) return TextResult::failure(inflated.error, std::move(inflated.message));
        plain = textOf(inflated.value);
    }
    if (!eng::utf8::isValid(plain)) return TextResult::failure(Error::NotUtf8, std::string(kNotUtf8));
    return TextResult::success(std::move(plain));
}

DeEncode::TextResult DeEncode::EncryptFastForConfigFileName(std::string_view text, std::string_view key,
                                                            Compression compression) {
    auto r = EncryptFast(text, key, compression);
    if (!r) return r;
    static constexpr std::pair<char, std::string_view> kSpelled[] = {
        {'+', "plus"}, {' ', "space"}, {'/', "slash"}, {'?', "question"},
        {'%', "percent"}, {'#', "sharp"}, {'&', "and"}, {'=', "equal"},
    };
    // One pass gives the same text as replacing each sign in turn, since no
    // replacement word holds any of the signs.
    std::string out;
    out.reserve(r.value.size() + r.value.size() / 8);
    for (char c : r.value) {
        bool spelled = false;
        for (const auto& [sign, word] : kSpelled) {
            if (c == sign) {
                out += word;
                spelled = true;
                break;
            }
        }
        if (!spelled) out += c;
    }
    return TextResult::success(std::move(out));
}

DeEncode::Bytes DeEncode::Compress(std::span<const uint8_t> bytes) {
    z_stream z{};
    const int rc = deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    assert(rc == Z_OK && "zlib refused fixed, valid parameters");
    (void)rc;
    Bytes out;
    std::array<uint8_t, 16384> buf;
    size_t offset = 0;
    int flush = Z_NO_FLUSH;
    do {
        if (z.avail_in == 0 && flush == Z_NO_FLUSH) {
            const size_t n = std::min(kZlibChunk, bytes.size() - offset);
            z.next_in = const_cast<Bytef*>(bytes.data() + offset);
            z.avail_in = uInt(n);
            offset += n;
            if (offset == bytes.size()) flush = Z_FINISH;
        }
        z.next_out = buf.data();
        z.avail_out = uInt(buf.size());
        const int st = deflate(&z, flush);
        assert(st != Z_STREAM_ERROR);
        out.insert(out.end(), buf.data(), buf.data() + (buf.size() - z.avail_out));
        if (st == Z_STREAM_END) break;
    } while (true);
    deflateEnd(&z);
    return out;
}

DeEncode::BytesResult DeEncode::Decompress(std::span<const uint8_t> bytes, size_t maxBytes) {
    GzipReader source(bytes);
    CappedBuffer destination(maxBytes);
    CopyTo(source, destination);
    if (destination.overflow()) {
        return BytesResult::failure(Error::TooLarge, "The gzip stream inflates to more than the allowed size.");
    }
    if (source.failed()) return BytesResult::failure(Error::NotGzip, source.why());
    return BytesResult::success(destination.take());
}

int64_t DeEncode::CopyTo(ByteReader& source, ByteWriter& destination) {
    std::array<uint8_t, kCopyBlockBytes> block;
    int64_t total = 0;
    for (;;) {
        const size_t n = source.read(block);
        if (n == 0) break;
        if (!destination.write(std::span<const uint8_t>(block.data(), n))) break;
        total += int64_t(n);
    }
    return total;
}

std::string DeEncode::GetMd5Hash(std::span<const uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    const int rc = EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr);
    assert(rc == 1 && len == 16 && "MD5 is part of every OpenSSL build we link");
    (void)rc;
    return ByteArrayToString(std::span<const uint8_t>(digest, len));
}

std::string DeEncode::GetMd5Hash(std::string_view text) { return GetMd5Hash(bytesOf(text)); }

bool DeEncode::VerifyMd5Hash(std::string_view input, std::string_view hash) {
    const std::string mine = GetMd5Hash(input);
    if (mine.size() != hash.size()) return false;
    for (size_t i = 0; i < mine.size(); ++i) {
        char c = hash[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != mine[i]) return false;
    }
    return true;
}

uint32_t DeEncode::GetCRC32Hash(std::span<const uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    size_t offset = 0;
    while (offset < bytes.size()) {
        const size_t n = std::min(kZlibChunk, bytes.size() - offset);
        crc = crc32(crc, bytes.data() + offset, uInt(n));
        offset += n;
    }
    return uint32_t(crc);
}

int DeEncode::GetBase64Byte(char c) {
    const int8_t v = kDecode[uint8_t(c)];
    return v >= 0 ? v : -1;
}

int DeEncode::GetHalfBase64(std::string_view key, int i) {
    assert(!key.empty() && "the session scramble needs a key of at least one character");
    assert(i >= 0);
    const size_t h = size_t(i) / 2;
    const uint32_t v = uint32_t(GetBase64Byte(key[h % key.size()]));
    return int(i % 2 == 0 ? (v & 7u) : ((v >> 3) & 7u));
}

std::string DeEncode::ByteArrayToString(std::span<const uint8_t> bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(bytes.size() * 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        out[2 * i] = kHex[bytes[i] >> 4];
        out[2 * i + 1] = kHex[bytes[i] & 15];
    }
    return out;
}

std::string DeEncode::ByteToString(uint8_t b) { return ByteArrayToString(std::span<const uint8_t>(&b, 1)); }

std::string DeEncode::ToBase64(std::span<const uint8_t> bytes) {
    std::string out;
    out.resize((bytes.size() + 2) / 3 * 4);
    const char* a = kBase64Alphabet.data();
    size_t o = 0;
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out[o++] = a[v >> 18];
        out[o++] = a[(v >> 12) & 63];
        out[o++] = a[(v >> 6) & 63];
        out[o++] = a[v & 63];
    }
    if (const size_t rest = bytes.size() - i; rest > 0) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        out[o++] = a[v >> 18];
        out[o++] = a[(v >> 12) & 63];
        out[o++] = rest == 2 ? a[(v >> 6) & 63] : '=';
        out[o++] = '=';
    }
    return out;
}

std::string DeEncode::ToBase64(std::string_view text) { return ToBase64(bytesOf(text)); }

std::optional<DeEncode::Bytes> DeEncode::FromBase64(std::string_view text) {
    Bytes out;
    if (!decodeBase64(text, out)) return std::nullopt;
    return out;
}
