/*
 * Takes registration tokens from the script to the listener by way of deliveries that beginFrame()
 * runs. A token that finds no listener waits in m_held, where a newer one overwrites it, until a
 * frame starts with a listener set.
 */
#include "engine/device/FakePushService.h"

#include "engine/core/Log.h"

namespace eng::device {

void FakePushService::setTokenListener(TokenListener listener) {
    m_listener = std::move(listener);
    Reply reply = m_script.onCall("setTokenListener");
    if (reply.kind == Reply::Kind::Answer) {
        deliverToken(std::move(reply.payload), reply.frames);
    } else if (reply.kind == Reply::Kind::Failure) {
        m_script.schedule(reply.frames, [error = reply.error] { log::warn("push registration failed: ", error); });
    }
}

void FakePushService::deliverToken(std::string token, int afterFrames) {
    m_script.schedule(afterFrames, [this, token = std::move(token)]() mutable { arrive(std::move(token)); });
}

void FakePushService::arrive(std::string token) {
    if (!m_listener) {
        m_held = std::move(token);
        return;
    }
    // The copy keeps the running function alive when the listener sets another one.
    TokenListener listener = m_listener;
    listener(token);
}

void FakePushService::beginFrame() {
    // A token held for a late listener goes first: it is the older one.
    if (m_held && m_listener) {
        std::string token = std::move(*m_held);
        // Emptied before the hand-over, so the token is delivered once.
        m_held.reset();
        arrive(std::move(token));
    }
    m_script.runDue();
}

}  // namespace eng::device
