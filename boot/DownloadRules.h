#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The small rules of the content download that are plain functions of their
// input: how a file's address gives its hash file, file name and preference
// key, how a hash file is read, which package names are accepted, and the
// text of the size prompt.
namespace download_rules {

// The hash file beside a content file. A package (no extension) adds
// ".hash"; an archive has its final extension (a point and letters or
// digits at the very end of the last segment) replaced by ".hash", and one
// without such an extension gets ".hash" added.
std::string hashFileAddress(std::string_view fileAddress, bool isPackage);
// The last segment of an address: "http://h/Table/clientData.zip" gives "clientData.zip".
std::string fileNameOf(std::string_view address);
// The preference key and folder name of a file: a package's whole name
// ("prefab.hd" stays as it is), an archive's file name without its final
// extension ("clientData.zip" gives "clientData").
std::string baseNameOf(std::string_view address, bool isPackage);
// The address with "?" and the local time in ticks, so no cache on the way
// hands out an old copy.
std::string withTimeSuffix(std::string_view address, int64_t ticks);

// What a hash file says. Line 1 is the MD5, compared after trimming spaces,
// tabs and a carriage return and folding upper case; line 2 the size in
// bytes, which only the size prompt uses.
struct HashFile {
    std::string md5;                 // 32 lower-case hex digits
    std::optional<double> sizeBytes; // absent when line 2 holds no number
};
// Nothing when line 1 is not an MD5 in hex.
[[nodiscard]] std::optional<HashFile> parseHashFile(std::string_view text);

// Why a package name from the manifest is refused, or empty when it is
// accepted: lower-case letters, digits and underscores, optionally followed
// by one ".variant" of the same characters; and never a name that another
// part of the client keeps a preference under, since the downloader records
// each package's MD5 under its name.
std::string whyRefusedPackageName(std::string_view name);
// Why a file's preference key is refused: a key that another part of the
// client keeps a preference under. Empty when it is free.
std::string whyReservedKey(std::string_view key);

// "即將下載檔案!\n\n size : V U" for the total size in MB (bytes × 2^-20): below
// 0.001 MB in KB, else in MB, with exactly two decimals rounded half away
// from zero.
std::string sizePromptText(double megabytes);
// Bytes to the MB of the size prompt.
inline double toMegabytes(double bytes) { return bytes / (1024.0 * 1024.0); }

}  // namespace download_rules
