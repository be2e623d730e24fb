/*
 * Turns addresses into hash-file addresses and preference keys, reads hash files, and judges
 * names, as plain functions that share no state beyond constant lists. The hash address and the
 * key of an archive both rely on finalExtension, so they drop the same ending. The two name checks
 * return a reason as text, with an empty string for an accepted name; the package check applies
 * its own rules first and ends in the general key check. Names are lower-cased before they are
 * compared, so an entry in the reserved lists must be lower case or it can never match.
 */
#include "boot/DownloadRules.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace download_rules {
namespace {

// The ASCII ranges are spelled out, so the result does not depend on the locale, and a char with a
// negative value is simply refused.
bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool isNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string lowerCopy(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

std::string_view trim(std::string_view s) {
    // The line feed is absent because parseHashFile has already split the text at it; what remains
    // of a CRLF ending is the carriage return.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Where the final extension of the last segment starts, or npos.
size_t finalExtension(std::string_view address) {
    const size_t slash = address.rfind('/');
    const size_t segment = slash == std::string_view::npos ? 0 : slash + 1;
    const size_t dot = address.rfind('.');
    if (dot == std::string_view::npos || dot < segment || dot + 1 == address.size()) return std::string_view::npos;
    // A "?" fails this test, so "clientData.zip?5" has no extension. A time suffix must therefore
    // be added after the hash address is made, not before.
    for (size_t i = dot + 1; i < address.size(); ++i)
        if (!isAlnum(address[i])) return std::string_view::npos;
    return dot;
}

bool validPart(std::string_view part) {
    if (part.empty()) return false;
    for (char c : part)
        if (!isNameChar(c)) return false;
    return true;
}

// Preference keys the rest of the client writes, folded to lower case; a
// download must never replace one of them.
constexpr std::array<std::string_view, 8> kReservedKeys = {
    "userid", "loginid", "bgm_new", "shakeon", "bgm_on", "se_on", "autoticket_on", "gameconfig"};
// The archives keep their MD5 under these; a package of the same name would overwrite it.
constexpr std::array<std::string_view, 3> kArchiveKeys = {"clientdata", "video_1", "video_ads"};
// Keys made per card ("checkCard_" and the card's id).
constexpr std::string_view kReservedPrefix = "checkcard_";

}  // namespace

std::string hashFileAddress(std::string_view fileAddress, bool isPackage) {
    if (isPackage) return std::string(fileAddress) + ".hash";
    const size_t dot = finalExtension(fileAddress);
    // Without an extension dot is npos, and substr then takes the whole address.
    return std::string(fileAddress.substr(0, dot)) + ".hash";
}

std::string fileNameOf(std::string_view address) {
    const size_t slash = address.rfind('/');
    return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

std::string baseNameOf(std::string_view address, bool isPackage) {
    std::string name = fileNameOf(address);
    if (isPackage) return name;
    const size_t dot = finalExtension(name);
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string withTimeSuffix(std::string_view address, int64_t ticks) {
    return std::string(address) + "?" + std::to_string(ticks);
}

std::optional<HashFile> parseHashFile(std::string_view text) {
    const size_t firstBreak = text.find('\n');
    const std::string_view line1 = trim(text.substr(0, firstBreak));
    if (line1.size() != 32) return std::nullopt;
    HashFile out;
    out.md5.reserve(32);
    for (char c : line1) {
        const char l = lower(c);
        if (!((l >= '0' && l <= '9') || (l >= 'a' && l <= 'f'))) return std::nullopt;
        out.md5.push_back(l);
    }
    if (firstBreak == std::string_view::npos) return out;
    std::string_view rest = text.substr(firstBreak + 1);
    // strtod needs a terminated string, hence the copy of the view.
    const std::string line2(trim(rest.substr(0, rest.find('\n'))));
    if (line2.empty()) return out;
    char* end = nullptr;
    const double size = std::strtod(line2.c_str(), &end);
    // The number must fill the whole line: "12 KB" stops at the space, so the size stays absent
    // while the MD5 is still returned.
    if (end == line2.c_str() + line2.size() && std::isfinite(size) && size >= 0) out.sizeBytes = size;
    return out;
}

std::string whyReservedKey(std::string_view key) {
    const std::string folded = lowerCopy(key);
    for (std::string_view reserved : kReservedKeys)
        if (folded == reserved) return "the name is a preference key of the client";
    // Searching backwards from position 0 can match only at the start, so "checkCard_12" is
    // refused and "my_checkcard_" is not.
    if (folded.rfind(kReservedPrefix, 0) == 0) return "the name is a preference key of the client";
    return {};
}

std::string whyRefusedPackageName(std::string_view name) {
    // The split is at the first point: "prefab.hd" gives "prefab" and "hd", while "a.b.c" leaves
    // "b.c", whose point validPart refuses.
    const size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    if (!validPart(base)) return "a package name is lower-case letters, digits and underscores";
    if (dot != std::string_view::npos && !validPart(name.substr(dot + 1)))
        return "a package variant is one \".\" and lower-case letters, digits and underscores";
    const std::string folded = lowerCopy(name);
    for (std::string_view archive : kArchiveKeys)
        if (folded == archive) return "the name is an archive's preference key";
    return whyReservedKey(name);
}

std::string sizePromptText(double megabytes) {
    // The unit is chosen before rounding: 0.0005 MB becomes 0.512, then 51 hundredths, and prints
    // as "0.51 KB".
    const bool kilo = megabytes < 0.001;
    const double value = kilo ? megabytes * 1024.0 : megabytes;
    // Half away from zero, the way the prompt's two-decimal format rounds.
    const long long hundredths = std::llround(value * 100.0);
    const long long whole = hundredths / 100;
    const long long part = std::llabs(hundredths % 100);
    char buf[64];
    // A whole part of 0 carries no sign, so -51 hundredths needs the "-" added to print as
    // "-0.51".
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", hundredths < 0 && whole == 0 ? "-" : "", whole, part);
    return std::string("即將下載檔案!\n\n size : ") + buf + (kilo ? " KB" : " MB");
}

}  // namespace download_rules
