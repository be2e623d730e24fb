/*
 * Picks replies, logs calls and runs delayed deliveries by frame number. onCall() only hands back
 * the reply; the fake then passes its frame count to schedule(), and runDue() fires the delivery
 * once the clock reaches that frame.
 */
#include "engine/device/ReplyScript.h"

#include <algorithm>

namespace eng::device {

std::vector<DeviceCall> ReplyScript::callsTo(std::string_view name) const {
    std::vector<DeviceCall> out;
    for (const auto& c : m_calls) {
        if (c.name == name) out.push_back(c);
    }
    return out;
}

void ReplyScript::record(std::string name, std::vector<std::string> args) {
    m_calls.push_back({std::move(name), std::move(args)});
}

Reply ReplyScript::onCall(std::string name, std::vector<std::string> args) {
    Reply reply;
    // Queued replies are used up one per call; a standing one is copied and stays.
    if (auto q = m_queued.find(name); q != m_queued.end() && !q->second.empty()) {
        reply = std::move(q->second.front());
        q->second.pop_front();
    } else if (auto s = m_standing.find(name); s != m_standing.end()) {
        reply = s->second;
    }
    record(std::move(name), std::move(args));
    return reply;
}

void ReplyScript::schedule(int frames, std::function<void()> fn, std::string tag) {
    // In frame 7, both 0 and 1 give frame 8, so nothing runs in the frame that scheduled it.
    const uint64_t after = frames < 1 ? 1 : uint64_t(frames);
    m_pending.push_back({m_time.frameCount + after, std::move(tag), std::move(fn)});
}

void ReplyScript::cancel(std::string_view tag) {
    std::erase_if(m_pending, [&](const Pending& p) { return p.tag == tag; });
}

void ReplyScript::runDue() {
    const uint64_t now = m_time.frameCount;
    // One at a time, because a delivery may schedule or cancel others; what it
    // schedules is due in a later frame, so the loop ends.
    for (;;) {
        auto best = m_pending.end();
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
            // The strict comparison keeps the first found on a tie, which is the one scheduled
            // earlier.
            if (it->dueFrame <= now && (best == m_pending.end() || it->dueFrame < best->dueFrame)) best = it;
        }
        if (best == m_pending.end()) return;
        // Moved out and erased before the call, since fn may change m_pending and invalidate the
        // iterator.
        auto fn = std::move(best->fn);
        m_pending.erase(best);
        if (fn) fn();
    }
}

}  // namespace eng::device
