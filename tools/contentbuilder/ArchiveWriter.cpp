#include "tools/contentbuilder/ArchiveWriter.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace contentbuilder {
namespace {

// 1980-01-01 00:00, the earliest time a zip entry can hold, in its own DOS
// form: written as it is, so no clock or time zone is consulted.
constexpr zip_uint16_t kDosTime = 0;
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint32_t kFileAttributes = 0100644u << 16;
// A Unix folder, plus the MS-DOS folder bit that some unpackers look at.
constexpr zip_uint32_t kDirectoryAttributes = (040755u << 16) | 0x10u;

// Files that are compressed already gain nothing from deflate.
bool storedAsIs(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string ext(path.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == "mp4" || ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "ogg" || ext == "zip" ||
           ext == "webm";
}

// The end-of-central-directory record alone: libzip writes no file at all
// for an archive without entries, but the client still needs one to unpack.
std::vector<uint8_t> emptyArchive() {
    std::vector<uint8_t> b(22, 0);
    b[0] = 0x50;
    b[1] = 0x4b;
    b[2] = 0x05;
    b[3] = 0x06;
    return b;
}

}  // namespace

void ArchiveWriter::addDirectory(const std::string& path) {
    size_t slash = 0;
    while ((slash = path.find('/', slash)) != std::string::npos) m_directories.insert(path.substr(0, slash++));
    m_directories.insert(path);
}

bool ArchiveWriter::addFile(const std::string& path, std::vector<uint8_t> bytes) {
    if (m_files.count(path)) return false;
    if (const size_t slash = path.rfind('/'); slash != std::string::npos) addDirectory(path.substr(0, slash));
    m_files.emplace(path, std::move(bytes));
    return true;
}

std::vector<uint8_t> ArchiveWriter::finish(std::string& error) const {
    if (m_files.empty() && m_directories.empty()) return emptyArchive();

    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!out) {
        error = std::string("cannot make an archive: ") + zip_error_strerror(&err);
        zip_error_fini(&err);
        return {};
    }
    // Kept past zip_close, which would otherwise free the buffer that holds the result.
    zip_source_keep(out);
    zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    if (!za) {
        error = std::string("cannot make an archive: ") + zip_error_strerror(&err);
        zip_source_free(out);
        zip_source_free(out);
        zip_error_fini(&err);
        return {};
    }
    zip_error_fini(&err);

    auto stamp = [&](zip_int64_t idx, zip_uint32_t attributes) {
        const auto i = zip_uint64_t(idx);
        return zip_file_set_dostime(za, i, kDosTime, kDosDate, 0) == 0 &&
               zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, attributes) == 0;
    };
    bool ok = true;
    // std::set sorts "a" before "a/b", so a folder always comes before the folders inside it.
    for (auto it = m_directories.begin(); ok && it != m_directories.end(); ++it) {
        const zip_int64_t idx = zip_dir_add(za, it->c_str(), ZIP_FL_ENC_UTF_8);
        ok = idx >= 0 && stamp(idx, kDirectoryAttributes);
    }
    for (auto it = m_files.begin(); ok && it != m_files.end(); ++it) {
        zip_source_t* s = zip_source_buffer(za, it->second.data(), it->second.size(), 0);
        if (!s) {
            ok = false;
            break;
        }
        const zip_int64_t idx = zip_file_add(za, it->first.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(s);
            ok = false;
            break;
        }
        const bool store = storedAsIs(it->first);
        ok = zip_set_file_compression(za, zip_uint64_t(idx), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, store ? 0 : 9) ==
                 0 &&
             stamp(idx, kFileAttributes);
    }
    if (!ok || zip_close(za) != 0) {
        error = std::string("cannot write an archive: ") + zip_strerror(za);
        zip_discard(za);
        zip_source_free(out);
        return {};
    }

    std::vector<uint8_t> bytes;
    bool read = zip_source_open(out) == 0;
    if (read) {
        read = zip_source_seek(out, 0, SEEK_END) == 0;
        const zip_int64_t size = read ? zip_source_tell(out) : -1;
        read = size > 0 && zip_source_seek(out, 0, SEEK_SET) == 0;
        if (read) {
            bytes.resize(size_t(size));
            read = zip_source_read(out, bytes.data(), bytes.size()) == size;
        }
        zip_source_close(out);
    }
    zip_source_free(out);
    if (!read) {
        error = "cannot read the finished archive back";
        return {};
    }
    return bytes;
}

}  // namespace contentbuilder
