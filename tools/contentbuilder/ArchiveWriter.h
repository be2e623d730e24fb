#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace contentbuilder {

// Writes the zip archives the client unpacks. The client makes folders only
// for directory entries, so every folder is listed as one, all of them before
// the first file; names are stored as UTF-8. The bytes depend only on what
// was added: entries are sorted, every entry carries the same fixed time
// stamp and attributes, and each kind of file has a fixed compression.
class ArchiveWriter {
public:
    // `path` is "/"-separated and relative, without a trailing "/"; the
    // folders above a file are added by themselves.
    void addDirectory(const std::string& path);
    // False when the path was added before.
    [[nodiscard]] bool addFile(const std::string& path, std::vector<uint8_t> bytes);

    size_t fileCount() const { return m_files.size(); }
    size_t directoryCount() const { return m_directories.size(); }

    // The archive, or an empty vector with `error` set.
    std::vector<uint8_t> finish(std::string& error) const;

private:
    std::set<std::string> m_directories;
    std::map<std::string, std::vector<uint8_t>> m_files;
};

}  // namespace contentbuilder
