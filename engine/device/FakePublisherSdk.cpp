#include "engine/device/FakePublisherSdk.h"

#include "engine/core/Log.h"

namespace eng::device {

void FakePublisherSdk::call(const std::string& method, std::vector<std::string> args) {
    Reply reply = m_script.onCall(method, std::move(args));
    if (reply.kind == Reply::Kind::Never) return;
    std::string message = reply.message.empty() ? method : reply.message;
    std::string payload = reply.kind == Reply::Kind::Answer ? std::move(reply.payload) : std::move(reply.error);
    sendMessage(std::move(message), std::move(payload), reply.frames);
}

void FakePublisherSdk::sendMessage(std::string message, std::string payload, int afterFrames) {
    m_script.schedule(afterFrames, [this, message = std::move(message), payload = std::move(payload)] {
        deliver(message, payload);
    });
}

void FakePublisherSdk::deliver(const std::string& message, const std::string& payload) {
    if (!m_receiver) {
        // The payload may be a session; only the message name is logged.
        log::warn("publisher SDK message ", message, " dropped: no receiver");
        return;
    }
    // A copy, so a receiver that replaces itself finishes this message safely.
    Receiver receiver = m_receiver;
    receiver(message, payload);
}

}  // namespace eng::device
