#pragma once

#include <optional>

#include "engine/device/PushService.h"
#include "engine/device/ReplyScript.h"

namespace eng::device {

// Push messaging on a machine without it. Setting a listener takes the reply
// scripted for "setTokenListener": an answer delivers its payload as the token
// that many frames later, a failure is logged and delivers nothing, and with
// nothing scripted no token ever comes.
class FakePushService final : public PushService {
public:
    explicit FakePushService(const FrameTime& time) : m_script(time) {}

    void setTokenListener(TokenListener listener) override;
    void beginFrame() override;

    ReplyScript& script() { return m_script; }
    // A renewed token, as the service sends it on its own.
    void deliverToken(std::string token, int afterFrames = 1);

private:
    void arrive(std::string token);

    ReplyScript m_script;
    TokenListener m_listener;
    std::optional<std::string> m_held;
};

}  // namespace eng::device
