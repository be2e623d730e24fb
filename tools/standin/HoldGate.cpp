/*
 * Blocks reply threads on a shared generation number. take() stamps a ticket with the current
 * generation, and wait() blocks until release() has moved past it, the ticket's time runs out or
 * stop() is called. Choosing and waiting are separate steps, so a release may come between them.
 */
#include "tools/standin/HoldGate.h"

#include <chrono>

namespace standin {

void HoldGate::hold(int count, std::optional<double> seconds) {
    std::lock_guard lock(m_mutex);
    m_remaining = count;
    m_seconds = seconds;
}

std::optional<HoldGate::Ticket> HoldGate::take() {
    std::lock_guard lock(m_mutex);
    if (m_remaining == 0) return std::nullopt;
    if (m_remaining > 0) --m_remaining;
    return Ticket{m_generation, m_seconds};
}

HoldGate::Ticket HoldGate::ticket() const {
    std::lock_guard lock(m_mutex);
    return Ticket{m_generation, std::nullopt};
}

bool HoldGate::wait(const Ticket& ticket) {
    std::unique_lock lock(m_mutex);
    ++m_heldNow;
    m_changed.notify_all();
    // Any newer generation counts as released: a ticket from generation 3 passes at once if
    // release() made it 4 before the wait began.
    auto released = [&] { return m_generation != ticket.generation || m_stopping; };
    if (ticket.seconds)
        m_changed.wait_for(lock, std::chrono::duration<double>(*ticket.seconds), released);
    else
        m_changed.wait(lock, released);
    --m_heldNow;
    // A timeout returns true like a release, so the caller sends the rest.
    return !m_stopping;
}

void HoldGate::release() {
    {
        std::lock_guard lock(m_mutex);
        m_remaining = 0;
        ++m_generation;
    }
    m_changed.notify_all();
}

void HoldGate::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
}

void HoldGate::open() {
    std::lock_guard lock(m_mutex);
    m_stopping = false;
}

size_t HoldGate::heldNow() const {
    std::lock_guard lock(m_mutex);
    return m_heldNow;
}

bool HoldGate::waitForHeld(size_t count, double timeoutSeconds) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return m_heldNow >= count; });
}

}  // namespace standin
