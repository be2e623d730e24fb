#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

namespace standin {

// The stand-ins' switch that holds replies partway until a test releases
// them: the next n replies (or every one) are held, each until release(),
// stop() or, when given, a number of seconds. A release frees every reply
// held or chosen for holding before it. Safe to use from any thread.
class HoldGate {
public:
    struct Ticket {
        uint64_t generation = 0;
        std::optional<double> seconds;
    };

    // Holds the next `count` replies, every one while count is negative.
    void hold(int count, std::optional<double> seconds = std::nullopt);
    // A ticket when this reply is to be held; counts it off.
    std::optional<Ticket> take();
    // A ticket for a reply another switch holds until the next release.
    Ticket ticket() const;
    // Waits with the ticket; false when the server is stopping.
    bool wait(const Ticket& ticket);
    // Frees every held reply and holds no more.
    void release();
    // Frees every held reply for good, until open() after a restart.
    void stop();
    void open();

    size_t heldNow() const;
    bool waitForHeld(size_t count, double timeoutSeconds) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    int m_remaining = 0;
    std::optional<double> m_seconds;
    uint64_t m_generation = 0;
    size_t m_heldNow = 0;
    bool m_stopping = false;
};

}  // namespace standin
