/*
 * Stands in for the picture gallery with folders on disk, one per album under m_root. A save
 * succeeds only after a permission request has been answered with a grant, and it reports its
 * result at once rather than through the script.
 */
#include "engine/device/FakeGallery.h"

#include <fstream>

#include "engine/core/Log.h"

namespace eng::device {

void FakeGallery::requestWritePermission(PermissionCallback callback) {
    Reply reply = m_script.onCall("requestWritePermission");
    if (reply.kind == Reply::Kind::Never) return;
    m_script.schedule(reply.frames, [this, granted = reply.kind == Reply::Kind::Answer, callback = std::move(callback)] {
        // Stored before the callback runs, so the callback can save a picture straight away. A
        // later refusal also overwrites an earlier grant.
        m_permission = granted ? GalleryPermission::Granted : GalleryPermission::Denied;
        if (callback) callback(granted);
    });
}

bool FakeGallery::saveImage(const std::vector<uint8_t>& pngBytes, const std::string& album, const std::string& fileName) {
    m_script.record("saveImage", {album, fileName, std::to_string(pngBytes.size())});
    // Both names become parts of a path below, so they are checked before anything touches the
    // disk.
    if (!isAcceptableName(album) || !isAcceptableName(fileName)) {
        log::warn("picture not saved: unacceptable album or file name");
        return false;
    }
    if (m_permission != GalleryPermission::Granted) {
        log::warn("picture not saved: no write permission");
        return false;
    }
    if (pngBytes.empty()) {
        log::warn("picture not saved: no bytes");
        return false;
    }
    const std::filesystem::path folder = m_root / album;
    // With an error code the call does not throw, and an album folder that already exists is not
    // an error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        log::error("picture not saved: cannot make album ", album, ": ", ec.message());
        return false;
    }
    const std::filesystem::path file = folder / fileName;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(pngBytes.data()), std::streamsize(pngBytes.size()));
    // Closing flushes the buffered bytes, so a write error that shows only then is still caught by
    // the test below.
    out.close();
    if (!out) {
        log::error("picture not saved: cannot write ", fileName, " in ", album);
        // Leaves no partly written picture behind; the result of the removal is ignored.
        std::filesystem::remove(file, ec);
        return false;
    }
    return true;
}

}  // namespace eng::device
