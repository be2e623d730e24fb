/*
 * Reads whole files and replaces files by way of a temporary neighbour and a rename, turning errno
 * into a readable reason on failure. A replacement is either one call that writes, flushes and
 * renames, or a ReplacingFile that is opened by its constructor, fed by write() and finished by
 * commit(). That object's state is its descriptor: once m_fd is -1, whether from failure or
 * completion, write() does nothing and commit() returns false.
 */
#include "engine/util/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng::files {
namespace {
std::string errnoText(int err) { return std::strerror(err); }
}  // namespace

std::optional<std::string> readFile(const std::filesystem::path& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = "cannot be opened: " + errnoText(errno);
        return std::nullopt;
    }
    std::string text;
    char buf[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0) {
            // A signal may interrupt the call before it moves a byte; that is no failure, so the
            // read is tried again.
            if (errno == EINTR) continue;
            reason = "cannot be read: " + errnoText(errno);
            ::close(fd);
            return std::nullopt;
        }
        // Zero bytes means the end of the file, so an empty file gives an empty string and not
        // nullopt.
        if (got == 0) break;
        text.append(buf, size_t(got));
    }
    ::close(fd);
    return text;
}

bool replaceFileAtomically(const std::filesystem::path& path, std::span<const char> bytes, std::string& reason,
                           std::string_view tempSuffix) {
    // The temporary file shares the target's folder because rename() cannot move a file to another
    // filesystem.
    const std::filesystem::path tmp = path.string() + std::string(tempSuffix);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = "cannot create " + tmp.filename().string() + ": " + errnoText(errno);
        return false;
    }
    auto fail = [&](const std::string& what) {
        // The reason is built first, since close and unlink may overwrite errno.
        reason = what + ": " + errnoText(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    size_t done = 0;
    // write() may take fewer bytes than offered: if 4096 of 10000 are taken, the next round starts
    // at byte 4096 with 5904 left.
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write " + tmp.filename().string());
        }
        done += size_t(put);
    }
    // The data must be on the disk before the rename, or a power cut could leave the new name on
    // an incomplete file.
    if (::fsync(fd) != 0) return fail("cannot flush " + tmp.filename().string());
    // This does not go through fail(), which would close the descriptor a second time.
    if (::close(fd) != 0) {
        reason = "cannot close " + tmp.filename().string() + ": " + errnoText(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        reason = "cannot replace " + path.filename().string() + ": " + errnoText(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself is only durable once the folder's entry is on the disk.
    const std::filesystem::path dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The file is already replaced here, so a folder that cannot be opened or flushed does not
    // turn the result into a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

ReplacingFile::ReplacingFile(std::filesystem::path path, std::string_view tempSuffix)
    : m_path(std::move(path)), m_temp(m_path.string() + std::string(tempSuffix)) {
    std::error_code ec;
    if (m_path.has_parent_path()) std::filesystem::create_directories(m_path.parent_path(), ec);
    if (ec) {
        m_error = "cannot make the folder of " + m_path.filename().string() + ": " + ec.message();
        return;
    }
    // A file of its own, not one left by a killed run or still held by an
    // earlier writer of the same path, so each writer removes only its own.
    if (::unlink(m_temp.c_str()) != 0 && errno != ENOENT && errno != EISDIR && errno != EPERM) {
        m_error = "cannot remove " + m_temp.filename().string() + ": " + errnoText(errno);
        return;
    }
    // O_EXCL refuses an existing name, so two writers never share one file; a folder in the way,
    // let through above, is reported here.
    m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (m_fd < 0) m_error = "cannot create " + m_temp.filename().string() + ": " + errnoText(errno);
}

ReplacingFile::~ReplacingFile() {
    if (m_fd >= 0) discard();
}

// Device and inode together identify a file whatever its name. The test needs m_fd open, so
// callers run it before closing.
bool ReplacingFile::tempIsOurs() const {
    struct stat mine {}, named {};
    return ::fstat(m_fd, &mine) == 0 && ::stat(m_temp.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
           mine.st_ino == named.st_ino;
}

void ReplacingFile::discard() {
    // Only the temporary file this object made is removed: a newer writer of
    // the same path may have replaced it since.
    const bool ours = tempIsOurs();
    ::close(m_fd);
    m_fd = -1;
    if (ours) ::unlink(m_temp.c_str());
}

void ReplacingFile::fail(const std::string& what) {
    m_error = what + " " + m_temp.filename().string() + ": " + errnoText(errno);
    discard();
}

void ReplacingFile::write(std::span<const uint8_t> bytes) {
    if (m_fd < 0) return;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write");
        }
        done += size_t(put);
    }
}

bool ReplacingFile::commit() {
    if (m_fd < 0) return false;
    // The name now belongs to someone else, so it is neither renamed nor removed.
    if (!tempIsOurs()) {
        m_error = "another writer took " + m_temp.filename().string();
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    const int fd = m_fd;
    // Cleared before the close so that the destructor does not close the descriptor again,
    // whichever way the steps below end.
    m_fd = -1;
    if (::close(fd) != 0) {
        m_error = "cannot close " + m_temp.filename().string() + ": " + errnoText(errno);
        ::unlink(m_temp.c_str());
        return false;
    }
    if (::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        m_error = "cannot replace " + m_path.filename().string() + ": " + errnoText(errno);
        ::unlink(m_temp.c_str());
        return false;
    }
    return true;
}

}  // namespace eng::files
