#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/device/DeviceService.h"

namespace eng::device {

// Links of the application's own scheme: the one the application was started
// with, and those that arrive while it runs.
class DeepLinks : public DeviceService {
public:
    using Listener = std::function<void(const std::string& link)>;

    static constexpr size_t kMaxLinkLength = 4096;

    // The link the application was started with, or the empty text.
    virtual std::string launchLink() const = 0;
    // Links that arrive while no listener is set are dropped.
    virtual void setListener(Listener listener) = 0;

    // Links come from outside: anything longer than kMaxLinkLength or holding a
    // control character is refused where it enters.
    static bool isAcceptableLink(std::string_view link);
};

}  // namespace eng::device
