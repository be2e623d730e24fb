#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/device/DeviceService.h"

namespace eng::device {

// The publisher's SDK (login, account binding, purchases, event log) as a
// bridge: calls go out by method name with text arguments; answers come back
// later as named messages with one text payload, all to the one receiver the
// game registers.
class PublisherSdk : public DeviceService {
public:
    using Receiver = std::function<void(const std::string& message, const std::string& payload)>;

    // Replaces the receiver; messages that arrive while none is set are dropped.
    virtual void setReceiver(Receiver receiver) = 0;
    virtual void call(const std::string& method, std::vector<std::string> args) = 0;
};

}  // namespace eng::device
