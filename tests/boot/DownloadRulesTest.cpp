/*
 * Table tests for the plain functions behind the download step, which need no engine: the size
 * prompt, the address of a file's hash file, the reading of that hash file, and the names allowed
 * as preference keys. Each test walks its cases under a trace naming the input, so a failure
 * points to its row.
 */
#include "boot/DownloadRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace download_rules;

// The unit is chosen from the megabyte value, at 0.001. 1048 bytes are 0.00099945 MB and show as
// 1048 / 1024 = 1.02 KB, while 1049 bytes pass the line and show as 0.00 MB.
TEST(DownloadRules, TheSizePromptShowsKilobytesBelowAThousandthOfAMegabyte) {
    struct Case {
        double bytes;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {512, "0.50 KB"},          // 0.000488 MB
        {1049, "0.00 MB"},         // 0.0010004 MB: just over the line
        {1048, "1.02 KB"},         // 0.00099945 MB
        {524288, "0.50 MB"},
        {0, "0.00 KB"},
        {1.5 * 1048576, "1.50 MB"},
        {5 * 1048576 + 5243, "5.01 MB"},  // 5.005 MB rounds up
        {300.0 * 1048576, "300.00 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(sizePromptText(toMegabytes(c.bytes)), std::string("即將下載檔案!\n\n size : ") + c.shown);
    }
}

TEST(DownloadRules, TheHashFileStandsBesideItsFile) {
    struct Case {
        const char* address;
        bool package;
        const char* hash;
        const char* key;
    };
    // A package keeps its whole name and gets .hash appended, while another file has its last
    // ending replaced: v.tar.gz becomes v.tar.hash. A dot in a folder name does not count, and an
    // ending with a hyphen, as in odd.z-p, is not taken for one.
    const std::vector<Case> cases = {
        {"http://h:1/Bundle/Android/bg100", true, "http://h:1/Bundle/Android/bg100.hash", "bg100"},
        {"http://h:1/Bundle/Android/prefab.hd", true, "http://h:1/Bundle/Android/prefab.hd.hash", "prefab.hd"},
        {"http://h:1/Bundle/Android/android", true, "http://h:1/Bundle/Android/android.hash", "android"},
        {"http://h:1/Table/clientData.zip", false, "http://h:1/Table/clientData.hash", "clientData"},
        {"http://h:1/Data/video_1.zip", false, "http://h:1/Data/video_1.hash", "video_1"},
        {"http://h:1/Data/video_ads.zip", false, "http://h:1/Data/video_ads.hash", "video_ads"},
        {"http://h:1/Data/v.tar.gz", false, "http://h:1/Data/v.tar.hash", "v.tar"},
        {"http://h:1/Data/plain", false, "http://h:1/Data/plain.hash", "plain"},
        {"http://h.x/a.b/plain", false, "http://h.x/a.b/plain.hash", "plain"},
        {"http://h:1/Data/odd.z-p", false, "http://h:1/Data/odd.z-p.hash", "odd.z-p"},
        {"file:///sd/Table/clientData.zip", false, "file:///sd/Table/clientData.hash", "clientData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(hashFileAddress(c.address, c.package), c.hash);
        // The key drops the same ending that the hash address replaces, so the two have to follow
        // one rule.
        EXPECT_EQ(baseNameOf(c.address, c.package), c.key);
    }
    EXPECT_EQ(fileNameOf("http://h:1/Table/clientData.zip"), "clientData.zip");
    // The number is far beyond 32 bits, so the parameter must be a 64-bit integer.
    EXPECT_EQ(withTimeSuffix("http://h:1/Bundle/Android/se", 638000000000000000), "http://h:1/Bundle/Android/se?638000000000000000");
}

// The first line has to be 32 hexadecimal digits or the whole file is refused. The second is the
// size, and a missing, negative or unreadable one only leaves the size empty.
TEST(DownloadRules, AHashFileIsReadAfterTrimmingAndFoldingCase) {
    const std::string md5 = "0123456789abcdef0123456789abcdef";
    struct Case {
        std::string text;
        std::optional<std::string> md5;
        std::optional<double> size;
    };
    // The refused digests are one with 31 digits and one of full length ending in g. The size is
    // read as a floating-point number, so 1.5e3 means 1500.
    const std::vector<Case> cases = {
        {md5 + "\n479\n", md5, 479},
        {md5 + "\r\n479\r\n", md5, 479},
        {"  " + md5 + " \t\n 479 \n", md5, 479},
        {"0123456789ABCDEF0123456789ABCDEF\n12\n", md5, 12},
        {md5 + "\n12\nignored\n", md5, 12},
        {md5, md5, std::nullopt},
        {md5 + "\n\n", md5, std::nullopt},
        {md5 + "\nlots\n", md5, std::nullopt},
        {md5 + "\n-3\n", md5, std::nullopt},
        {md5 + "\n1.5e3\n", md5, 1500},
        {"", std::nullopt, std::nullopt},
        {"0123456789abcdef0123456789abcde\n1\n", std::nullopt, std::nullopt},
        {"0123456789abcdef0123456789abcdeg\n1\n", std::nullopt, std::nullopt},
        {"<html>not found</html>\n", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseHashFile(c.text);
        ASSERT_EQ(parsed.has_value(), c.md5.has_value());
        // The check above ensured that both sides agree, so past this line the expected digest has
        // a value.
        if (!parsed) continue;
        EXPECT_EQ(parsed->md5, *c.md5);
        EXPECT_EQ(parsed->sizeBytes, c.size);
    }
}

TEST(DownloadRules, PackageNamesAreLowerCaseWordsThatNoOtherPreferenceUses) {
    const std::vector<std::string> accepted = {"bg100", "texture_common", "prefab.hd", "a", "voice_100.x2", "android"};
    // Several of these have the right form, such as bgm_on, gameconfig and video_1, and are
    // refused because the name is taken. Of the dotted ones, prefab.hd is accepted, but a second
    // dot or nothing on one side of it is not.
    const std::vector<std::string> refused = {
        "",        "Bg100",       "bg-100",  "bg 100",   "prefab.hd.x", "prefab.",   ".hd",        "a..b",
        "../bg",   "bg/100",      "userID",  "loginID",  "bgm_new",     "shakeOn",   "bgm_on",     "se_on",
        "autoTicket_on", "gameconfig", "checkcard_12", "clientdata", "video_1", "video_ads", "\xe4\xb8\xad"};
    // The function returns the reason for a refusal, so an empty text means accepted.
    for (const auto& n : accepted) EXPECT_EQ(whyRefusedPackageName(n), "") << n;
    for (const auto& n : refused) EXPECT_NE(whyRefusedPackageName(n), "") << n;
    // The archives keep their own keys.
    EXPECT_EQ(whyReservedKey("clientData"), "");
    // This check covers taken keys only, not the form of a package name: clientData passes it
    // despite its capital.
    EXPECT_NE(whyReservedKey("checkCard_7"), "");
}

}  // namespace
