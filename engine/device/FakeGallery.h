#pragma once

#include <filesystem>

#include "engine/device/Gallery.h"
#include "engine/device/ReplyScript.h"

namespace eng::device {

// A gallery on a machine without one: albums are folders under the data
// folder's "gallery" folder. The permission starts Askable; a request takes the
// reply scripted for "requestWritePermission" (an answer grants, a failure
// denies, nothing scripted never answers).
class FakeGallery final : public Gallery {
public:
    static constexpr const char* kFolder = "gallery";

    FakeGallery(const FrameTime& time, std::filesystem::path dataDir)
        : m_script(time), m_root(std::move(dataDir) / kFolder) {}

    GalleryPermission writePermission() const override { return m_permission; }
    void requestWritePermission(PermissionCallback callback) override;
    bool canOpenAppSettings() const override { return true; }
    void openAppSettings() override { m_script.record("openAppSettings"); }
    [[nodiscard]] bool saveImage(const std::vector<uint8_t>& pngBytes, const std::string& album, const std::string& fileName) override;
    void beginFrame() override { m_script.runDue(); }

    ReplyScript& script() { return m_script; }
    void setPermission(GalleryPermission p) { m_permission = p; }
    const std::filesystem::path& root() const { return m_root; }

private:
    ReplyScript m_script;
    std::filesystem::path m_root;
    GalleryPermission m_permission = GalleryPermission::Askable;
};

}  // namespace eng::device
