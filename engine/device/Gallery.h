#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/DeviceService.h"

namespace eng::device {

enum class GalleryPermission {
    Granted,
    Askable,  // not decided yet: a request will ask the player
    Denied,   // only the system settings can change it
};

// The device's picture gallery: the write permission and saving PNG files into
// named albums.
class Gallery : public DeviceService {
public:
    using PermissionCallback = std::function<void(bool granted)>;

    static constexpr size_t kMaxNameLength = 255;

    virtual GalleryPermission writePermission() const = 0;
    bool hasWritePermission() const { return writePermission() == GalleryPermission::Granted; }
    // Asks the player; the callback gets the answer at a later frame start.
    virtual void requestWritePermission(PermissionCallback callback) = 0;
    virtual bool canOpenAppSettings() const = 0;
    virtual void openAppSettings() = 0;
    // Stores the bytes as fileName in the album. False when the names are not
    // acceptable, the permission is missing or the write failed.
    [[nodiscard]] virtual bool saveImage(const std::vector<uint8_t>& pngBytes, const std::string& album, const std::string& fileName) = 0;

    // Album and file names end up in paths: a name is acceptable when it is not
    // empty, not "." or longer than kMaxNameLength, and holds no path separator,
    // no "..", and no control character.
    static bool isAcceptableName(std::string_view name);
};

}  // namespace eng::device
