#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace eng::files {

// The whole file; nullopt with the reason when it cannot be read.
[[nodiscard]] std::optional<std::string> readFile(const std::filesystem::path& path, std::string& reason);

// Writes the bytes to a temporary file beside path (path + tempSuffix), flushes
// it to the disk and renames it over path, so a reader sees the old file or the
// new one, whole. On failure the temporary file is removed and reason says why.
[[nodiscard]] bool replaceFileAtomically(const std::filesystem::path& path, std::span<const char> bytes, std::string& reason,
                           std::string_view tempSuffix = ".tmp");
[[nodiscard]] inline bool replaceFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string& reason,
                                  std::string_view tempSuffix = ".tmp") {
    return replaceFileAtomically(path, std::span<const char>(bytes.data(), bytes.size()), reason, tempSuffix);
}

}  // namespace eng::files
