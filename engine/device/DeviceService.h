#pragma once

namespace eng::device {

// Base of every device service held by Devices. The platform may answer at any
// time on any thread; an implementation keeps what arrived and hands it on in
// beginFrame, so the game sees device answers only at the start of a frame, on
// the main thread.
class DeviceService {
public:
    virtual ~DeviceService() = default;
    virtual void beginFrame() {}
};

}  // namespace eng::device
