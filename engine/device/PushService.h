#pragma once

#include <functional>
#include <string>

#include "engine/device/DeviceService.h"

namespace eng::device {

// Push messaging: delivers the device's registration token, at start-up and
// again whenever the service renews it. A token that arrives while no listener
// is set is kept and handed to the next listener.
class PushService : public DeviceService {
public:
    using TokenListener = std::function<void(const std::string& token)>;

    virtual void setTokenListener(TokenListener listener) = 0;
};

}  // namespace eng::device
