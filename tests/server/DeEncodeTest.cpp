/*
 * Checks the text sealing helpers of DeEncode: the keyed byte rotation with Base64 and optional
 * gzip, the gzip and block-copy steps, the hashes, and AES-256-CBC text encryption. Expected
 * values come from outside the code where possible: published vectors, a byte-by-byte model of the
 * rotation, and the openssl command line in both directions. Failures are read from the error and
 * message of a result, or from an empty optional, and cipher failures also from captured log
 * lines. Random inputs use fixed seeds, so a failing case comes back on every run.
 */
#include "server/DeEncode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

using Bytes = DeEncode::Bytes;
using Compression = DeEncode::Compression;
using Error = DeEncode::Error;
using testing_support::LogCapture;

namespace {

// Copies the bytes as they stand, zero bytes and invalid UTF-8 included.
Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }
std::string textOf(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Binary mode keeps line ends as they are. A file that cannot be opened reads as empty text.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

// Replaces any earlier content. The stream closes on return, so a command started afterwards finds
// the whole file.
void writeFile(const std::filesystem::path& p, std::string_view data) {
    std::ofstream out(p, std::ios::binary);
    out.write(data.data(), std::streamsize(data.size()));
}

// Runs a command line; its own output goes to a file so a failure can show it.
int run(const std::string& command, const std::filesystem::path& dir) {
    const auto log = dir / "command.log";
    // The single quotes keep a path with spaces in one piece; the path itself must hold no single
    // quote. Error output joins the normal output in the same file.
    const int rc = std::system((command + " >'" + log.string() + "' 2>&1").c_str());
    if (rc != 0) ADD_FAILURE() << "command failed: " << readFile(log);
    return rc;
}

// The openssl options -K and -iv take hex, so the key character '3' has to be passed as "33" and
// the 32-character key as 64 digits.
std::string hexOf(std::string_view s) { return DeEncode::ByteArrayToString(bytesOf(s)); }

// A key and IV of the same form as the data-file ones, so the build's own values stay out of child processes.
const std::string kTestKey = "31415926535897932384626433832795";
// Key and IV are used as raw character bytes: 32 for an AES-256 key and 16 for one cipher block.
const std::string kTestIv = "2718281828459045";

// Holds characters of three UTF-8 bytes each, so counting characters instead of bytes, or breaking
// one up, would show.
const std::string kChineseJson = R"({"name":"偵探","text":"要結束應用程式嗎？"})";

}  // namespace

// --- The session byte scramble ----------------------------------------------------------

TEST(DeEncodeScramble, KeyOfOnlyAGivesThePlainBase64) {
    // 'A' has the Base64 value 0, so every rotation is 0 and only the Base64 step is left to see.
    for (const std::string text : {"", "a", "hello, world", "{\"token\":12}", kChineseJson.c_str()}) {
        SCOPED_TRACE(text);
        for (const std::string key : {"A", "AAAA"}) {
            auto r = DeEncode::EncryptFast(text, key, Compression::None);
            ASSERT_TRUE(r);
            EXPECT_EQ(r.value, DeEncode::ToBase64(text));
        }
    }
}

// Key character (i / 2) mod length serves byte i. An even byte rotates by the low three bits of
// its value and an odd byte by the next three: z is 51, binary 110 011, which gives 3 and then 6.
// For "Bz" and byte 99, 49 mod 2 picks z, and the odd place gives 6.
TEST(DeEncodeScramble, EachKeyCharacterGivesItsLowBitsToTheEvenByteAndTheNextBitsToTheOdd) {
    struct Case {
        std::string key;
        int i;
        int rotation;
    };
    const Case cases[] = {
        {"A", 0, 0},  {"A", 1, 0},  {"B", 0, 1},   {"B", 1, 0},   {"z", 0, 3},   {"z", 1, 6},  // z = 51
        {"/", 0, 7},  {"/", 1, 7},  {"+", 0, 6},   {"+", 1, 7},   {"9", 0, 5},   {"9", 1, 7},  // 63, 62, 61
        {"=", 0, 7},  {"=", 1, 7},  {"-", 0, 7},   {"-", 1, 7},   {"Bz", 2, 3},  {"Bz", 3, 6},
        {"Bz", 4, 1}, {"Bz", 5, 0}, {"Bz", 99, 6}, {"I", 10, 0},  {"I", 11, 1},  // I = 8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " byte " + std::to_string(c.i));
        EXPECT_EQ(DeEncode::GetHalfBase64(c.key, c.i), c.rotation);
    }
    EXPECT_EQ(DeEncode::GetBase64Byte('A'), 0);
    EXPECT_EQ(DeEncode::GetBase64Byte('/'), 63);
    // The padding sign has no value of its own. It counts as outside the alphabet, and the -1 has
    // all bits set, which is where the rotation of 7 for both bytes comes from.
    EXPECT_EQ(DeEncode::GetBase64Byte('='), -1);
    EXPECT_EQ(DeEncode::GetBase64Byte('\0'), -1);
    // Where char is signed this byte is negative, and the lookup must still answer -1 for it.
    EXPECT_EQ(DeEncode::GetBase64Byte(char(0xE5)), -1);
}

TEST(DeEncodeScramble, KeyCharacterOutsideTheAlphabetRotatesBothBytesOfItsPairBySeven) {
    auto r = DeEncode::EncryptFast(std::string("\x01\x80\x01\x80", 4), "-", Compression::None);
    ASSERT_TRUE(r);
    auto bytes = DeEncode::FromBase64(r.value);
    ASSERT_TRUE(bytes);
    // Rotating left by 7 equals rotating right by 1: 0x01 wraps round to 0x80, and 0x80 becomes
    // 0x40.
    EXPECT_EQ(*bytes, (Bytes{0x80, 0x40, 0x80, 0x40}));
}

// Five bytes leave the last pair half filled, so 'e' takes the even rotation of its key character
// and the odd one goes unused.
TEST(DeEncodeScramble, MixedKeyCyclesOneCharacterPerBytePair) {
    // "B" = 1: rotations 1 and 0; "z" = 51: rotations 3 and 6; then "B" again.
    // a 0x61 rol 1 = 0xC2, b 0x62 rol 0 = 0x62, c 0x63 rol 3 = 0x1B, d 0x64 rol 6 = 0x19, e 0x65 rol 1 = 0xCA.
    auto r = DeEncode::EncryptFast("abcde", "Bz", Compression::None);
    ASSERT_TRUE(r);
    auto bytes = DeEncode::FromBase64(r.value);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (Bytes{0xC2, 0x62, 0x1B, 0x19, 0xCA}));
}

TEST(DeEncodeScramble, DecryptFastUndoesEncryptFastForEveryTextKeyAndCompression) {
    eng::Random rnd(7);
    std::string binaryish;
    // The upper bound of range is exclusive, so this gives 5000 letters from a to z. That is valid
    // UTF-8, which DecryptFast insists on.
    for (int i = 0; i < 5000; ++i) binaryish += char('a' + rnd.range(0, 26));
    const std::string texts[] = {"", "x", "{\"UID\":\"U1\",\"token\":1}", kChineseJson, binaryish};
    // The keys cover rotation 0, rotation 7, characters outside the alphabet, and keys longer than
    // some of the texts.
    const std::string keys[] = {"A", "/", "-", "Bz", "abcDEF0123+/xyz=", "q"};
    for (const auto compression : {Compression::None, Compression::Gzip}) {
        for (const auto& text : texts) {
            for (const auto& key : keys) {
                SCOPED_TRACE("key " + key + " text size " + std::to_string(text.size()) +
                             (compression == Compression::Gzip ? " gzip" : ""));
                // Gzip runs before the rotation when sealing, so opening has to undo the rotation
                // first and unpack after it. Both calls must be given the same compression, as the
                // sealed text is not marked with it.
                auto enc = DeEncode::EncryptFast(text, key, compression);
                ASSERT_TRUE(enc);
                auto dec = DeEncode::DecryptFast(enc.value, key, compression);
                ASSERT_TRUE(dec) << dec.message;
                EXPECT_EQ(dec.value, text);
            }
        }
    }
    // Without gzip there is no header either, so an empty text seals to an empty text.
    EXPECT_EQ(DeEncode::EncryptFast("", "Bz", Compression::None).value, "");
}

TEST(DeEncodeScramble, RotationDependsOnlyOnPositionAndKey) {
    // Two texts that differ in one byte encipher to bytes that differ in that byte only.
    auto a = DeEncode::FromBase64(DeEncode::EncryptFast("0123456789", "kQ9/", Compression::None).value);
    auto b = DeEncode::FromBase64(DeEncode::EncryptFast("0123X56789", "kQ9/", Compression::None).value);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->size(), b->size());
    // No byte depends on its neighbours, and a rotation never maps two values to one, so index 4,
    // where the texts differ, is the single place that changes.
    for (size_t i = 0; i < a->size(); ++i) EXPECT_EQ((*a)[i] == (*b)[i], i != 4) << i;
}

TEST(DeEncodeScramble, LongTextsFollowThePerByteRuleForKeysOfEveryLength) {
    // Long enough for the vector steps, their pattern wrap-around and the
    // byte-wise tail; keys past the inline pattern size too. The text is
    // ASCII so that DecryptFast takes it back; its scrambled bytes are of
    // every value, and a binary text checks EncryptFast on those.
    eng::Random rnd(11);
    std::string ascii, binary;
    for (int i = 0; i < 13001; ++i) {  // past two of EncryptFast's chunks
        ascii += char(rnd.range(32, 127));
        binary += char(rnd.range(0, 256));
    }
    // A key of n characters gives a rotation pattern of 2n bytes, so 16 characters make 32 bytes
    // and 49 make 98. The text lengths sit just below, at and above 32, then run on to a long text
    // of odd length.
    for (const size_t keyLength : {size_t(1), size_t(3), size_t(16), size_t(31), size_t(32), size_t(48), size_t(49),
                                   size_t(200)}) {
        std::string key;
        for (size_t i = 0; i < keyLength; ++i) key += char(rnd.range(33, 127));  // some outside the alphabet
        for (const size_t length : {size_t(31), size_t(32), size_t(33), size_t(95), size_t(1000), ascii.size()}) {
            for (const std::string* text : {&ascii, &binary}) {
                SCOPED_TRACE("key length " + std::to_string(keyLength) + ", text length " + std::to_string(length) +
                             (text == &ascii ? " ASCII" : " binary"));
                const std::string_view plain(text->data(), length);
                Bytes expected;
                for (size_t i = 0; i < length; ++i) {
                    const unsigned r = unsigned(DeEncode::GetHalfBase64(key, int(i)));
                    const unsigned b = uint8_t(plain[i]);
                    // The plain definition of a left rotation, used as the model. For 0x63 and r =
                    // 3 the parts are 0x318 and 0x03, together 0x31B, cut to 0x1B. Masking with 7
                    // turns the right shift into 0 when r is 0, so the byte comes out unchanged.
                    expected.push_back(uint8_t((b << r) | (b >> ((8 - r) & 7))));
                }
                auto sealed = DeEncode::EncryptFast(plain, key, Compression::None);
                ASSERT_TRUE(sealed);
                EXPECT_EQ(DeEncode::FromBase64(sealed.value), expected);
                // The binary text is left out because DecryptFast refuses results that are not
                // UTF-8.
                if (text == &ascii) {
                    // Opens the model's bytes instead of the sealed text, so a mistake shared by
                    // both directions cannot cancel itself out.
                    auto opened = DeEncode::DecryptFast(DeEncode::ToBase64(expected), key, Compression::None);
                    ASSERT_TRUE(opened) << opened.message;
                    EXPECT_EQ(opened.value, plain);
                }
            }
        }
    }
}

TEST(DeEncodeScramble, FailuresAreReportedNotThrown) {
    struct Case {
        const char* name;
        DeEncode::TextResult result;
        Error error;
    };
    const std::string scrambled = DeEncode::EncryptFast("{\"a\":1}", "Bz", Compression::None).value;
    // Each error names the step that stopped: the key check, Base64, gzip, then the UTF-8 check on
    // the result. The scrambled text was sealed without gzip, so asking for gzip finds no gzip
    // header in the unrotated bytes.
    const Case cases[] = {
        {"encipher with an empty key", DeEncode::EncryptFast("abc", "", Compression::None), Error::EmptyKey},
        {"decipher with an empty key", DeEncode::DecryptFast(scrambled, "", Compression::None), Error::EmptyKey},
        {"file-name form with an empty key", DeEncode::EncryptFastForConfigFileName("abc", "", Compression::None),
         Error::EmptyKey},
        {"not Base64", DeEncode::DecryptFast("not base64!", "Bz", Compression::None), Error::NotBase64},
        {"not gzip", DeEncode::DecryptFast(scrambled, "Bz", Compression::Gzip), Error::NotGzip},
        {"wrong key gives bytes that are not UTF-8",
         DeEncode::DecryptFast(DeEncode::EncryptFast(kChineseJson, "Bz", Compression::None).value, "/",
                               Compression::None),
         Error::NotUtf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.result);
        EXPECT_EQ(c.result.error, c.error);
        // A failure must also carry a message, since other tests print it when they fail.
        EXPECT_FALSE(c.result.message.empty());
    }
}

TEST(DeEncodeScramble, ConfigFileNameFormNeverHoldsPlusSlashOrEquals) {
    eng::Random rnd(11);
    int sawSigns = 0;
    for (int n = 0; n < 200; ++n) {
        std::string text;
        const int len = rnd.range(0, 40);
        // Any ASCII value may come up, control characters and zero included, and a length of 0
        // gives an empty text.
        for (int i = 0; i < len; ++i) text += char(rnd.range(0, 128));
        const auto plain = DeEncode::EncryptFast(text, "Zz9+", Compression::None).value;
        const auto named = DeEncode::EncryptFastForConfigFileName(text, "Zz9+", Compression::None);
        ASSERT_TRUE(named);
        EXPECT_EQ(named.value.find_first_of("+/= ?%#&"), std::string::npos) << named.value;
        // Counts the samples whose plain form holds a sign to replace. Lengths that are not a
        // multiple of 3 end in '=', about two in three, so some 130 of the 200 should count and 50
        // is a low floor.
        if (plain.find_first_of("+/=") != std::string::npos) ++sawSigns;
    }
    EXPECT_GT(sawSigns, 50) << "the sample should exercise the replacements";
    // The Base64 of fb ff is "+/8=".
    const auto signs = DeEncode::EncryptFastForConfigFileName(std::string("\xfb\xff", 2), "A", Compression::None);
    // Each sign becomes a word made of ordinary Base64 letters. Such a name cannot be turned back
    // with certainty, so it can identify a text but not carry it.
    EXPECT_EQ(signs.value, "plusslash8equal");
}

// --- gzip and the block copy -------------------------------------------------------------

TEST(DeEncodeGzip, CompressWritesAGzipMemberWithTheCrcAndSizeOfTheInput) {
    const Bytes input = bytesOf(kChineseJson + kChineseJson);
    const Bytes gz = DeEncode::Compress(input);
    // A gzip member has a header of at least 10 bytes and a trailer of 8, and the offsets from the
    // end used below rely on that.
    ASSERT_GE(gz.size(), 18u);
    EXPECT_EQ(gz[0], 0x1f);
    EXPECT_EQ(gz[1], 0x8b);
    EXPECT_EQ(gz[2], 8);  // deflate
    auto le32 = [&](size_t at) {
        return uint32_t(gz[at]) | uint32_t(gz[at + 1]) << 8 | uint32_t(gz[at + 2]) << 16 | uint32_t(gz[at + 3]) << 24;
    };
    // The trailer holds the CRC and then the length, both of the uncompressed input and both with
    // the low byte first.
    EXPECT_EQ(le32(gz.size() - 8), DeEncode::GetCRC32Hash(input));
    EXPECT_EQ(le32(gz.size() - 4), uint32_t(input.size()));
}

TEST(DeEncodeGzip, DecompressGivesBackWhatCompressTook) {
    eng::Random rnd(3);
    Bytes noise(70000);
    for (auto& b : noise) b = uint8_t(rnd.range(0, 256));
    // The run of one letter unpacks to far more than its packed size, so the output has to grow
    // many times. The noise hardly shrinks and is longer than 64 KiB.
    const Bytes inputs[] = {{}, bytesOf("a"), bytesOf(kChineseJson), Bytes(100000, 'z'), noise};
    for (const auto& in : inputs) {
        SCOPED_TRACE(in.size());
        auto out = DeEncode::Decompress(DeEncode::Compress(in));
        ASSERT_TRUE(out) << out.message;
        EXPECT_EQ(out.value, in);
    }
}

// The gzip format lets members follow one another, and the whole is the join of their contents.
// Stopping after the first end mark would lose "second".
TEST(DeEncodeGzip, DecompressJoinsConcatenatedMembers) {
    Bytes gz = DeEncode::Compress(bytesOf("first "));
    const Bytes second = DeEncode::Compress(bytesOf("second"));
    gz.insert(gz.end(), second.begin(), second.end());
    auto out = DeEncode::Decompress(gz);
    ASSERT_TRUE(out) << out.message;
    EXPECT_EQ(textOf(out.value), "first second");
}

TEST(DeEncodeGzip, DecompressRefusesBytesThatAreNotACompleteGzipStream) {
    const Bytes good = DeEncode::Compress(bytesOf(kChineseJson));
    // Five bytes are the length field and one byte of the CRC, so the packed data is still whole
    // and the short trailer alone must be noticed.
    Bytes truncated(good.begin(), good.end() - 5);
    Bytes badCrc = good;
    // The CRC starts 8 bytes before the end, so this changes its third byte and leaves the data
    // and the length intact.
    badCrc[badCrc.size() - 6] ^= 0x55;
    Bytes trailing = good;
    // One stray byte does not begin another member, so it is refused rather than ignored.
    trailing.push_back('x');
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"plain text", bytesOf("{\"a\":1}")}, {"truncated", truncated}, {"damaged checksum", badCrc},
        {"trailing bytes", trailing},         {"header only", Bytes(good.begin(), good.begin() + 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = DeEncode::Decompress(c.bytes);
        EXPECT_FALSE(out);
        EXPECT_EQ(out.error, Error::NotGzip);
    }
}

// The limit applies to the output, since a small input can unpack to a huge one: 4 MiB of zeros
// pack to less than a hundredth of 1 MiB.
TEST(DeEncodeGzip, GzipBombStopsAtTheOutputCap) {
    const size_t cap = 1 << 20;
    const Bytes bomb = DeEncode::Compress(Bytes(cap * 4, 0));
    ASSERT_LT(bomb.size(), cap / 100);
    auto refused = DeEncode::Decompress(bomb, cap);
    EXPECT_EQ(refused.error, Error::TooLarge);
    // Nothing of the part already unpacked is handed back with the error.
    EXPECT_TRUE(refused.value.empty());
    // The cap is inclusive: output of exactly that size is still accepted.
    auto exact = DeEncode::Decompress(DeEncode::Compress(Bytes(cap, 0)), cap);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact.value.size(), cap);
}

namespace {

// A source that hands out a fixed text in reads of at most the asked size, recording each.
class ScriptedReader final : public ByteReader {
public:
    explicit ScriptedReader(Bytes data) : m_data(std::move(data)) {}
    size_t read(std::span<uint8_t> into) override {
        // Recorded before anything is copied, so the final read that returns 0 is counted too.
        m_asked.push_back(into.size());
        // Never more than what is left. At the end this is 0, which tells CopyTo that the source
        // is finished.
        const size_t n = std::min(into.size(), m_data.size() - m_pos);
        std::copy_n(m_data.begin() + ptrdiff_t(m_pos), n, into.begin());
        m_pos += n;
        return n;
    }
    const std::vector<size_t>& asked() const { return m_asked; }

private:
    Bytes m_data;
    size_t m_pos = 0;
    std::vector<size_t> m_asked;
};

// A destination that keeps the size of each write beside the joined data, so a test can see the
// block borders as well as the content.
class RecordingWriter final : public ByteWriter {
public:
    explicit RecordingWriter(size_t refuseAfter = SIZE_MAX) : m_refuseAfter(refuseAfter) {}
    bool write(std::span<const uint8_t> bytes) override {
        // Refuses once that many writes have been accepted and leaves no trace of the refused one.
        // The default limit is too large to be reached.
        if (m_writes.size() == m_refuseAfter) return false;
        m_writes.push_back(bytes.size());
        m_data.insert(m_data.end(), bytes.begin(), bytes.end());
        return true;
    }
    std::vector<size_t> m_writes;
    Bytes m_data;

private:
    size_t m_refuseAfter;
};

}  // namespace

// 4101 bytes make two full blocks and one of 5. The short read is not taken as the end; a fourth
// read that returns 0 is, which is why four reads are recorded against three writes.
TEST(DeEncodeCopy, CopiesInBlocksOf2048UntilTheSourceGivesNothing) {
    Bytes data(2048 * 2 + 5);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7);
    ScriptedReader source(data);
    RecordingWriter destination;
    EXPECT_EQ(DeEncode::CopyTo(source, destination), int64_t(data.size()));
    EXPECT_EQ(destination.m_writes, (std::vector<size_t>{2048, 2048, 5}));
    EXPECT_EQ(destination.m_data, data);
    EXPECT_EQ(source.asked(), (std::vector<size_t>{2048, 2048, 2048, 2048}));

    ScriptedReader empty(Bytes{});
    RecordingWriter none;
    // An empty source must cause no write at all, not even one of zero bytes.
    EXPECT_EQ(DeEncode::CopyTo(empty, none), 0);
    EXPECT_TRUE(none.m_writes.empty());
}

TEST(DeEncodeCopy, StopsWhenTheDestinationRefuses) {
    ScriptedReader source(Bytes(10000, 1));
    RecordingWriter destination(1);
    // The second block is refused, so the total counts just the first: bytes read but not accepted
    // are left out.
    EXPECT_EQ(DeEncode::CopyTo(source, destination), 2048);
}

// --- Hashes, hex and Base64 --------------------------------------------------------------

TEST(DeEncodeHash, Md5IsLowerCaseHexOfTheUtf8Bytes) {
    struct Case {
        std::string text;
        const char* md5;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"偵探遊戲", "f8c5b9cbaf5ed35686304a83a481c902"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DeEncode::GetMd5Hash(c.text), c.md5);
        EXPECT_EQ(DeEncode::GetMd5Hash(bytesOf(c.text)), c.md5);
    }
}

TEST(DeEncodeHash, VerifyMd5HashIgnoresLetterCaseOnly) {
    EXPECT_TRUE(DeEncode::VerifyMd5Hash("", "d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_TRUE(DeEncode::VerifyMd5Hash("", "D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_FALSE(DeEncode::VerifyMd5Hash("", "d41d8cd98f00b204e9800998ecf8427f"));
    // One digit short: a matching beginning is not enough, the lengths must agree too.
    EXPECT_FALSE(DeEncode::VerifyMd5Hash("", "d41d8cd98f00b204e9800998ecf8427"));
    EXPECT_FALSE(DeEncode::VerifyMd5Hash("x", "d41d8cd98f00b204e9800998ecf8427e"));
}

TEST(DeEncodeHash, Crc32IsTheIeeeChecksum) {
    // These nine digits are the usual check input for CRC-32, and 0xCBF43926 is its known result.
    EXPECT_EQ(DeEncode::GetCRC32Hash(bytesOf("123456789")), 0xCBF43926u);
    EXPECT_EQ(DeEncode::GetCRC32Hash(Bytes{}), 0u);
    EXPECT_EQ(DeEncode::GetCRC32Hash(bytesOf("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
}

TEST(DeEncodeHash, HexIsTwoLowerCaseDigitsPerByte) {
    EXPECT_EQ(DeEncode::ByteArrayToString(Bytes{0x00, 0x0f, 0xa0, 0xff}), "000fa0ff");
    EXPECT_EQ(DeEncode::ByteArrayToString(Bytes{}), "");
    EXPECT_EQ(DeEncode::ByteToString(0xAB), "ab");
    // The leading zero stays, so each byte takes two digits and the hex text can be split again.
    EXPECT_EQ(DeEncode::ByteToString(0x05), "05");
}

TEST(DeEncodeBase64, FollowsTheStandardVectors) {
    // The inputs of one to six bytes go through every padding form twice. The last pair brings in
    // '+' and '/', the two signs with the values 62 and 63.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="},
    };
    for (const auto& [plain, coded] : vectors) {
        SCOPED_TRACE(coded);
        EXPECT_EQ(DeEncode::ToBase64(std::string_view(plain)), coded);
        auto back = DeEncode::FromBase64(coded);
        ASSERT_TRUE(back);
        EXPECT_EQ(textOf(*back), plain);
    }
}

TEST(DeEncodeBase64, SkipsWhiteSpaceAndRefusesWhatIsNotBase64) {
    // White space is skipped wherever it stands, even between the two padding signs.
    auto spaced = DeEncode::FromBase64(" Zm9v\r\nYmFy\tZg= =\n");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(textOf(*spaced), "foobarf");
    // One character alone cannot make a byte. The others have too little or too much padding, text
    // after the padding, padding in front or after a full group, a stray sign, or the '-' and '_'
    // of the URL form, which is not accepted.
    for (const char* bad : {"Z", "Zg=", "Zg===", "Zm9v!", "Zg==Zg==", "=Zg=", "Zm9-", "Zm9v=", "Zm9_"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DeEncode::FromBase64(bad));
    }
}

TEST(DeEncodeBase64, LongTextsDecodeWithWhiteSpaceAnywhereAndAStrayCharacterAnywhereIsRefused) {
    eng::Random rnd(5);
    // The lengths leave remainders of 2, 0 and 1 when divided by 3, so each form of padding meets
    // each kind of disturbance.
    for (const size_t length : {size_t(5), size_t(6), size_t(7), size_t(8), size_t(50), size_t(301)}) {
        Bytes bytes;
        for (size_t i = 0; i < length; ++i) bytes.push_back(uint8_t(rnd.range(0, 256)));
        const std::string coded = DeEncode::ToBase64(bytes);
        // Goes up to and including the end, so the extra character also lands before, inside and
        // after the padding.
        for (size_t at = 0; at <= coded.size(); ++at) {
            SCOPED_TRACE("length " + std::to_string(length) + ", at " + std::to_string(at));
            std::string spaced = coded;
            spaced.insert(at, at % 2 ? "\r\n" : " ");
            EXPECT_EQ(DeEncode::FromBase64(spaced), bytes);
            std::string stray = coded;
            // Takes the five stray characters in turn. The last, 0x80, lies outside ASCII and is
            // negative where char is signed.
            stray.insert(at, 1, "!-_.\x80"[at % 5]);
            EXPECT_FALSE(DeEncode::FromBase64(stray));
        }
    }
}

// --- The AES text cipher -----------------------------------------------------------------

TEST(DeEncodeAes, DecryptUndoesEncryptString) {
    const std::string texts[] = {"", "a", "0123456789abcdef", kChineseJson, std::string(5000, 'q')};
    for (const auto& text : texts) {
        SCOPED_TRACE(text.size());
        auto enc = DeEncode::EncryptString(text, kTestKey, kTestIv);
        ASSERT_TRUE(enc);
        EXPECT_EQ(enc.value.find_first_of("\r\n"), std::string::npos);
        // Padding always adds 1 to 16 bytes, so the 16-character text grows to 32 bytes and the
        // empty one to 16. The 5000 letters become 5008.
        EXPECT_EQ(DeEncode::FromBase64(enc.value)->size(), (text.size() / 16 + 1) * 16);
        auto dec = DeEncode::Decrypt(enc.value, kTestKey, kTestIv);
        ASSERT_TRUE(dec) << dec.message;
        EXPECT_EQ(dec.value, text);
    }
}

// The other tests use the test key, so this one covers the key and IV built into the program. The
// round trip stays inside the process.
TEST(DeEncodeAes, BuildDataKeyOpensWhatItSealed) {
    auto enc = DeEncode::EncryptString(kChineseJson, DeEncode::cryptKey(), DeEncode::cryptIV());
    ASSERT_TRUE(enc) << "the data-file key and IV of the build must be 32 and 16 bytes";
    EXPECT_EQ(DeEncode::TryDecrypt(enc.value, DeEncode::cryptKey(), DeEncode::cryptIV()), kChineseJson);
}

TEST(DeEncodeAes, OpensDataFilesMadeByTheOpensslCommandLine) {
    testing_support::TempDir dir;
    const auto plain = dir.path() / "plain.json";
    // The added spaces make the Base64 longer than one 64-character line, so the wrapped case
    // really has line breaks. The final newline must come back as well.
    writeFile(plain, kChineseJson + std::string(200, ' ') + "\n");
    struct Case {
        const char* name;
        const char* flags;
    };
    // -A writes one line; without it openssl breaks the Base64 every 64 characters.
    const Case cases[] = {{"one line", "-base64 -A"}, {"wrapped lines", "-base64"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sealed = dir.path() / "sealed.txt";
        // With the key given as raw hex, openssl derives nothing from a password and writes no
        // salt header, so the output is the bare cipher text that Decrypt expects.
        ASSERT_EQ(run("openssl enc -aes-256-cbc -K " + hexOf(kTestKey) + " -iv " + hexOf(kTestIv) + " " + c.flags +
                          " -in '" + plain.string() + "' -out '" + sealed.string() + "'",
                      dir.path()),
                  0);
        auto dec = DeEncode::Decrypt(readFile(sealed), kTestKey, kTestIv);
        ASSERT_TRUE(dec) << dec.message;
        EXPECT_EQ(dec.value, readFile(plain));
    }
}

TEST(DeEncodeAes, OpensslCommandLineOpensWhatEncryptStringSealed) {
    testing_support::TempDir dir;
    const auto sealed = dir.path() / "sealed.txt";
    const auto opened = dir.path() / "opened.json";
    auto enc = DeEncode::EncryptString(kChineseJson, kTestKey, kTestIv);
    ASSERT_TRUE(enc);
    writeFile(sealed, enc.value);
    // -A tells openssl to expect the Base64 on a single line, which is how EncryptString writes
    // it.
    ASSERT_EQ(run("openssl enc -d -aes-256-cbc -K " + hexOf(kTestKey) + " -iv " + hexOf(kTestIv) +
                      " -base64 -A -in '" + sealed.string() + "' -out '" + opened.string() + "'",
                  dir.path()),
              0);
    EXPECT_EQ(readFile(opened), kChineseJson);
}

TEST(DeEncodeAes, WrongKeyIsALoggedCipherFailureApartFromTextThatIsNotBase64) {
    const std::string sealed = DeEncode::EncryptString(kChineseJson, kTestKey, kTestIv).value;
    std::string otherKey = kTestKey;
    // Changes one character and keeps the length, so the failure comes from the content of the key
    // and not from its size.
    otherKey[0] = '9';
    LogCapture log;
    // A wrong key passes the padding check about once in 256 keys; this one does not.
    auto wrongKey = DeEncode::Decrypt(sealed, otherKey, kTestIv);
    EXPECT_EQ(wrongKey.error, Error::Cipher);
    ASSERT_EQ(log.lines.size(), 1u);
    // rfind with start position 0 matches only at the beginning, so this tests for a prefix.
    EXPECT_EQ(log.lines[0].text.rfind("A Cryptographic error occurred: ", 0), 0u) << log.lines[0].text;
    // The key that was tried must not appear in the log.
    EXPECT_EQ(log.lines[0].text.find(otherKey), std::string::npos);

    auto notBase64 = DeEncode::Decrypt("this is { not base64 }", kTestKey, kTestIv);
    EXPECT_EQ(notBase64.error, Error::NotBase64);
    // 15 bytes are valid Base64 but not a whole number of 16-byte blocks, so the cipher step is
    // the one that fails.
    auto partBlock = DeEncode::Decrypt(DeEncode::ToBase64(std::string_view("fifteen bytes!!")), kTestKey, kTestIv);
    EXPECT_EQ(partBlock.error, Error::Cipher);
    // Even an empty plain text seals to one block, so cipher text of no bytes cannot be right and
    // is an error rather than an empty result.
    auto nothing = DeEncode::Decrypt("", kTestKey, kTestIv);
    EXPECT_EQ(nothing.error, Error::Cipher);
    EXPECT_EQ(log.lines.size(), 3u) << "only the cipher failures are logged";

    // TryDecrypt turns every kind of failure into an empty optional. It runs after the line count
    // above, so whatever it logs does not disturb that check.
    for (const auto& text : {sealed, std::string("not base64!"), std::string()}) {
        EXPECT_FALSE(DeEncode::TryDecrypt(text, otherKey, kTestIv));
    }
}

TEST(DeEncodeAes, KeyOrIvOfTheWrongSizeIsACipherFailure) {
    LogCapture log;
    struct Case {
        const char* name;
        std::string key;
        std::string iv;
    };
    const Case cases[] = {
        {"31-byte key", kTestKey.substr(1), kTestIv},
        {"15-byte IV", kTestKey, kTestIv.substr(1)},
        {"empty key", "", kTestIv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeEncode::EncryptString("x", c.key, c.iv).error, Error::Cipher);
        // The cipher text is valid Base64 for one whole block, which leaves the size of the key or
        // IV as the reason for the failure.
        EXPECT_EQ(DeEncode::Decrypt("AAAAAAAAAAAAAAAAAAAAAA==", c.key, c.iv).error, Error::Cipher);
    }
    // Three cases with two calls each: sealing logs its failure just as opening does.
    EXPECT_EQ(log.lines.size(), 6u);
}

// The mark EF BB BF goes only when it is the first thing in the text. After another character the
// same bytes are content and must survive.
TEST(DeEncodeAes, ByteOrderMarkAtTheStartOfThePlainTextIsDropped) {
    const std::string bom = "\xEF\xBB\xBF";
    auto atStart = DeEncode::Decrypt(DeEncode::EncryptString(bom + kChineseJson, kTestKey, kTestIv).value, kTestKey,
                                     kTestIv);
    ASSERT_TRUE(atStart);
    EXPECT_EQ(atStart.value, kChineseJson);
    auto inside = DeEncode::Decrypt(DeEncode::EncryptString("a" + bom, kTestKey, kTestIv).value, kTestKey, kTestIv);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.value, "a" + bom);
}

TEST(DeEncodeAes, PlainBytesThatAreNotUtf8AreAFormatError) {
    // Four ways to break UTF-8: bytes that never occur in it, an overlong form of '/', a surrogate
    // code point, and a three-byte character cut short. EncryptString accepts them all, and the
    // check on opening reports them apart from a cipher failure, since key and padding were right.
    for (const std::string& bytes : {std::string("\xff\xfe", 2), std::string("\xc0\xaf"), std::string("\xed\xa0\x80"),
                                    std::string("abc\xe5\x81")}) {
        auto r = DeEncode::Decrypt(DeEncode::EncryptString(bytes, kTestKey, kTestIv).value, kTestKey, kTestIv);
        EXPECT_EQ(r.error, Error::NotUtf8);
    }
}
