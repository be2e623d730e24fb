#pragma once

#include "engine/device/DeviceService.h"

namespace eng::device {

// The device's vibration motor: one short buzz per call.
class Vibration : public DeviceService {
public:
    virtual void vibrate() = 0;
};

}  // namespace eng::device
