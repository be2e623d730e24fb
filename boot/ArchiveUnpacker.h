#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"

// Unpacks a downloaded zip archive into a folder, one entry per call, so a
// caller can spread the work over frames.
//
// The archive comes from outside, so open() checks the whole of it before
// anything is written: every entry name must be a relative "/"-separated
// UTF-8 path without "." or ".." segments, backslashes, NULs or other
// control characters, and the entry count and the sum of the sizes the
// entries announce stay within the limits. While writing, every target is
// checked again to lie inside the folder after links are followed, and the
// bytes actually written are counted against the same limit, so an entry
// that lies about its size cannot fill the disk. Parent folders are made for
// every file entry, whether or not the archive lists them.
class ArchiveUnpacker {
public:
    struct Limits {
        uint64_t maxEntries = 16384;
        uint64_t maxTotalBytes = uint64_t(2) << 30;
    };
    // Entry data is copied through a buffer of this size.
    static constexpr size_t kBufferBytes = 2048;

    ArchiveUnpacker();
    ~ArchiveUnpacker();
    ArchiveUnpacker(const ArchiveUnpacker&) = delete;
    ArchiveUnpacker& operator=(const ArchiveUnpacker&) = delete;

    // Opens the archive for unpacking into targetRoot (made when missing).
    // A failure says why the archive is refused; nothing was written then.
    eng::Status open(const std::filesystem::path& archive, const std::filesystem::path& targetRoot);
    eng::Status open(const std::filesystem::path& archive, const std::filesystem::path& targetRoot, Limits limits);
    bool done() const { return m_next >= m_entries.size(); }
    size_t entryCount() const { return m_entries.size(); }
    // Writes the next entry.
    eng::Status writeNext();
    // Closes the archive.
    eng::Status close();

private:
    struct Entry {
        std::string name;  // as stored, "/" at the end for a folder
        uint64_t size = 0;
    };
    struct Zip;
    eng::Status refuse(std::string why);
    // Where the entry named `relative` is written, its parent folder made.
    eng::Result<std::filesystem::path> checkedTarget(const std::string& relative) const;

    std::unique_ptr<Zip> m_zip;
    std::filesystem::path m_root;
    std::vector<Entry> m_entries;
    size_t m_next = 0;
    uint64_t m_written = 0;
    Limits m_limits;
};
