#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/device/PublisherSdk.h"
#include "engine/device/Reply.h"

// The publisher SDK on a machine that has none: it answers the calls the
// game makes the way the SDK does, so the start-up runs on the desktop and
// in tests. A guest login is answered with this device's development session
// ("done_login"); the other login kinds fail, since there is no social or
// store account here. Telling it of the game-server login answers
// "done_TellSDK_login"; a purchase fails; the event log only records.
// Answers arrive at the start of the next frame, like the SDK's messages.
class DevelopmentPublisherSdk final : public eng::device::PublisherSdk {
public:
    static constexpr const char* kUnavailable = "err_sdk_unavailable";
    // Where the device's development session is kept, in the data folder: the
    // SDK's own storage, not the game's preferences.
    static constexpr const char* kSessionFile = "publisher_sdk_session";

    explicit DevelopmentPublisherSdk(std::string session) : m_session(std::move(session)) {}

    // The session of this data folder, made with the random source on the
    // first start and kept (owner-only) for the next.
    static std::string deviceSession(const std::filesystem::path& dataDir, eng::Random& random);

    void setReceiver(Receiver receiver) override { m_receiver = std::move(receiver); }
    void call(const std::string& method, std::vector<std::string> args) override;
    void beginFrame() override;

    // Every call received, in order, for tests and diagnostics.
    const std::vector<eng::device::DeviceCall>& calls() const { return m_calls; }

private:
    void send(std::string message, std::string payload) { m_outbox.emplace_back(std::move(message), std::move(payload)); }

    std::string m_session;
    Receiver m_receiver;
    std::vector<std::pair<std::string, std::string>> m_outbox;
    std::vector<eng::device::DeviceCall> m_calls;
};
