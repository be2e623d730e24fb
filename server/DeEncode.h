#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

// A source of bytes read in blocks; read() gives 0 at the end (or on failure,
// which the source then reports through its own state).
class ByteReader {
public:
    virtual ~ByteReader() = default;
    virtual size_t read(std::span<uint8_t> into) = 0;
};

// A sink of bytes; write() gives false when the sink takes no more.
class ByteWriter {
public:
    virtual ~ByteWriter() = default;
    [[nodiscard]] virtual bool write(std::span<const uint8_t> bytes) = 0;
};

// The cipher, compression and hash helpers: the AES text cipher that opens
// every data file and the session exchange, the cheap session byte scramble,
// gzip, MD5 and CRC-32. Every function is pure and re-entrant. Keys and IVs
// are texts whose UTF-8 bytes are used as they are. Nothing here throws; the
// fallible operations give a result the caller must look at.
class DeEncode {
public:
    using Bytes = std::vector<uint8_t>;

    enum class Error {
        None,
        Cipher,     // not whole blocks, bad padding (a wrong key) or a key/IV of the wrong size
        NotBase64,  // the text is not Base64
        NotUtf8,    // the plain bytes are not UTF-8 text
        EmptyKey,   // the session scramble needs a key of at least one character
        NotGzip,    // the bytes are not a complete gzip stream
        TooLarge,   // the decompressed output passed kMaxDecompressedBytes
    };

    // A failure's message never holds key material or the text.
    template <class T>
    using Result = eng::KindedResult<T, Error>;
    using TextResult = Result<std::string>;
    using BytesResult = Result<Bytes>;

    // A gzip stream that inflates to more than this is refused, so a small
    // hostile answer cannot exhaust memory.
    static constexpr size_t kMaxDecompressedBytes = size_t(256) << 20;
    static constexpr size_t kCopyBlockBytes = 2048;
    // The text Decrypt gives keeps this many spare bytes of capacity past its
    // end, so a parser that reads ahead (the JSON reader) takes it as it is.
    static constexpr size_t kPlainSlackBytes = 64;
    static constexpr std::string_view kBase64Alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    DeEncode() = default;

    // The data-file key (32 ASCII digits) and IV (16 ASCII digits) of the build.
    // Functions rather than constants so no static initialisation order is involved.
    static const std::string& cryptKey();
    static const std::string& cryptIV();

    // AES-CBC with PKCS#7 padding (AES-256 with a 32-byte key) of the UTF-8
    // text, as standard Base64. Fails (and logs) only on a key or IV of the wrong size.
    static TextResult EncryptString(std::string_view plainText, std::string_view key, std::string_view iv);
    // The inverse of EncryptString. White space inside the Base64 is ignored; a
    // UTF-8 byte-order mark at the start of the plain text is dropped. A cipher
    // failure logs "A Cryptographic error occurred: " and the reason.
    static TextResult Decrypt(std::string_view cipherText, std::string_view key, std::string_view iv);
    // Decrypt for a reader that checks the text is UTF-8 itself as it parses
    // it (the JSON reader), so the text is not checked twice; a reader that
    // refuses the text asks IsUtf8 to tell which failure it was.
    static TextResult DecryptForCheckingReader(std::string_view cipherText, std::string_view key, std::string_view iv);
    static bool IsUtf8(std::string_view text);
    // The message of a Decrypt that failed with Error::NotUtf8.
    static std::string_view NotUtf8Message();
    // Decrypt for loaders: every failure reads as "this file cannot be opened".
    [[nodiscard]] static std::optional<std::string> TryDecrypt(std::string_view cipherText, std::string_view key,
                                                 std::string_view iv);

    // Whether the session scramble gzips the bytes first (the transport does not).
    enum class Compression { None, Gzip };
    // The session byte scramble: byte i is rotated left by GetHalfBase64(key, i),
    // after gzip when asked; the result is standard Base64. Fails on an empty key.
    static TextResult EncryptFast(std::string_view text, std::string_view key, Compression compression);
    // The exact inverse of EncryptFast with the same key and compression. Fails on
    // a text that is not Base64, an empty key, a bad gzip stream or bytes that are not UTF-8.
    static TextResult DecryptFast(std::string_view text, std::string_view key, Compression compression);
    // EncryptFast with the characters a file name cannot hold spelled out
    // ("+" "plus", " " "space", "/" "slash", "?" "question", "%" "percent",
    // "#" "sharp", "&" "and", "=" "equal", in that order). One-way.
    static TextResult EncryptFastForConfigFileName(std::string_view text, std::string_view key,
                                                   Compression compression);

    // gzip (RFC 1952) of the bytes.
    static Bytes Compress(std::span<const uint8_t> bytes);
    // The bytes of a gzip stream (concatenated members are joined); an empty
    // input gives no bytes. More than maxBytes of output is refused.
    static BytesResult Decompress(std::span<const uint8_t> bytes, size_t maxBytes = kMaxDecompressedBytes);
    // Copies in blocks of kCopyBlockBytes until the source gives 0 bytes or the
    // destination refuses; the count of bytes the destination took.
    static int64_t CopyTo(ByteReader& source, ByteWriter& destination);

    // MD5 of bytes given a piece at a time, as they arrive or are read.
    class Md5Stream {
    public:
        Md5Stream();
        ~Md5Stream();
        Md5Stream(const Md5Stream&) = delete;
        Md5Stream& operator=(const Md5Stream&) = delete;
        void add(std::span<const uint8_t> bytes);
        // 32 lower-case hex digits of everything added.
        std::string finishHex();

    private:
        void* m_ctx;  // EVP_MD_CTX*, kept out of this header
    };

    // MD5 as 32 lower-case hex digits; the text form hashes its UTF-8 bytes.
    static std::string GetMd5Hash(std::span<const uint8_t> bytes);
    static std::string GetMd5Hash(std::string_view text);
    // True when the MD5 of input equals hash, ignoring letter case.
    static bool VerifyMd5Hash(std::string_view input, std::string_view hash);
    // CRC-32 of IEEE 802.3 as zlib computes it; 0 for no bytes.
    static uint32_t GetCRC32Hash(std::span<const uint8_t> bytes);

    // Index of c in the Base64 alphabet, -1 when it is not in it.
    static int GetBase64Byte(char c);
    // Rotation (0 to 7) of byte i under key: key character (i / 2) mod length
    // gives its low three bits to the even byte and the next three to the odd
    // one; a character outside the alphabet gives 7 to both. The key must not
    // be empty (asserted); EncryptFast and DecryptFast check it first.
    static int GetHalfBase64(std::string_view key, int i);

    static std::string ByteArrayToString(std::span<const uint8_t> bytes);
    static std::string ByteToString(uint8_t b);

    // Standard Base64 with "=" padding and no line breaks.
    static std::string ToBase64(std::span<const uint8_t> bytes);
    static std::string ToBase64(std::string_view text);
    // Strict standard Base64; white space anywhere is skipped. Absent when the
    // text is not Base64.
    [[nodiscard]] static std::optional<Bytes> FromBase64(std::string_view text);
};
