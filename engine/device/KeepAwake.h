#pragma once

#include "engine/device/DeviceService.h"

namespace eng::device {

// Whether the screen may dim and lock while the application runs.
class KeepAwake : public DeviceService {
public:
    virtual void setNeverSleep(bool neverSleep) = 0;
};

}  // namespace eng::device
