#pragma once

#include "engine/device/PublisherSdk.h"
#include "engine/device/ReplyScript.h"

namespace eng::device {

// The publisher SDK on a machine without it. Each call takes the reply
// scripted for its method name and sends it as a message: an answer goes out
// under the reply's message name (the method's name when it has none) with its
// payload, a failure the same way with its error text. A call with nothing
// scripted gets no answer, like an SDK that never calls back.
class FakePublisherSdk final : public PublisherSdk {
public:
    explicit FakePublisherSdk(const FrameTime& time) : m_script(time) {}

    void setReceiver(Receiver receiver) override { m_receiver = std::move(receiver); }
    void call(const std::string& method, std::vector<std::string> args) override;
    void beginFrame() override { m_script.runDue(); }

    ReplyScript& script() { return m_script; }
    // A message the SDK sends on its own (an account it learnt of, a logout).
    void sendMessage(std::string message, std::string payload, int afterFrames = 1);

private:
    void deliver(const std::string& message, const std::string& payload);

    ReplyScript m_script;
    Receiver m_receiver;
};

}  // namespace eng::device
