/*
 * Unpacks a zip archive into a folder one entry per call, so the caller can spread the work.
 * Opening reads the names from the central directory by hand, compares them with what libzip
 * reports, and checks paths, entry count and announced size before the target folder is made. Each
 * writeNext then handles the entry at m_next, checking where its path really leads and counting
 * the bytes actually written. The index into m_entries is also the index in the archive, so the
 * two must stay in step. Call open first, then writeNext until the entries are done, then close.
 */
#include "boot/ArchiveUnpacker.h"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/assets/AssetTypes.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kEndOfDirectory = 0x06054b50;
constexpr uint32_t kDirectoryEntry = 0x02014b50;
// The length of the end record without its comment. The comment's length is stored in two bytes,
// hence the largest value below.
constexpr size_t kEndRecordBytes = 22;
constexpr size_t kMaxCommentBytes = 65535;
// A central directory this large names far more entries than the limits allow.
constexpr uint64_t kMaxDirectoryBytes = uint64_t(64) << 20;

// Reads n bytes with the lowest first, so the bytes 50 4b 05 06 give 0x06054b50. It does not check
// the range: the caller makes sure that at + n lies inside the buffer, and n is at most 4.
uint32_t le(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + size_t(i)];
    return v;
}

// Returns false on a short read as well, since reading past the end sets the stream's fail bit.
bool readAt(std::ifstream& in, uint64_t offset, size_t count, std::vector<uint8_t>& out) {
    out.resize(count);
    in.seekg(std::streamoff(offset));
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(count));
    return bool(in);
}

// The entry names exactly as the central directory stores them, with their
// lengths: a name holding a NUL reads shorter through libzip's C strings, so
// comparing the two shows it.
eng::Result<std::vector<std::string>> rawEntryNames(const fs::path& path) {
    using Names = eng::Result<std::vector<std::string>>;
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    const uint64_t size = fs::file_size(path, ec);
    if (!in || ec) return Names::failure("the archive cannot be read");
    // Also keeps the start of the search below from going under zero.
    if (size < kEndRecordBytes) return Names::failure("the archive is not a zip file");
    // The end record lies within the last 22 + 65535 bytes, so no more is read. For a file of 1000
    // bytes the whole file is read and the search starts at 978.
    const size_t tail = size_t(std::min<uint64_t>(size, kEndRecordBytes + kMaxCommentBytes));
    std::vector<uint8_t> end;
    if (!readAt(in, size - tail, tail, end)) return Names::failure("the archive cannot be read");
    size_t at = tail - kEndRecordBytes;
    // Searches backwards, as a comment of unknown length may follow the record.
    while (le(end, at, 4) != kEndOfDirectory) {
        if (at == 0) return Names::failure("the archive is not a zip file");
        --at;
    }
    const uint32_t count = le(end, at + 10, 2);
    const uint32_t dirBytes = le(end, at + 12, 4);
    const uint32_t dirOffset = le(end, at + 16, 4);
    // These highest values are how the format says that the real numbers are in ZIP64 records,
    // which are not read here.
    if (count == 0xffff || dirBytes == 0xffffffff || dirOffset == 0xffffffff)
        return Names::failure("the archive is larger than the client unpacks");
    // The sum is taken in 64 bits, because two 32-bit values could wrap round and look small. The
    // size limit comes before the buffer is allocated.
    if (dirBytes > kMaxDirectoryBytes || uint64_t(dirOffset) + dirBytes > size)
        return Names::failure("the archive's directory is damaged");
    std::vector<uint8_t> dir;
    if (!readAt(in, dirOffset, dirBytes, dir)) return Names::failure("the archive cannot be read");
    std::vector<std::string> names;
    size_t p = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // The fixed part of a directory entry is 46 bytes, so this check covers the signature and
        // the three lengths read next.
        if (p + 46 > dir.size() || le(dir, p, 4) != kDirectoryEntry)
            return Names::failure("the archive's directory is damaged");
        const size_t nameLen = le(dir, p + 28, 2), extraLen = le(dir, p + 30, 2), commentLen = le(dir, p + 32, 2);
        if (p + 46 + nameLen > dir.size()) return Names::failure("the archive's directory is damaged");
        names.emplace_back(reinterpret_cast<const char*>(dir.data() + p + 46), nameLen);
        // Extra data and comment are skipped unread. A name of 9 bytes with neither moves p by 55.
        // Lengths that lead past the end are caught by the check on the next turn.
        p += 46 + nameLen + extraLen + commentLen;
    }
    return Names::success(std::move(names));
}

// True when `inner` is `outer` or lies below it, both canonical.
bool within(const fs::path& inner, const fs::path& outer) {
    // Compares whole path components, not characters, so /data/ab is not taken to be below
    // /data/a.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace

struct ArchiveUnpacker::Zip {
    zip_t* archive = nullptr;
    // Discards instead of closing, so dropping a half-used archive never writes to it. close()
    // takes the pointer out first.
    ~Zip() {
        if (archive) zip_discard(archive);
    }
};

// Both are defined here because destroying m_zip needs the complete Zip type.
ArchiveUnpacker::ArchiveUnpacker() = default;
ArchiveUnpacker::~ArchiveUnpacker() = default;

// Puts the object back to having no archive and no entries, so nothing from a refused archive can
// be written afterwards.
eng::Status ArchiveUnpacker::refuse(std::string why) {
    m_zip.reset();
    m_entries.clear();
    m_next = 0;
    return eng::Status::failure(std::move(why));
}

eng::Status ArchiveUnpacker::open(const fs::path& archive, const fs::path& targetRoot) {
    return open(archive, targetRoot, Limits());
}

eng::Status ArchiveUnpacker::open(const fs::path& archive, const fs::path& targetRoot, Limits limits) {
    m_limits = limits;
    m_entries.clear();
    m_next = 0;
    m_written = 0;

    eng::Result<std::vector<std::string>> names = rawEntryNames(archive);
    if (!names) return refuse(names.error());
    const std::vector<std::string> raw = names.take();
    // Checked before libzip opens the archive, so an excessive count costs no more than the name
    // list.
    if (raw.size() > m_limits.maxEntries)
        return refuse("the archive holds more than " + std::to_string(m_limits.maxEntries) + " entries");

    int code = 0;
    m_zip = std::make_unique<Zip>();
    // ZIP_CHECKCONS asks libzip for stricter consistency checks, and an archive that fails them is
    // not opened. There is no handle to ask then, so the message is built from the code.
    m_zip->archive = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!m_zip->archive) {
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        std::string why = std::string("the archive cannot be opened: ") + zip_error_strerror(&err);
        zip_error_fini(&err);
        return refuse(why);
    }
    const zip_int64_t n = zip_get_num_entries(m_zip->archive, 0);
    // The comparison by index below only makes sense when both readings found the same number of
    // entries.
    if (n < 0 || uint64_t(n) != raw.size()) return refuse("the archive's directory is damaged");

    uint64_t announced = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(m_zip->archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        // The comparison with a C string stops at the first NUL: a stored name of a, NUL, b is
        // three bytes long but reads as "a", so the two differ.
        if (!name || raw[size_t(i)] != name) return refuse("an entry name holds a NUL");
        const std::string& full = raw[size_t(i)];
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip->archive, zip_uint64_t(i), ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return refuse("the entry " + std::to_string(i) + " cannot be read");
        // An empty name skips the path check and is still added to m_entries; writeNext passes
        // over it without writing.
        if (!full.empty()) {
            const bool folder = full.back() == '/';
            // The slash at the end only marks a folder, so it is removed before the path is
            // checked.
            const std::string relative = folder ? full.substr(0, full.size() - 1) : full;
            if (std::string why = eng::asset_names::whyBadEntryPath(relative); !why.empty())
                return refuse("the entry \"" + relative + "\" is refused: " + why);
        }
        // This sum uses the sizes the archive states; writeNext counts the real bytes against the
        // same limit.
        announced += st.size;
        if (announced > m_limits.maxTotalBytes)
            return refuse("the archive unpacks to more than " + std::to_string(m_limits.maxTotalBytes) + " bytes");
        m_entries.push_back({full, st.size});
    }

    std::error_code ec;
    // Done last, so a refused archive does not create the folder. canonical needs an existing
    // path, and within() relies on m_root being canonical.
    fs::create_directories(targetRoot, ec);
    m_root = fs::canonical(targetRoot, ec);
    if (ec) return refuse("the folder " + targetRoot.string() + " cannot be made: " + ec.message());
    return eng::Status::success();
}

// Makes the parent folders, resolves their links and compares the result with m_root. The last
// component is checked separately, because resolving the parent says nothing about it.
eng::Result<fs::path> ArchiveUnpacker::checkedTarget(const std::string& relative) const {
    using Target = eng::Result<fs::path>;
    fs::path target = m_root / fs::path(relative);
    std::error_code ec;
    const fs::path parent = target.parent_path();
    fs::create_directories(parent, ec);
    if (ec) return Target::failure("the folder for \"" + relative + "\" cannot be made: " + ec.message());
    // Nothing in a fresh folder links outside it, but the check costs little
    // and holds even when the folder was not fresh.
    const fs::path realParent = fs::canonical(parent, ec);
    if (ec || !within(realParent, m_root))
        return Target::failure("the entry \"" + relative + "\" leads outside the folder");
    // symlink_status looks at the link itself, so a link whose target does not exist is found too.
    const fs::file_status st = fs::symlink_status(target, ec);
    if (fs::is_symlink(st)) return Target::failure("the entry \"" + relative + "\" would write through a link");
    return Target::success(std::move(target));
}

eng::Status ArchiveUnpacker::writeNext() {
    using eng::Status;
    if (done()) return Status::success();
    // Advanced before the work, so an entry that fails is not tried again by the next call.
    const size_t index = m_next++;
    const Entry& entry = m_entries[index];
    if (entry.name.empty()) return Status::success();
    std::error_code ec;
    if (entry.name.back() == '/') {
        const std::string relative = entry.name.substr(0, entry.name.size() - 1);
        const eng::Result<fs::path> folder = checkedTarget(relative);
        if (!folder) return Status::failure(folder.error());
        // The folder may exist already, for example because a file below it came earlier and
        // checkedTarget made its parents.
        if (fs::is_directory(folder.value(), ec)) return Status::success();
        fs::create_directory(folder.value(), ec);
        if (ec) return Status::failure("the folder \"" + relative + "\" cannot be made: " + ec.message());
        return Status::success();
    }

    const eng::Result<fs::path> checked = checkedTarget(entry.name);
    if (!checked) return Status::failure(checked.error());
    const fs::path& target = checked.value();
    const fs::file_status st = fs::symlink_status(target, ec);
    // An existing file is removed and made anew, so of two entries with the same name the later
    // one stays. Anything other than a regular file is refused.
    if (fs::exists(st)) {
        if (!fs::is_regular_file(st)) return Status::failure("the entry \"" + entry.name + "\" names a folder");
        fs::remove(target, ec);
        if (ec) return Status::failure("the file \"" + entry.name + "\" cannot be replaced: " + ec.message());
    }

    zip_file_t* in = zip_fopen_index(m_zip->archive, zip_uint64_t(index), 0);
    if (!in)
        return Status::failure(std::string("the entry \"") + entry.name + "\" cannot be read: " +
                               zip_strerror(m_zip->archive));
    FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) {
        // Saved first, because zip_fclose may change errno.
        const int err = errno;
        zip_fclose(in);
        return Status::failure("the file \"" + entry.name + "\" cannot be made: " + std::strerror(err));
    }
    char buffer[kBufferBytes];
    std::string why;
    while (true) {
        const zip_int64_t got = zip_fread(in, buffer, sizeof buffer);
        if (got < 0) {
            why = std::string("the entry \"") + entry.name + "\" is damaged: " + zip_file_strerror(in);
            break;
        }
        if (got == 0) break;
        m_written += uint64_t(got);
        // m_written runs on over all entries since open, and it is compared before the write, so
        // the block that crosses the limit does not reach the file.
        if (m_written > m_limits.maxTotalBytes) {
            why = "the archive unpacks to more than " + std::to_string(m_limits.maxTotalBytes) + " bytes";
            break;
        }
        if (std::fwrite(buffer, 1, size_t(got), out) != size_t(got)) {
            why = "the file \"" + entry.name + "\" cannot be written: " + std::strerror(errno);
            break;
        }
    }
    zip_fclose(in);
    // Buffered data may reach the disk only now, so a full disk can first show here. An earlier
    // reason is kept, as it names the first cause.
    if (std::fclose(out) != 0 && why.empty()) why = "the file \"" + entry.name + "\" cannot be written: " + std::strerror(errno);
    return why.empty() ? Status::success() : Status::failure(std::move(why));
}

// Does nothing when no archive is held, so a second call succeeds. Call it after the last
// writeNext, which reads through m_zip.
eng::Status ArchiveUnpacker::close() {
    if (!m_zip) return eng::Status::success();
    zip_t* archive = m_zip->archive;
    // Emptied before the reset, or the destructor would discard the archive that is closed below.
    m_zip->archive = nullptr;
    m_zip.reset();
    // Opened read-only: closing writes nothing, but it still reports a failure.
    if (archive && zip_close(archive) != 0) {
        std::string why = std::string("the archive cannot be closed: ") + zip_strerror(archive);
        // A failed zip_close leaves the archive allocated, so it is freed here, after the message
        // has been copied from it.
        zip_discard(archive);
        return eng::Status::failure(std::move(why));
    }
    return eng::Status::success();
}
