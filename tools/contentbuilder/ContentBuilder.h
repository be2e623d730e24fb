#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace contentbuilder {

// Turns a content source folder into the files the content server serves
// (the layout of both is in tools/contentbuilder/README.md):
//
//   Bundle/Android/<package>, Bundle/Android/<package>.hash   one per package folder, plus "eventlist"
//   Bundle/Android/android,   Bundle/Android/android.hash     the manifest package
//   Table/clientData.zip,     Table/clientData.hash
//   Data/video_1.zip,         Data/video_1.hash
//   Data/video_ads.zip,       Data/video_ads.hash
//
// Data files (".json" and ".quiz" of the client data, every file of
// "eventlist/") are enciphered with the data-file key of the build. The
// output depends only on the source: files are taken in sorted order and
// archives and packages carry fixed time stamps.
//
// The result is built beside the output folder and then put in its place, so
// a failed run leaves the earlier output as it was. An existing output folder
// is replaced only when it is empty or an earlier output of this builder.
struct BuildOptions {
    // One line per package and archive, and a summary at the end.
    std::function<void(const std::string&)> progress;
};

// The output files, relative and sorted; or what was refused and why.
using BuildResult = eng::Result<std::vector<std::string>>;

inline constexpr const char* kManifestPackage = "android";
inline constexpr const char* kPlatformFolder = "Bundle/Android";
inline constexpr const char* kChapterPackage = "eventlist";
// The file that marks a folder as this builder's output.
inline constexpr const char* kOutputMarker = ".murkle-content";

BuildResult build(const std::filesystem::path& source, const std::filesystem::path& output,
                  const BuildOptions& options = {});

}  // namespace contentbuilder
