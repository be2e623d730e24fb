#include "server/DeEncode.h"

#include "engine/util/Utf8.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <array>
#include <bit>
#include <numeric>
#include <optional>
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

// One AES-CBC/PKCS#7 pass over the whole input into `out`, which has room
// for the input and one block more and may be the input itself (decryption
// runs in place); the count of bytes written, or nothing with a reason.
std::optional<size_t> aesCbc(Direction dir, std::span<const uint8_t> input, std::string_view key, std::string_view iv,
                             uint8_t* out, std::string& why) {
    const EVP_CIPHER* cipher = aesCbcForKeySize(key.size());
    if (!cipher) {
        why = "Specified key is not a valid size for this algorithm.";
        return std::nullopt;
    }
    if (iv.size() != kAesBlock) {
        why = "Specified initialization vector (IV) does not match the block size for this algorithm.";
        return std::nullopt;
    }
    if (input.size() > size_t(INT_MAX) - kAesBlock) {
        why = "The input is too long.";
        return std::nullopt;
    }
    if (dir == Direction::Decrypt && (input.empty() || input.size() % kAesBlock != 0)) {
        why = kNotWholeBlocks;
        return std::nullopt;
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) {
        why = "The cipher could not be made.";
        return std::nullopt;
    }
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    const int enc = dir == Direction::Encrypt ? 1 : 0;
    int written = 0;
    int last = 0;
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, v, enc) != 1 ||
        EVP_CipherUpdate(ctx.get(), out, &written, input.data(), int(input.size())) != 1) {
        ERR_clear_error();
        why = "The cipher failed.";
        return std::nullopt;
    }
    if (EVP_CipherFinal_ex(ctx.get(), out + written, &last) != 1) {
        ERR_clear_error();
        why = dir == Direction::Decrypt ? kBadPadding : "The cipher failed.";
        return std::nullopt;
    }
    return size_t(written) + size_t(last);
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

// Four characters to three bytes in one step: each character's table gives
// its six bits already in place in a little-endian word, and anything but a
// data character gives kNotData, which sets the word's top byte.
constexpr uint32_t kNotData = 0x01FFFFFF;
struct QuadTables {
    std::array<uint32_t, 256> t[4];
};
constexpr QuadTables makeQuadTables() {
    QuadTables q{};
    for (auto& table : q.t)
        for (auto& v : table) v = kNotData;
    for (size_t i = 0; i < DeEncode::kBase64Alphabet.size(); ++i) {
        const auto c = uint8_t(DeEncode::kBase64Alphabet[i]);
        const auto v = uint32_t(i);
        q.t[0][c] = v << 2;
        q.t[1][c] = (v >> 4) | (v & 15) << 12;
        q.t[2][c] = (v >> 2) << 8 | (v & 3) << 22;
        q.t[3][c] = v << 16;
    }
    return q;
}
constexpr QuadTables kQuads = makeQuadTables();

inline uint32_t quadAt(const uint8_t* p) {
    return kQuads.t[0][p[0]] | kQuads.t[1][p[1]] | kQuads.t[2][p[2]] | kQuads.t[3][p[3]];
}

// Decodes whole quads of data characters from p[i] on while they last; each
// quad stores four bytes, of which the fourth is overwritten by the next, so
// `w` needs one byte of room past the decoded ones.
void decodeQuads(const uint8_t* p, size_t n, size_t& i, uint8_t* w, size_t& o) {
    while (i + 8 <= n) {
        const uint32_t a = quadAt(p + i), b = quadAt(p + i + 4);
        if ((a | b) >= 0x01000000u) break;
        std::memcpy(w + o, &a, 4);
        std::memcpy(w + o + 3, &b, 4);
        o += 6;
        i += 8;
    }
    while (i + 4 <= n) {
        const uint32_t a = quadAt(p + i);
        if (a >= 0x01000000u) break;
        std::memcpy(w + o, &a, 4);
        o += 3;
        i += 4;
    }
}

// The most bytes `text` can decode to, plus the spare byte decodeQuads stores into.
size_t decodedBound(std::string_view text) { return text.size() / 4 * 3 + 3 + 1; }

// Strict standard Base64 into w (room for decodedBound bytes); white space
// is skipped. The count of bytes, or nothing when the text is not Base64.
std::optional<size_t> decodeBase64(std::string_view text, uint8_t* w) {
    size_t o = 0;
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    uint32_t acc = 0;
    size_t sextets = 0;  // data characters seen
    size_t pads = 0;
    while (i < n) {
        if (sextets % 4 == 0 && pads == 0) {
            // The usual case: long runs of data characters between line breaks, if any.
            decodeQuads(p, n, i, w, o);
            if (i == n) break;
        }
        const int8_t v = kDecode[p[i++]];
        if (v == kSpace) continue;
        if (v == kPad) {
            ++pads;
            continue;
        }
        if (v == kInvalid || pads > 0) return std::nullopt;  // nothing but padding after padding
        acc = (acc << 6) | uint32_t(v);
        if (++sextets % 4 == 0) {
            w[o++] = uint8_t(acc >> 16);
            w[o++] = uint8_t(acc >> 8);
            w[o++] = uint8_t(acc);
            acc = 0;
        }
    }
    const size_t tail = sextets % 4;
    if ((sextets + pads) % 4 != 0 || pads > 2 || tail == 1 || (tail == 0 && pads != 0)) return std::nullopt;
    if (tail == 2) {
        w[o++] = uint8_t(acc >> 4);
    } else if (tail == 3) {
        w[o++] = uint8_t(acc >> 10);
        w[o++] = uint8_t(acc >> 2);
    }
    return o;
}

// Strict standard Base64 into out (bytes or text), sized to what it holds.
template <class Buffer>
bool decodeBase64Into(std::string_view text, Buffer& out) {
    out.resize(decodedBound(text));
    const std::optional<size_t> n = decodeBase64(text, reinterpret_cast<uint8_t*>(out.data()));
    if (!n) return false;
    out.resize(*n);
    return true;
}

// The session scramble rotates byte i of the text by GetHalfBase64(key, i),
// a pattern that repeats every two key characters' worth of bytes. A rotate
// is a multiply: byte b times 257 * 2^r, kept to 16 bits, is the byte twice
// over shifted left by r, whose upper half is b rotated left by r. Sixteen
// such 16-bit lanes (one for the even bytes, one for the odd) make a 32-byte
// vector step with no per-byte shift. The pattern is laid out once per call,
// with one step's worth repeated past its end so that a step can start
// anywhere in it.
using Lanes = uint16_t __attribute__((vector_size(32)));
constexpr size_t kStep = sizeof(Lanes);

enum class Turn { Left, Right };

class Scrambler {
public:
    Scrambler(std::string_view key, Turn turn) : m_period(key.size() * 2) {
        const size_t laid = m_period + kStep;  // even, as the period is
        if (laid > kInline) {
            m_heapRotation.resize(laid);
            m_heapMul.resize(laid);
            m_rotation = m_heapRotation.data();
            m_even = m_heapMul.data();
        }
        m_odd = m_even + std::max(laid, kInline) / 2;
        for (size_t i = 0, h = 0; i < laid; i += 2, h = h + 1 == key.size() ? 0 : h + 1) {
            // As GetHalfBase64: a character outside the alphabet reads as all bits set.
            const auto v = uint32_t(DeEncode::GetBase64Byte(key[h]));
            for (const size_t j : {i, i + 1}) {
                const unsigned r = (j == i ? v : v >> 3) & 7u;
                m_rotation[j] = uint8_t(turn == Turn::Left ? r : (8 - r) & 7);
            }
            m_even[i / 2] = uint16_t(257u << m_rotation[i]);
            m_odd[i / 2] = uint16_t(257u << m_rotation[i + 1]);
        }
    }
    Scrambler(const Scrambler&) = delete;
    Scrambler& operator=(const Scrambler&) = delete;

    // Scrambles `n` bytes from `in` to `out` (which may be `in`); `at` is
    // the position of in[0] in the whole text and must be even.
    __attribute__((target_clones("avx2", "default"))) void apply(const uint8_t* in, uint8_t* out, size_t n,
                                                                 size_t at) const {
        assert(at % 2 == 0);
        // The period is even, so p stays even and lane j's low byte is always pattern byte p + 2j.
        size_t p = at % m_period;
        size_t k = 0;
        for (; k + kStep <= n; k += kStep) {
            Lanes x, even, odd;
            std::memcpy(&x, in + k, kStep);
            std::memcpy(&even, m_even + p / 2, kStep);
            std::memcpy(&odd, m_odd + p / 2, kStep);
            const Lanes y = ((x & 0xFF) * even) >> 8 | (((x >> 8) * odd) & 0xFF00);
            std::memcpy(out + k, &y, kStep);
            p += kStep;
            while (p >= m_period) p -= m_period;
        }
        for (; k < n; ++k, ++p) {
            const unsigned r = m_rotation[p];
            const unsigned b = in[k];
            out[k] = uint8_t((b << r) | (b >> ((8 - r) & 7)));
        }
    }

private:
    // Room for keys up to 48 characters without an allocation.
    static constexpr size_t kInline = 128;

    size_t m_period;
    std::array<uint8_t, kInline> m_inlineRotation;
    std::array<uint16_t, kInline> m_inlineMul;
    std::vector<uint8_t> m_heapRotation;
    std::vector<uint16_t> m_heapMul;
    uint8_t* m_rotation = m_inlineRotation.data();
    uint16_t* m_even = m_inlineMul.data();  // 257 * 2^rotation of the even bytes of the laid-out pattern
    uint16_t* m_odd = nullptr;              // and of the odd ones
};

static_assert(std::endian::native == std::endian::little, "the scramble's lanes put byte 0 in the low half");

size_t base64Size(size_t bytes) { return (bytes + 2) / 3 * 4; }

// Standard Base64 of n bytes into out (base64Size(n) characters).
void encodeBase64(const uint8_t* bytes, size_t n, char* out) {
    const char* a = DeEncode::kBase64Alphabet.data();
    size_t o = 0;
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out[o++] = a[v >> 18];
        out[o++] = a[(v >> 12) & 63];
        out[o++] = a[(v >> 6) & 63];
        out[o++] = a[v & 63];
    }
    if (const size_t rest = n - i; rest > 0) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        out[o++] = a[v >> 18];
        out[o++] = a[(v >> 12) & 63];
        out[o++] = rest == 2 ? a[(v >> 6) & 63] : '=';
        out[o++] = '=';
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
    Bytes cipher(plainText.size() + kAesBlock);
    const std::optional<size_t> n = aesCbc(Direction::Encrypt, bytesOf(plainText), key, iv, cipher.data(), why);
    if (!n) {
        eng::log::error(kCipherLogPrefix, why);
        return TextResult::failure(Error::Cipher, why);
    }
    return TextResult::success(ToBase64(std::span<const uint8_t>(cipher.data(), *n)));
}

namespace {

enum class Utf8Check { Now, ByReader };

DeEncode::TextResult decryptText(std::string_view cipherText, std::string_view key, std::string_view iv,
                                 Utf8Check check) {
    using TextResult = DeEncode::TextResult;
    using Error = DeEncode::Error;
    // One buffer all the way: Base64 decoded into it, deciphered in place,
    // with kPlainSlackBytes to spare past the text for whoever reads it next.
    std::string plain(decodedBound(cipherText) + DeEncode::kPlainSlackBytes, '\0');
    auto* buffer = reinterpret_cast<uint8_t*>(plain.data());
    const std::optional<size_t> cipherBytes = decodeBase64(cipherText, buffer);
    if (!cipherBytes) return TextResult::failure(Error::NotBase64, std::string(kNotBase64));
    std::string why;
    const std::optional<size_t> n =
        aesCbc(Direction::Decrypt, std::span<const uint8_t>(buffer, *cipherBytes), key, iv, buffer, why);
    if (!n) {
        eng::log::error(kCipherLogPrefix, why);
        return TextResult::failure(Error::Cipher, why);
    }
    plain.resize(*n);
    if (plain.starts_with("\xEF\xBB\xBF")) plain.erase(0, 3);
    if (check == Utf8Check::Now && !eng::utf8::isValid(plain))
        return TextResult::failure(Error::NotUtf8, std::string(kNotUtf8));
    return TextResult::success(std::move(plain));
}

}  // namespace

DeEncode::TextResult DeEncode::Decrypt(std::string_view cipherText, std::string_view key, std::string_view iv) {
    return decryptText(cipherText, key, iv, Utf8Check::Now);
}

DeEncode::TextResult DeEncode::DecryptForCheckingReader(std::string_view cipherText, std::string_view key,
                                                        std::string_view iv) {
    return decryptText(cipherText, key, iv, Utf8Check::ByReader);
}

bool DeEncode::IsUtf8(std::string_view text) { return eng::utf8::isValid(text); }

std::string_view DeEncode::NotUtf8Message() { return kNotUtf8; }

std::optional<std::string> DeEncode::TryDecrypt(std::string_view cipherText, std::string_view key,
                                                std::string_view iv) {
    auto r = Decrypt(cipherText, key, iv);
    if (!r) return std::nullopt;
    return std::move(r.value);
}

DeEncode::TextResult DeEncode::EncryptFast(std::string_view text, std::string_view key, Compression compression) {
    if (key.empty()) return TextResult::failure(Error::EmptyKey, std::string(kEmptyKey));
    const Bytes zipped = compression == Compression::Gzip ? Compress(bytesOf(text)) : Bytes();
    const std::span<const uint8_t> bytes = compression == Compression::Gzip ? std::span<const uint8_t>(zipped) : bytesOf(text);
    const Scrambler scrambler(key, Turn::Left);
    // Scrambled a chunk at a time into a buffer that stays in the cache; a
    // chunk is whole vector steps and whole Base64 triples.
    constexpr size_t kChunk = kStep * 3 * 64;
    std::array<uint8_t, kChunk> chunk;
    std::string out(base64Size(bytes.size()), '\0');
    for (size_t at = 0; at < bytes.size(); at += kChunk) {
        const size_t n = std::min(kChunk, bytes.size() - at);
        scrambler.apply(bytes.data() + at, chunk.data(), n, at);
        encodeBase64(chunk.data(), n, out.data() + at / 3 * 4);
    }
    return TextResult::success(std::move(out));
}

DeEncode::TextResult DeEncode::DecryptFast(std::string_view text, std::string_view key, Compression compression) {
    if (key.empty()) return TextResult::failure(Error::EmptyKey, std::string(kEmptyKey));
    std::string plain;
    if (!decodeBase64Into(text, plain)) return TextResult::failure(Error::NotBase64, std::string(kNotBase64));
    auto* bytes = reinterpret_cast<uint8_t*>(plain.data());
    Scrambler(key, Turn::Right).apply(bytes, bytes, plain.size(), 0);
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

DeEncode::Md5Stream::Md5Stream() : m_ctx(EVP_MD_CTX_new()) {
    const int rc = m_ctx ? EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(m_ctx), EVP_md5(), nullptr) : 0;
    assert(rc == 1 && "MD5 is part of every OpenSSL build we link");
    (void)rc;
}

DeEncode::Md5Stream::~Md5Stream() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(m_ctx)); }

void DeEncode::Md5Stream::add(std::span<const uint8_t> bytes) {
    EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(m_ctx), bytes.data(), bytes.size());
}

std::string DeEncode::Md5Stream::finishHex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(m_ctx), digest, &len);
    return ByteArrayToString(std::span<const uint8_t>(digest, len));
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
    out.resize(base64Size(bytes.size()));
    encodeBase64(bytes.data(), bytes.size(), out.data());
    return out;
}

std::string DeEncode::ToBase64(std::string_view text) { return ToBase64(bytesOf(text)); }

std::optional<DeEncode::Bytes> DeEncode::FromBase64(std::string_view text) {
    Bytes out;
    if (!decodeBase64Into(text, out)) return std::nullopt;
    return out;
}
