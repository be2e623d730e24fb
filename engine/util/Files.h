#pragma once

#include <cstdint>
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

// A file written a piece at a time into a temporary file beside its path
// (path + tempSuffix), which replaces the file at path only when commit()
// says it is complete: until then readers see the old file, and a file never
// committed is removed with this object. The new file is not flushed to the
// disk first (replaceFileAtomically does that), so it survives a killed
// process whole but may be cut short by a power cut: for files whose content
// is checked where they are used, such as downloads checked by their hash.
class ReplacingFile {
public:
    explicit ReplacingFile(std::filesystem::path path, std::string_view tempSuffix = ".tmp");
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Empty while every step went well; otherwise why the file is lost.
    const std::string& error() const { return m_error; }
    // Appends the bytes; after a failure it does nothing.
    void write(std::span<const uint8_t> bytes);
    // Renames the complete file over path; false (see error()) when it cannot.
    bool commit();

private:
    void fail(const std::string& what);
    void discard();
    // Whether the temporary path still names the file this object writes.
    bool tempIsOurs() const;
    std::filesystem::path m_path;
    std::filesystem::path m_temp;
    int m_fd = -1;  // open while the temporary file is being written
    std::string m_error;
};

}  // namespace eng::files
